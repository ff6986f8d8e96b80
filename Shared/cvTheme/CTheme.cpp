/*
 * Loads a theme bundle and gives access to the three collections parsed from it: base, colours and
 * graphics. A load checks the entry names, parses the style sheets into copies of the collections,
 * writes the other entries to the working folder and only then takes the results over. An error on
 * the way therefore leaves the values in use untouched. The working folder must be set before
 * loading. The switches are kept here and passed on to the collections they concern, while the
 * help file and the selection hook are shared by all themes of the process.
 */
#include "CTheme.h"

#include "BagFields.h"
#include "BundleReader.h"
#include "CColor.h"
#include "CGraph.h"
#include "CThemeBase.h"
#include "FunctionLibrary/LibraryErrors.h"
#include "Platform/AnsiCodec.h"
#include "Platform/ComError.h"
#include "Platform/ErrorNumbers.h"
#include "Platform/FileFailure.h"
#include "Platform/PathConfinement.h"
#include "Platform/SaveFile.h"
#include "PropertyBagX.h"
#include "ThemeSupportFunctions.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <filesystem>

namespace cvTheme {

using Platform::ComError;
namespace EN = Platform::ErrorNumbers;

namespace {

// Error source for both Load and ClearAndLoad, which share loadBundle.
const QString kSource = QStringLiteral("CTheme.Load");

// One value for the whole process, created at first use, so it does not depend on the order in
// which static objects are initialised.
QString& componentHelpFile() {
    static QString helpFile;
    return helpFile;
}

CTheme::SelectThemeHook& selectThemeHook() {
    static CTheme::SelectThemeHook hook;
    return hook;
}

QString quoted(const QString& text) {
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// A file that is too large is reported with the number for a full disk; the callers still build
// the reason text from the real code.
qint32 errorNumber(int code) {
    return code == EFBIG ? EN::DiskFull : FunctionLibrary::detail::errorFromErrno(code);
}

// Splits the entries of a bundle in two: style sheets are parsed and not written to disk,
// everything else is written and not parsed.
bool isStyleSheet(const QString& name) {
    return name.endsWith(QLatin1String(".css"), Qt::CaseInsensitive);
}

// The set number of a colour or graphics sheet: the leading number from the fifth-last character
// on ("color1.css" gives 1).
qint16 setNumber(const QString& name) {
    // As the name ends in ".css", the fifth-last character is the one just before the dot, so a
    // single digit is seen.
    return RoundToInteger(ValNumber(name.right(5)));
}

// The bundle's style sheets, parsed into copies of the collections.
struct ParsedSheets {
    std::shared_ptr<CThemeBase> base;
    std::shared_ptr<CColor> colors;
    std::shared_ptr<CGraph> graphics;
};

// The name is tested for "color", then "graph", then "theme", and the first hit decides: a name
// holding both "color" and "theme" goes to the colours. A sheet with none of these words is
// ignored. The decoded text is a local copy because parsing uses it up.
void parseSheet(ParsedSheets& sheets, const QString& folder, const BundleEntry& entry) {
    QString text = Platform::AnsiCodec::decode(entry.Data);
    const QString& name = entry.Name;
    if (name.contains(QLatin1String("color"), Qt::CaseInsensitive))
        sheets.colors->ParseCSS(folder, text, setNumber(name));
    else if (name.contains(QLatin1String("graph"), Qt::CaseInsensitive))
        sheets.graphics->ParseCSS(folder, text, setNumber(name));
    else if (name.contains(QLatin1String("theme"), Qt::CaseInsensitive))
        sheets.base->ParseCSS(folder, text);
}

void createFolder(const QString& folder) {
    std::error_code code;
    // With an error code passed in, a failure to create the folder is reported there instead of
    // being thrown, and a folder that already exists is no error.
    std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(folder).toStdString()), code);
    if (!code && QFileInfo(folder).isDir())
        return;
    // ENOTDIR covers the case where no error was reported but the path is still not a folder.
    const int error = code ? code.value() : ENOTDIR;
    const QString reason = Platform::FileFailure::reason(error, Platform::FileFailure::Access::Write);
    throw ComError(errorNumber(error), kSource,
                   QStringLiteral("The working folder %1 cannot be created: %2").arg(quoted(folder), reason),
                   reason);
}

void writeEntry(const QString& path, const QString& bundle, const BundleEntry& entry) {
    Platform::SaveFile file(path);
    // Opening, writing all bytes and committing must succeed in this order; the first failure
    // skips the rest.
    if (file.open(QIODevice::WriteOnly) && file.write(entry.Data) == entry.Data.size() && file.commit())
        return;
    // A failure without a system error code, such as a short write, is reported as an I/O error.
    const int error = file.systemError() != 0 ? file.systemError() : EIO;
    const QString reason = Platform::FileFailure::reason(error, Platform::FileFailure::Access::Write);
    throw ComError(errorNumber(error), kSource,
                   QStringLiteral("The file %1 of the theme bundle %2 cannot be written: %3")
                       .arg(quoted(entry.Name), quoted(bundle), reason),
                   reason);
}

// Raises a type mismatch instead of returning null, because the methods of CTheme use the three
// collections without a null check.
template <typename T> std::shared_ptr<T> readCollection(const PropertyBagX& bag, const QString& key) {
    std::shared_ptr<T> collection = BagFields::readObject<T>(bag, key);
    if (!collection)
        throw ComError(EN::TypeMismatch, QStringLiteral("CTheme.ReadProperties"),
                       QStringLiteral("Type mismatch: the entry \"%1\" holds no collection").arg(key));
    return collection;
}

} // namespace

