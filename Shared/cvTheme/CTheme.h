#pragma once

#include "BundleEntry.h"
#include "IPropertyBagX.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace cvTheme {

class CColor;
class CColorObject;
class CGraph;
class CGraphObject;
class CThemeBase;
class CThemeBaseObject;

// The theme of one page: the colour, base text style and graphics collections, the switches it
// passes down to them, the bundle it was loaded from and the folders it works in. A theme is
// copied by writing it into a PropertyBagX under a name and reading it back (a new object); the
// chooser edits a theme through SelectTheme.
class CTheme : public IPropertyBagX {
public:
    // Shows the chooser for the theme over owner and gives its result (1 OK, 2 Cancel, 0 closed).
    using SelectThemeHook = std::function<qint32(const std::shared_ptr<CTheme>& theme, QWidget* owner)>;

    // Three new collections, with theme settings switched on through them.
    CTheme();
    ~CTheme() override;
    CTheme(const CTheme&) = delete;
    CTheme& operator=(const CTheme&) = delete;

    // The help file of the whole component (one for every theme); the chooser's Help opens the
    // page of its topic beside it.
    void setHelpFile(const QString& l_sHelpFile);
    static QString HelpFile();

    QString CurrentThemeName() const { return m_currentThemeName; }
    void setCurrentThemeName(const QString& strData) { m_currentThemeName = strData; }
    QString CurrentThemeFile() const { return m_currentThemeFile; }
    void setCurrentThemeFile(const QString& strData) { m_currentThemeFile = strData; }
    // Image values of the base and graphics styles come back with the working folder in front.
    bool IncludePath() const { return m_includePath; }
    void setIncludePath(bool bData);
    bool UseThemeSettings() const { return m_useThemeSettings; }
    void setUseThemeSettings(bool bData);
    bool UseCustomSettings() const { return m_useCustomSettings; }
    void setUseCustomSettings(bool bData);
    // Whether the page shows the theme's background image; not passed down.
    bool UseBackgroundImage() const { return m_useBackgroundImage; }
    void setUseBackgroundImage(bool bData) { m_useBackgroundImage = bData; }
    // Where Load writes the bundle's files; handed to the style sheet parsers.
    QString WorkingFolder() const { return m_workingFolder; }
    void setWorkingFolder(const QString& strData) { m_workingFolder = strData; }
    // The folder whose sub-folders hold the installed themes.
    QString ThemesFolder() const { return m_themesFolder; }
    void setThemesFolder(const QString& strData) { m_themesFolder = strData; }

    // The colour set in use: 0 normal, 1 vivid.
    qint16 ColorIndex() const;
    void setColorIndex(qint16 nData);
    // The colour object of "link", "visited", "active", "body", "table" or "h1" to "h6"; null for
    // any other name.
    std::shared_ptr<CColorObject> Color(const QString& strData);
    // The graphics set in use: 0 normal, 1 active.
    qint16 GraphIndex() const;
    void setGraphIndex(qint16 nData);
    // The graphics style of that name ("base" holds the page images); null for an unknown name.
    std::shared_ptr<CGraphObject> Graph(const QString& strData);
    // The base text style of "base", "topbarfont", "body" or "h1" to "h6"; null for any other name.
    std::shared_ptr<CThemeBaseObject> Base(const QString& strData);

    // Empties every theme value, in both sets, of the three collections. Switches, set numbers,
    // custom values and folders stay.
    void ClearTheme();

    // Reads the theme bundle at the path into the working folder and the collections; returns 0.
    // The whole bundle is read and checked first, and its style sheets are parsed into copies
    // of the collections; then the working folder is created and the bundle's other files are
    // written into it (each replaced whole, names confined to the folder); only then do the
    // collections, the version and the bundle entries take the new state. Theme values that the
    // bundle does not set keep what they held. Raises Platform::ComError (53 missing bundle,
    // 5 damaged bundle or bad url value, 9 a set number other than 0 or 1, 76 no working folder,
    // file errors); after an error the theme is as it was.
    qint32 Load(const QString& strFile);
    // ClearTheme and Load as one step: after an error the theme keeps its values.
    qint32 ClearAndLoad(const QString& strFile);

    // Shows the chooser on pParentTheme (which keeps every change made in it) and returns 1 for
    // OK, 2 for Cancel and 0 when it was closed otherwise; 0 when no chooser is installed.
    qint32 SelectTheme(const std::shared_ptr<CTheme>& pParentTheme, QWidget* owner = nullptr);
    // Installed by the chooser library; an empty hook removes it.
    static void setSelectThemeHook(SelectThemeHook hook);

    // One entry per file of the last bundle loaded.
    const QList<BundleEntry>& BundleEntries() const { return m_entries; }

    void InitProperties() override {}
    void WriteProperties(PropertyBagX& PropBag) override;
    void ReadProperties(const PropertyBagX& PropBag) override;
    QString ClassName() const override { return QStringLiteral("cvTheme.CTheme"); }

private:
    qint32 loadBundle(const QString& strFile, bool clearFirst);

    QString m_workingFolder;
    QString m_themesFolder;
    bool m_includePath = false;
    bool m_useCustomSettings = false;
    bool m_useThemeSettings = true;
    QString m_version;
    QString m_currentThemeName;
    QString m_currentThemeFile;
    std::shared_ptr<CThemeBase> m_base;
    std::shared_ptr<CColor> m_colors;
    std::shared_ptr<CGraph> m_graphics;
    bool m_useBackgroundImage = false;
    QList<BundleEntry> m_entries;
};

} // namespace cvTheme
