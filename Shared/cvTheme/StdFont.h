#pragma once

#include <QString>

namespace cvTheme {

// The standard font object as a bag stores it: its eight properties and nothing else. Size is
// in points, held to four decimal places as the font keeps it.
struct StdFont {
    bool Bold = false;
    qint16 Charset = 0;
    bool Italic = false;
    QString Name;
    double Size = 0.0;
    bool Strikethrough = false;
    bool Underline = false;
    qint16 Weight = 0;

    bool operator==(const StdFont&) const = default;
};

} // namespace cvTheme