CTheme::CTheme()
    : m_base(std::make_shared<CThemeBase>()), m_colors(std::make_shared<CColor>()),
      m_graphics(std::make_shared<CGraph>()) {
    // New styles start with theme settings off, so the switch has to be passed on once the
    // collections exist.
    setUseThemeSettings(true);
}

CTheme::~CTheme() = default;

void CTheme::setHelpFile(const QString& l_sHelpFile) {
    componentHelpFile() = l_sHelpFile;
}

QString CTheme::HelpFile() {
    return componentHelpFile();
}

// The colours are left out, as they hold no image names.
void CTheme::setIncludePath(bool bData) {
    m_includePath = bData;
    m_base->setIncludePath(bData);
    m_graphics->setIncludePath(bData);
}

void CTheme::setUseThemeSettings(bool bData) {
    m_useThemeSettings = bData;
    m_base->setUseThemeSettings(bData);
    m_colors->setUseThemeSettings(bData);
    m_graphics->setUseThemeSettings(bData);
}

void CTheme::setUseCustomSettings(bool bData) {
    m_useCustomSettings = bData;
    m_base->setUseCustomSettings(bData);
    m_colors->setUseCustomSettings(bData);
    m_graphics->setUseCustomSettings(bData);
}

qint16 CTheme::ColorIndex() const {
    return m_colors->Index();
}

void CTheme::setColorIndex(qint16 nData) {
    m_colors->setIndex(nData);
}

std::shared_ptr<CColorObject> CTheme::Color(const QString& strData) {
    return m_colors->Item(strData);
}

qint16 CTheme::GraphIndex() const {
    return m_graphics->Index();
}

void CTheme::setGraphIndex(qint16 nData) {
    m_graphics->setIndex(nData);
}

// Gives the live style, not a copy, so custom values set on it change this theme. An unknown name
// gives null.
std::shared_ptr<CGraphObject> CTheme::Graph(const QString& strData) {
    return m_graphics->Item(strData);
}

std::shared_ptr<CThemeBaseObject> CTheme::Base(const QString& strData) {
    return m_base->Item(strData);
}

// The version and the entries of the last bundle stay.
void CTheme::ClearTheme() {
    m_base->ClearThemeValues();
    m_colors->ClearThemeValues();
    m_graphics->ClearThemeValues();
}

qint32 CTheme::Load(const QString& strFile) {
    return loadBundle(strFile, false);
}

qint32 CTheme::ClearAndLoad(const QString& strFile) {
    return loadBundle(strFile, true);
}

// Returns 0 on success; the failures found here are thrown as ComError with the file named in the
// text.
qint32 CTheme::loadBundle(const QString& strFile, bool clearFirst) {
    if (m_workingFolder.isEmpty())
        throw ComError(EN::PathNotFound, kSource,
                       QStringLiteral("The theme bundle %1 cannot be loaded: no working folder is set.")
                           .arg(quoted(strFile)),
                       QStringLiteral("No working folder is set."));
    const BundleReader::Bundle bundle = BundleReader::Read(strFile);
    // All names are checked before anything is parsed or written, so one bad entry rejects the
    // bundle while folder and theme are still unchanged. Style sheets are exempt because they are
    // not written. The message counts entries from 1.
    for (qsizetype i = 0; i < bundle.Entries.size(); ++i) {
        const QString& name = bundle.Entries.at(i).Name;
        if (!isStyleSheet(name) && !Platform::confinedJoin(m_workingFolder, name)) {
            const QString what =
                QStringLiteral("entry %1 (%2) would be written outside the working folder %3")
                    .arg(i + 1)
                    .arg(quoted(name), quoted(m_workingFolder));
            throw ComError(EN::InvalidProcedureCall, kSource,
                           QStringLiteral("The theme bundle %1 is damaged: %2.").arg(quoted(strFile), what),
                           what);
        }
    }

    ParsedSheets sheets{m_base->Clone(), m_colors->Clone(), m_graphics->Clone()};
    // Clears the copies, not the collections in use, so the old values survive if ClearAndLoad
    // fails later.
    if (clearFirst) {
        sheets.base->ClearThemeValues();
        sheets.colors->ClearThemeValues();
        sheets.graphics->ClearThemeValues();
    }
    for (const BundleEntry& entry : bundle.Entries) {
        if (!isStyleSheet(entry.Name))
            continue;
        try {
            parseSheet(sheets, m_workingFolder, entry);
        } catch (const ComError& error) {
            // Keeps the error number and adds the names of sheet and bundle. A sheet "graph7.css",
            // for example, asks for set 7 and ends here with error 9 at the first value of a known
            // style.
            throw ComError(error.number(), kSource,
                           QStringLiteral("The style sheet %1 of the theme bundle %2 cannot be read: %3")
                               .arg(quoted(entry.Name), quoted(strFile), error.description()),
                           error.description());
        }
    }

    // Comes after parsing, so a bundle with an unreadable sheet creates no folder and no files.
    createFolder(m_workingFolder);
    for (const BundleEntry& entry : bundle.Entries) {
        if (isStyleSheet(entry.Name))
            continue;
        const std::optional<QString> path = Platform::confinedJoin(m_workingFolder, entry.Name);
        // The path is worked out anew for each write and tested before it is used.
        if (!path)
            throw ComError(EN::PathFileAccessError, kSource,
                           QStringLiteral("The file %1 of the theme bundle %2 would be written outside the "
                                          "working folder.")
                               .arg(quoted(entry.Name), quoted(strFile)));
        writeEntry(*path, strFile, entry);
    }

    // Reached only when every file has been written. If a write fails, the files written before it
    // remain on disk, but the theme keeps its old version, entries and values.
    m_version = bundle.Version;
    m_entries = bundle.Entries;
    m_base->Assign(*sheets.base);
    m_colors->Assign(*sheets.colors);
    // The state is copied into the existing styles instead of swapping the pointer, so styles
    // handed out by Graph still belong to the theme after a load.
    m_graphics->Assign(*sheets.graphics);
    return 0;
}

