#pragma once

#include <QByteArray>
#include <QString>

namespace Platform {

// The "system ANSI code page", fixed to Windows-1252 so that stored files read the same
// on every machine. One byte per character; every byte 0-255 decodes to one character and
// encodes back to itself (the five bytes the code page leaves undefined map to the C1
// controls of the same value), so binary data kept in strings survives. A character with no
// byte becomes "?".
namespace AnsiCodec {

QByteArray encode(const QString& text);
QString decode(const QByteArray& bytes);
QString decode(const char* data, qsizetype size);
char encodeChar(QChar c);
QChar decodeByte(quint8 byte);

} // namespace AnsiCodec
} // namespace Platform
