#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

// The general helper library: free functions without state of their own, shared by the
// executable, the object-model libraries and the add-ins. Every helper lives in the
// namespace FunctionLibrary; callers write FunctionLibrary::BuildPath(...) or bring the
// namespace in with a using-directive inside their own source files.
namespace FunctionLibrary {

// "'" + text + "'".
QString QuoteText(const QString& text);

// The value's text form (see ValueText) between two double quotes; quotes inside are not
// escaped. An empty value gives two double quotes.
QString DoubleQuote(const QVariant& value);

// The text without any ".", "&" or ":" ("&File..." gives "File").
QString StripPunctuation(const QString& text);

// The text without leading and trailing blanks; when it then contains "//", only what follows
// the first "//" ("file:///home/a.gif" gives "/home/a.gif"). Turns a file address into a path.
QString StripURLScheme(const QString& text);

// Replaces, one character after the other and everywhere, each of
// ' ' & : ; < ' ? > % @ # " ! [ ] ^ { } | ~ + =  by the replacement text. Because the passes
// run in that order, a replacement holding a later character is replaced again by its pass.
QString MakeURLSafe(const QString& text, const QString& replacement);

// The text without leading and trailing blanks (spaces only: tabs, line breaks and other white
// space belong to the text), as the run time's Trim does.
QString TrimBlanks(const QString& text);

// The part before the first NUL character; a text without NUL gives an empty text.
QString TrimAtNull(const QString& text);

// The first count bytes of the buffer as ANSI (Windows-1252) characters, one per byte; a
// count beyond the buffer is cut to the buffer, a negative one gives an empty text.
QString AnsiBufferToString(const QByteArray& buffer, qint32 count);

// How often the one-character text occurs in the text (exact comparison). An empty or longer
// first argument never matches and gives 0.
qint32 CountCharacter(const QString& character, const QString& text);

// The number of words: runs of characters between blanks, tabs, carriage returns and line
// feeds ("one  two" is 2, an all-blank text 0).
qint32 CountWords(const QString& text);

// The value in upper-case hexadecimal, left-padded with "0" to the digit count and, when
// longer, cut to its last digit-count characters. 16-bit values give at most four digits
// (negative ones as their two's complement: -1 gives "FFFF"), 32-bit values at most eight.
// A digit count of 0 or less gives an empty text.
QString HexPad(qint16 value, qint32 digits);
QString HexPad(quint16 value, qint32 digits);
QString HexPad(qint32 value, qint32 digits);
QString HexPad(quint32 value, qint32 digits);

// A new random identifier: 32 upper-case hexadecimal digits made of the identifier's 16
// bytes read as eight little-endian 16-bit words in memory order; with dashes grouped
// 8-4-4-4-12. Empty when no identifier can be made.
QString NewGUIDText(bool withDashes);

// Key filters for key-press handlers: true when the key (a character code) is allowed.
// Backspace (8), Enter (13), "0"-"9", "A"-"Z", "a"-"z", "-" and "_".
bool IsIdentifierKey(qint32 keyCode);
// Every key except  " * / : < > ? \ |.
bool IsFileNameKey(qint32 keyCode);
// "0"-"9", Backspace and Enter; "." and "," only when decimals are allowed.
bool IsNumericKey(qint32 keyCode, bool allowDecimals);

// The number value of a text: leading blanks are skipped, then the leading decimal number is
// read up to the first character that cannot continue it ("7b" gives 7, "" gives 0). A text
// beginning "&H" is read as a hexadecimal number (four digits or fewer as a 16-bit, more as
// a 32-bit signed number).
double NumberValue(const QString& text);

// The text form of a value as the helpers use it: text as it is, Booleans "True" and
// "False", whole numbers in plain decimal, other numbers with up to 15 significant digits
// ("2.5", "1E+20"), dates in the general date format; an empty value gives "".
QString ValueText(const QVariant& value);

// A 32-bit float as text with up to 7 significant digits, large and small values in exponent
// form ("1234567", "1.234568E+10").
QString SingleText(float value);

} // namespace FunctionLibrary