qint32 CTheme::SelectTheme(const std::shared_ptr<CTheme>& pParentTheme, QWidget* owner) {
    const SelectThemeHook& hook = selectThemeHook();
    // Without a hook or without a parent theme nothing is called and the result is 0.
    return hook && pParentTheme ? hook(pParentTheme, owner) : 0;
}

// Replaces the one hook of the process; an empty hook makes SelectTheme return 0 again.
void CTheme::setSelectThemeHook(SelectThemeHook hook) {
    selectThemeHook() = std::move(hook);
}

void CTheme::WriteProperties(PropertyBagX& PropBag) {
    const BagValue emptyText = BagValue::String(QString(QLatin1String("")));
    PropBag.WriteProperty(QStringLiteral("WorkingFolder"), BagValue::String(m_workingFolder), emptyText);
    PropBag.WriteProperty(QStringLiteral("ThemesFolder"), BagValue::String(m_themesFolder), emptyText);
    PropBag.WriteProperty(QStringLiteral("IncludePath"), BagValue::Boolean(m_includePath), emptyText);
    PropBag.WriteProperty(QStringLiteral("Version"), BagValue::String(m_version), BagValue::Integer(0));
    PropBag.WriteProperty(QStringLiteral("CurrentThemeName"), BagValue::String(m_currentThemeName));
    PropBag.WriteProperty(QStringLiteral("CurrentThemeFile"), BagValue::String(m_currentThemeFile));
    PropBag.WriteProperty(QStringLiteral("UseBackgroundImage"), BagValue::Boolean(m_useBackgroundImage));
    // ReadProperties needs an object under each of these three keys and raises a type mismatch
    // without it.
    PropBag.WriteProperty(QStringLiteral("ThemeCSS"), BagValue::Object(m_base));
    PropBag.WriteProperty(QStringLiteral("ColorCSS"), BagValue::Object(m_colors));
    PropBag.WriteProperty(QStringLiteral("GraphCSS"), BagValue::Object(m_graphics));
}

void CTheme::ReadProperties(const PropertyBagX& PropBag) {
    using namespace BagFields;
    m_workingFolder = readText(PropBag, QStringLiteral("WorkingFolder"));
    m_themesFolder = readText(PropBag, QStringLiteral("ThemesFolder"));
    m_includePath = readBoolean(PropBag, QStringLiteral("IncludePath"), BagValue::Integer(0));
    m_version = readText(PropBag, QStringLiteral("Version"));
    m_currentThemeName = readText(PropBag, QStringLiteral("CurrentThemeName"));
    m_currentThemeFile = readText(PropBag, QStringLiteral("CurrentThemeFile"));
    m_useBackgroundImage = readBoolean(PropBag, QStringLiteral("UseBackgroundImage"), BagValue::Integer(0));
    // Unlike a load, this replaces the collection pointers, so styles obtained earlier may no
    // longer belong to the theme. If one collection cannot be read, the fields read before it have
    // already changed.
    m_base = readCollection<CThemeBase>(PropBag, QStringLiteral("ThemeCSS"));
    m_colors = readCollection<CColor>(PropBag, QStringLiteral("ColorCSS"));
    m_graphics = readCollection<CGraph>(PropBag, QStringLiteral("GraphCSS"));
}

} // namespace cvTheme
