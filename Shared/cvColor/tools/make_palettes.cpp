// Writes the three palettes that ship in data/palettes:
//   safety.ccp  the 216 colours whose components are multiples of 0x33
//   named.ccp   the colours that browsers know by name
//   custom.ccp  32 white swatches for the user's own colours
//
//   make_palettes <folder>
#include "cvColor/Colors.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

using cvColor::Colors;

namespace {

// One row of the table below, which fillNamed turns into one palette entry. Both pointers refer to
// string literals, so nothing has to be freed.
struct NamedColor {
    const char* name;
    // Six hex digits in the order red, green, blue with no leading "#", the same form the other
    // two fill functions pass to setValue.
    const char* value;
};

// Alphabetical, as browsers name them.
const NamedColor kNamedColors[] = {
    {"AliceBlue", "F0F8FF"},
    {"AntiqueWhite", "FAEBD7"},
    {"Aqua", "00FFFF"},
    {"Aquamarine", "7FFFD4"},
    {"Azure", "F0FFFF"},
    {"Beige", "F5F5DC"},
    {"Bisque", "FFE4C4"},
    {"Black", "000000"},
    {"BlanchedAlmond", "FFEBCD"},
    {"Blue", "0000FF"},
    {"BlueViolet", "8A2BE2"},
    {"Brown", "A52A2A"},
    {"BurlyWood", "DEB887"},
    {"CadetBlue", "5F9EA0"},
    {"Chartreuse", "7FFF00"},
    {"Chocolate", "D2691E"},
    {"Coral", "FF7F50"},
    {"CornflowerBlue", "6495ED"},
    {"Cornsilk", "FFF8DC"},
    {"Crimson", "DC143C"},
    {"Cyan", "00FFFF"},
    {"DarkBlue", "00008B"},
    {"DarkCyan", "008B8B"},
    {"DarkGoldenrod", "B8860B"},
    {"DarkGray", "A9A9A9"},
    {"DarkGreen", "006400"},
    {"DarkKhaki", "BDB76B"},
    {"DarkMagenta", "8B008B"},
    {"DarkOliveGreen", "556B2F"},
    {"DarkOrange", "FF8C00"},
    {"DarkOrchid", "9932CC"},
    {"DarkRed", "8B0000"},
    {"DarkSalmon", "E9967A"},
    {"DarkSeaGreen", "8FBC8F"},
    {"DarkSlateBlue", "483D8B"},
    {"DarkSlateGray", "2F4F4F"},
    {"DarkTurquoise", "00CED1"},
    {"DarkViolet", "9400D3"},
    {"DeepPink", "FF1493"},
    {"DeepSkyBlue", "00BFFF"},
    {"DimGray", "696969"},
    {"DodgerBlue", "1E90FF"},
    {"FireBrick", "B22222"},
    {"FloralWhite", "FFFAF0"},
    {"ForestGreen", "228B22"},
    {"Fuchsia", "FF00FF"},
    {"Gainsboro", "DCDCDC"},
    {"GhostWhite", "F8F8FF"},
    {"Gold", "FFD700"},
    {"Goldenrod", "DAA520"},
    {"Gray", "808080"},
    {"Green", "008000"},
    {"GreenYellow", "ADFF2F"},
    {"Honeydew", "F0FFF0"},
    {"HotPink", "FF69B4"},
    {"IndianRed", "CD5C5C"},
    {"Indigo", "4B0082"},
    {"Ivory", "FFFFF0"},
    {"Khaki", "F0E68C"},
    {"Lavender", "E6E6FA"},
    {"LavenderBlush", "FFF0F5"},
    {"LawnGreen", "7CFC00"},
    {"LemonChiffon", "FFFACD"},
    {"LightBlue", "ADD8E6"},
    {"LightCoral", "F08080"},
    {"LightCyan", "E0FFFF"},
    {"LightGoldenrodYellow", "FAFAD2"},
    {"LightGreen", "90EE90"},
    {"LightGrey", "D3D3D3"},
    {"LightPink", "FFB6C1"},
    {"LightSalmon", "FFA07A"},
    {"LightSeaGreen", "20B2AA"},
    {"LightSkyBlue", "87CEFA"},
    {"LightSlateGray", "778899"},
    {"LightSteelBlue", "B0C4DE"},
    {"LightYellow", "FFFFE0"},
    {"Lime", "00FF00"},
    {"LimeGreen", "32CD32"},
    {"Linen", "FAF0E6"},
    {"Magenta", "FF00FF"},
    {"Maroon", "800000"},
    {"MediumAquamarine", "66CDAA"},
    {"MediumBlue", "0000CD"},
    {"MediumOrchid", "BA55D3"},
    {"MediumPurple", "9370DB"},
    {"MediumSeaGreen", "3CB371"},
    {"MediumSlateBlue", "7B68EE"},
    {"MediumSpringGreen", "00FA9A"},
    {"MediumTurquoise", "48D1CC"},
    {"MediumVioletRed", "C71585"},
    {"MidnightBlue", "191970"},
    {"MintCream", "F5FFFA"},
    {"MistyRose", "FFE4E1"},
    {"Moccasin", "FFE4B5"},
    {"NavajoWhite", "FFDEAD"},
    {"Navy", "000080"},
    {"OldLace", "FDF5E6"},
    {"Olive", "808000"},
    {"OliveDrab", "6B8E23"},
    {"Orange", "FFA500"},
    {"OrangeRed", "FF4500"},
    {"Orchid", "DA70D6"},
    {"PaleGoldenrod", "EEE8AA"},
    {"PaleGreen", "98FB98"},
    {"PaleTurquoise", "AFEEEE"},
    {"PaleVioletRed", "DB7093"},
    {"PapayaWhip", "FFEFD5"},
    {"PeachPuff", "FFDAB9"},
    {"Peru", "CD853F"},
    {"Pink", "FFC0CB"},
    {"Plum", "DDA0DD"},
    {"PowderBlue", "B0E0E6"},
    {"Purple", "800080"},
    {"Red", "FF0000"},
    {"RosyBrown", "BC8F8F"},
    {"RoyalBlue", "4169E1"},
    {"SaddleBrown", "8B4513"},
    {"Salmon", "FA8072"},
    {"SandyBrown", "F4A460"},
    {"SeaGreen", "2E8B57"},
    {"SeaShell", "FFF5EE"},
    {"Sienna", "A0522D"},
    {"Silver", "C0C0C0"},
    {"SkyBlue", "87CEEB"},
    {"SlateBlue", "6A5ACD"},
    {"SlateGray", "708090"},
    {"Snow", "FFFAFA"},
    {"SpringGreen", "00FF7F"},
    {"SteelBlue", "4682B4"},
    {"Tan", "D2B48C"},
    {"Teal", "008080"},
    {"Thistle", "D8BFD8"},
    {"Tomato", "FF6347"},
    {"Turquoise", "40E0D0"},
    {"Violet", "EE82EE"},
    {"Wheat", "F5DEB3"},
    {"White", "FFFFFF"},
    {"WhiteSmoke", "F5F5F5"},
    {"Yellow", "FFFF00"},
    {"YellowGreen", "9ACD32"},
};

// Sets how many entries fillCustom adds. The comment at the top of the file and the line printed
// by write both show this count.
constexpr int kCustomSwatches = 32;

// Builds every combination of six component levels, 6 * 6 * 6 = 216 entries. Red changes slowest
// and blue fastest, so an entry's zero-based place is 36 * red + 6 * green + blue, counted in
// steps: FFCC00 is 36 * 5 + 6 * 4 + 0 = 204. Reordering the loops would reorder the palette.
void fillSafety(Colors& palette) {
    palette.setName(QStringLiteral("Safety Colors"));
    palette.setDescription(
        QStringLiteral("The 216 colors that every browser shows the same way on any display."));
    // Two digits each, zero included, so that three joined steps always give six digits: "00",
    // "33" and "FF" become 0033FF.
    const char* const steps[] = {"00", "33", "66", "99", "CC", "FF"};
    for (const char* red : steps)
        for (const char* green : steps)
            for (const char* blue : steps)
                palette.Add()->setValue(QLatin1String(red) + QLatin1String(green) + QLatin1String(blue));
}

// Entries follow the order of the table. Names that share a value, such as Aqua and Cyan (both
// 00FFFF), are each added under their own name.
void fillNamed(Colors& palette) {
    palette.setName(QStringLiteral("Named Colors"));
    palette.setDescription(QStringLiteral(
        "Colors that browsers know by name. Check the box below to use the name on the page."));
    for (const NamedColor& color : kNamedColors) {
        // Add is called once per row and its result kept, because the value and the name must land
        // on the same entry.
        const auto entry = palette.Add();
        entry->setValue(QLatin1String(color.value));
        entry->setName(QLatin1String(color.name));
    }
}

// Unlike the named palette, these entries get a value but no name.
void fillCustom(Colors& palette) {
    palette.setName(QStringLiteral("Custom Colors"));
    palette.setDescription(
        QStringLiteral("Your own colors: select a swatch, mix a color below and apply it to the swatch."));
    for (int i = 0; i < kCustomSwatches; ++i)
        palette.Add()->setValue(QStringLiteral("FFFFFF"));
}

// Fills a fresh palette through the given function and saves it as stem plus ".ccp" in the folder,
// so "safety" in "out" becomes out/safety.ccp. Nothing carries over from one palette to the next.
// Returns false when saving fails, after reporting the error number.
bool write(const QString& folder, const QString& stem, void (*fill)(Colors&)) {
    Colors palette;
    fill(palette);
    const QString path = QDir(folder).filePath(stem + QStringLiteral(".ccp"));
    // Zero means success; any other value is treated as an error number.
    const qint32 result = palette.Save(path);
    // Success goes to standard output and failure to standard error. The stream is buffered and
    // flushes when it is destroyed on return.
    QTextStream out(result == 0 ? stdout : stderr);
    if (result == 0)
        out << "wrote " << path << " (" << palette.Count() << " colors)\n";
    else
        out << "cannot write " << path << ": error " << result << "\n";
    return result == 0;
}

} // namespace

// Exit codes: 0 when all three palettes were written, 1 when the folder or a palette failed, 2 for
// wrong usage.
int main(int argc, char** argv) {
    // Created before the argument check because Qt may remove options it recognises from argc and
    // argv.
    QCoreApplication app(argc, argv);
    // argc counts the program name too, so 2 means exactly one folder.
    if (argc != 2) {
        QTextStream(stderr) << "usage: make_palettes <folder>\n";
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // mkpath also creates missing parent folders and succeeds if the folder already exists. A
    // relative path starts from the current directory.
    if (!QDir().mkpath(folder)) {
        QTextStream(stderr) << "cannot create " << folder << "\n";
        return 1;
    }
    bool ok = write(folder, QStringLiteral("safety"), fillSafety);
    // write stands to the left of && so that it runs even when an earlier palette failed. With ok
    // first, short-circuiting would skip it.
    ok = write(folder, QStringLiteral("named"), fillNamed) && ok;
    ok = write(folder, QStringLiteral("custom"), fillCustom) && ok;
    return ok ? 0 : 1;
}
