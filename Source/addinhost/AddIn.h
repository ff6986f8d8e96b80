#pragma once

#include "Platform/Html/HtmlTypes.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <memory>

namespace cvProj {
class Project;
class Section;
} // namespace cvProj

namespace TamselAddInHost {

// The host end of one run of an add-in (an eService). Init creates the add-in by its ProgID,
// hands it this object, shows its wizard and records it as a component of the project; while
// the wizard runs, the add-in calls back the members below by name (late bound, names compared
// without regard to case). Members that trap their errors log them as "AddIn." and the member's
// name and return the error number.
class AddIn : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString PageID READ PageID WRITE setPageID)
    Q_PROPERTY(QString BlankPageTemplateFilename READ BlankPageTemplateFilename)
    Q_PROPERTY(QString MediaFolder READ MediaFolder)
    Q_PROPERTY(QString PreviewFolder READ PreviewFolder)
    Q_PROPERTY(QString CurrentPageID READ CurrentPageID)
    Q_PROPERTY(QObject* Project READ Project)
    Q_PROPERTY(QString DefaultPageName READ DefaultPageName)
    Q_PROPERTY(QString ReturnInfo READ ReturnInfo WRITE setReturnInfo)
    Q_PROPERTY(QString DefaultFileExt READ DefaultFileExt)
    Q_PROPERTY(qint32 Version READ Version)
    Q_PROPERTY(Platform::Html::SelectionPtr HTMLSelection READ HTMLSelection WRITE setHTMLSelection)

public:
    enum StatusBarIcons { cvNoIcon = 0, cvWaitIcon = 1, cvPageIcon = 2 };
    Q_ENUM(StatusBarIcons)
    enum AddInInsertConstants { cvAtCursor = 1, cvNewPage = 2, cvEndPage = 3 };
    Q_ENUM(AddInInsertConstants)
    enum AddInProjectConstants { cvNormal = 0, cvStartwell = 1 };
    Q_ENUM(AddInProjectConstants)

    // Result codes: creating the add-in gave no object; no such file, or an empty file name;
    // the project has not been created; the user cancelled the add-in's wizard.
    static constexpr qint32 NoAddInObject = static_cast<qint32>(0x800407D3u);
    static constexpr qint32 NoSuchFile = static_cast<qint32>(0x800407D6u);
    static constexpr qint32 ProjectNotCreated = static_cast<qint32>(0x800407D9u);
    static constexpr qint32 Cancelled = static_cast<qint32>(0x800407DCu);

    explicit AddIn(QObject* parent = nullptr);
    ~AddIn() override;

    QString PageID() const { return m_pageId; }
    void setPageID(const QString& value) { m_pageId = value; }
    QString ReturnInfo() const { return m_returnInfo; }
    void setReturnInfo(const QString& value) { m_returnInfo = value; }
    QString BlankPageTemplateFilename() const;
    QString MediaFolder() const;
    QString PreviewFolder() const;
    QString CurrentPageID() const;
    QObject* Project() const;
    QString DefaultPageName() const { return QStringLiteral("index.htm"); }
    QString DefaultFileExt() const { return QStringLiteral("htm"); }
    qint32 Version() const;
    // The selection of the current page's editor; raises without an editor window for the
    // current page. The editor keeps its own selection: setting one only checks that there is one.
    Platform::Html::SelectionPtr HTMLSelection() const;
    void setHTMLSelection(const Platform::Html::SelectionPtr& selection);

    // Runs the add-in of the ProgID on the project: 0, Cancelled, or the number of the failure
    // (logged as "AddIn.Init (Object: <ProgID>)"). The main window is disabled meanwhile.
    Q_INVOKABLE qint32 Init(const QString& szObject, QObject* objProject);

    // Inserts a SCRIPT element at the cursor of the current page (cvAtCursor) or at the end of the
    // add-in's page (cvEndPage); other modes insert nothing. 0 whatever the insertion did (its
    // failure is logged), else the number of a failure of its own.
    Q_INVOKABLE qint32 SetScript(bool bInHead, const QString& szUrl, const QString& szText,
                                 const QString& szType, bool bDefer, const QString& szScriptID,
                                 qint32 lInsertMode, qint32 lProjectType);
    // Opens a project file as the program's project, asking first whether to save unsaved changes.
    Q_INVOKABLE qint32 LoadProject(const QString& szFilename);
    // 1 when the add-in project has no unsaved changes, else 0.
    Q_INVOKABLE qint32 IsProjectSaved();
    // Saves the program's project under the name: 0 when written, else why not.
    Q_INVOKABLE qint32 SaveCurrentProject(const QString& szFilename);
    // Shows a page of the program's project in its editor window.
    Q_INVOKABLE qint32 SetCurrentPage(const QString& szKey);
    // Adds a page made from the file (the blank page template for a blank page) to the folder of
    // the key, or the current page's folder; 0 when the page was added.
    Q_INVOKABLE qint32 CreatePage(const QString& Filename, bool BlankPage, bool ShowPage = true,
                                  const QString& szFolder = QString(),
                                  const QString& szPageTitle = QString());
    // Inserts HTML at the cursor, into a new blank page, or at the end of the page; -1 for any
    // other mode.
    Q_INVOKABLE qint32 SetHTML(const QString& szHTML, qint32 lInsertMode, qint32 lProjectType);
    Q_INVOKABLE qint32 MakeAddress(qint32 lProc) { return lProc; }
    Q_INVOKABLE void StatusBar(const QString& szText, qint32 yIcon);
    // Adds a folder below the web site or folder of the parent key (empty: the first web site)
    // with its directory and "media" directory in the project's working folder. Gives the new
    // folder's key, or the key of a folder of that name already there (empty for a refused name);
    // objCurrentFolder becomes the new folder, or nothing when none was added.
    QString CreateProjectFolder(const QString& szFolderName, const QString& szParentFolderKey,
                                std::shared_ptr<cvProj::Section>& objCurrentFolder);
    // The same for late-bound callers: the key and the folder (a null value for none).
    Q_INVOKABLE QVariantList CreateProjectFolder(const QString& szFolderName,
                                                 const QString& szParentFolderKey);
    // The folder that holds the item of the key, or nothing.
    Q_INVOKABLE QVariant GetFolderObject(const QString& szKey);
    // The key without its last segment; empty for a key of fewer than five characters.
    Q_INVOKABLE QString GetParentFolderID(const QString& szKey);
    // The HTML of a page of the program's project: its editor's, else its file's.
    Q_INVOKABLE QString GetPageHTML(const QString& szKey);

    // A version packed as the add-ins pack theirs: major, minor and revision as decimal digits
    // (2, 2 and 4 of them) read as one hexadecimal number (2.0.3024 gives 0x02003024).
    static qint32 PackVersion(qint32 major, qint32 minor, qint32 revision);

private:
    qint32 runAddIn(QObject& addIn, const QString& szObject);
    qint32 AddComponentInfo(QObject& objAddIn, const QString& szObject);
    void refreshAfterRun();
    cvProj::Project& addInProject() const;
    cvProj::Project& projectFor(qint32 lProjectType) const;

    QString m_pageId;
    QString m_returnInfo;
    QPointer<cvProj::Project> m_project;
};

} // namespace TamselAddInHost

Q_DECLARE_METATYPE(std::shared_ptr<cvProj::Section>)
Q_DECLARE_METATYPE(Platform::Html::SelectionPtr)
