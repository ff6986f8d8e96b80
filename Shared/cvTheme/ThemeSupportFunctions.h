#pragma once

#include <QString>
#include <memory>

namespace cvTheme {

class IPropertyBagX;

// The text functions the style sheet parsers share, and the factory of theme objects by class
// name. None of them keeps state.

// Cuts the next line off the text: everything before the first CR LF (the pair belongs to
// neither part), or the whole text when it has none. Tabs at the start of the line are removed;
// spaces stay.
QString GetNextLine(QString& text);

// The rgb() colour of a property line as "#" and six upper-case hexadecimal digits (the low
// eight bits of each number, rounded half to even); "" when the line holds no "rgb";
// "#000000" when the list cannot be read.
QString ParseRGBColor(const QString& line);

// The text between the "(" and the ")" of a url value, quotes included; "" when the line holds
// no "url". Raises error 5 when the "(" has no ")" after it.
QString GetURLValue(const QString& line);

// An image value of a style sheet as the theme keeps it: the name when it names a file inside the
// theme's folder (Platform::confinedJoin; an empty folder stands for the current one), "" for an
// empty name and for one that leads anywhere else (an absolute path, "..", a link out of the
// folder). Every picture a theme shows or a page takes from it comes from its own bundle.
QString BundleImageName(const QString& folder, const QString& name);

// An image value with the theme's folder in front: the folder alone for an empty name and for one
// that leads outside the folder.
QString ThemeImagePath(const QString& folder, const QString& name);

// The value after the first ":" (the whole line without one), without surrounding spaces and
// without one final ";".
QString GetStyleValue(const QString& line);

// A new object of the theme class the name gives ("cvTheme.CColor"; the part after the first
// "." is compared exactly with the seven class names), or null.
std::shared_ptr<IPropertyBagX> CreateThemeObject(const QString& ClassName);

// ---- used by the parsers and the bag ----

// The leading number of a text as the run time's Val reads it: blanks, tabs and line feeds
// are skipped anywhere; a sign, digits, a decimal point and an exponent; "&H" and "&O" digits
// (four hexadecimal or six octal digits and fewer as a 16-bit number, more as a 32-bit one);
// 0 when the text holds no number. Raises error 6 when "&H" or "&O" digits overflow 32 bits.
double ValNumber(const QString& text);

// The number rounded to a whole number, a half going to the even neighbour; error 6 when the
// result does not fit.
qint32 RoundToLong(double value);
qint16 RoundToInteger(double value);

// Whether the line contains "<style>" or "</style>", in any case.
bool IsStyleTagLine(const QString& line);

// Whether the line, trimmed of spaces, is exactly the one character.
bool IsBraceLine(const QString& line, QChar brace);

// A selector of the base and graphics style sheets: trimmed of spaces, then a leading "a:",
// ".mstheme", "a:" again and "-" removed, each once and in this order (compared exactly);
// an empty selector becomes "Base".
QString NormalizeSelector(const QString& line);

// The value set number as an index of a style object's two theme values; error 9 (subscript out
// of range) for a number other than 0 or 1.
int ValueSetSlot(qint16 index);

} // namespace cvTheme
