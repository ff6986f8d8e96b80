#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace Platform {

// The code page of the stored files (project, provider profiles, palettes) and of the ANSI text
// files: Windows-1252 as AnsiCodec writes it.
inline constexpr char StoreEncoding[] = "windows-1252";

// The characters of the text that the encoding cannot hold, each once, in the order in which
// they first occur; empty when the encoding keeps the whole text. A character outside the Basic
// Multilingual Plane is one entry of two UTF-16 units; a lone surrogate half is held by no
// encoding. "windows-1252" is the program's own ANSI code page (AnsiCodec: "?" is written for
// each character returned here); other names are the codecs Qt knows by name, ICU's among them.
// An encoding nobody knows keeps only ASCII.
QStringList unencodableCharacters(const QString& text, const QByteArray& encoding = StoreEncoding);

// The characters of a text, one code point each (a pair of surrogate halves is one).
QStringList codePoints(const QString& text);

// The characters as a list a message can show, each with its code point, since some have no
// visible form: "日 (U+65E5), 本 (U+672C)".
QString characterListText(const QStringList& characters);

} // namespace Platform
