#pragma once

#include <QByteArray>
#include <QString>

namespace Platform::Html {

// How a page's text becomes the bytes of its file.
namespace PageText {

// UTF-8 when the page declares that character set; otherwise Windows-1252, where a character the
// code page has no byte for is written as a numeric character reference (&#8594;), so that nothing
// is lost and the file reads back the same whatever the reader assumes.
QByteArray encode(const QString& text, const QString& declaredCharset = QString());

// Line feeds that are not already preceded by a carriage return become CR LF.
QString withCrLf(const QString& text);

} // namespace PageText
} // namespace Platform::Html
