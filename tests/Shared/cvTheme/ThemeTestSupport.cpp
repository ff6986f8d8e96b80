/*
 * Builds the input for the theme tests and reads the results back. Sheet lines become bytes, files
 * become a bundle in memory, and writeBundle puts that bundle on disk for a theme to load. For
 * comparison, a theme is written into a bag and the bag's text stands for its stored state.
 */
#include "ThemeTestSupport.h"

#include "support/TestEnvironment.h"

namespace ThemeTesting {

using cvTheme::BagValue;

QByteArray bundleBytes(const QList<BundleFile>& files, const QByteArray& eol, const QByteArray& version) {
    // Count and lengths come from the data itself: one file "a.css" holding "abc" gives "1.0", "1"
    // and "a.css,3" as lines, then the marker and "abc" with no line end after it.
    QByteArray out = version + eol + QByteArray::number(files.size()) + eol;
    for (const BundleFile& file : files)
        out += file.name + ',' + QByteArray::number(file.data.size()) + eol;
    for (const BundleFile& file : files)
        out += "<==MS-Theme==>" + file.data;
    return out;
}

QString writeBundle(const QString& path, const QList<BundleFile>& files, const QByteArray& eol) {
    TamselTest::writeFile(path, bundleBytes(files, eol));
    return path;
}

QByteArray sheetBytes(std::initializer_list<const char*> lines) {
    QByteArray out;
    for (const char* line : lines)
        out += QByteArray(line) + "\r\n";
    return out;
}

QString sheet(std::initializer_list<const char*> lines) {
    return QString::fromLatin1(sheetBytes(lines));
}

QString units(std::initializer_list<ushort> values) {
    QString out;
    for (const ushort value : values)
        out += QChar(value);
    return out;
}

QString themeContents(const std::shared_ptr<cvTheme::CTheme>& theme) {
    cvTheme::PropertyBagX bag;
    bag.WriteProperty(QStringLiteral("Theme"), BagValue::Object(theme));
    return bag.Contents();
}

std::optional<Platform::ComError> raisedBy(const std::function<void()>& action) {
    try {
        // Only a ComError is turned into a result; any other exception passes through to the test.
        action();
    } catch (const Platform::ComError& error) {
        return error;
    }
    return std::nullopt;
}

std::shared_ptr<cvTheme::CTheme> themeIn(const QString& workingFolder) {
    auto theme = std::make_shared<cvTheme::CTheme>();
    theme->setWorkingFolder(workingFolder);
    return theme;
}

} // namespace ThemeTesting
