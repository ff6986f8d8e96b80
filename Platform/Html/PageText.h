#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace Platform::Html {

// How a page's text becomes the bytes of its file. Character sets are named as the engine names
// them ("utf-8", "windows-1251", "shift_jis", "gbk", "euc-kr"…); Windows-1252 is the program's own
// code page, where the five bytes it leaves undefined stand for the C1 controls of their value.
namespace PageText {

// Whether the character set can hold every character (UTF-8, UTF-16, GB 18030).
bool holdsEveryCharacter(const QString& encoding);
// Whether text can be written in the character set at all.
bool isWritable(const QString& encoding);
// The text's bytes in the character set; a character it cannot hold becomes "?" (a character set
// that cannot be written gives no bytes).
QByteArray encode(const QString& text, const QString& encoding);
// The text of bytes in the character set; nothing for an unknown character set. Bytes the set
// cannot read become U+FFFD, so a caller that must keep every byte compares encode() of the text
// with the bytes.
std::optional<QString> decode(const QByteArray& bytes, const QString& encoding);
// Each character (one code point each) on its own, or an empty array for one that the character
// set cannot hold.
QList<QByteArray> encodeEach(const QStringList& characters, const QString& encoding);
// The byte order mark of a Unicode character set; empty for others.
QByteArray byteOrderMark(const QString& encoding);

// Line feeds that are not already preceded by a carriage return become CR LF.
QString withCrLf(const QString& text);
// encode(withCrLf(text), encoding), made in one pass over the text: the pieces between the line
// feeds that need a carriage return go to the character set's converter as they are found, which
// keeps its state (the shifts of ISO-2022 sets) from one to the next.
QByteArray encodeWithCrLf(QStringView text, const QString& encoding);

} // namespace PageText
} // namespace Platform::Html
