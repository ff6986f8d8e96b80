/*
 * Runs one add-in from creation to clean-up and answers the calls it makes back into the program
 * meanwhile. Init creates the object, runAddIn performs the handshake by member name, and
 * refreshAfterRun brings the explorers up to date. Two projects are in play: the one handed to
 * Init, reached through addInProject, and the program's own, reached through TheProject; callbacks
 * that take a project type choose between them in projectFor. Most callbacks do their work inside
 * trapErrors and hand back an error number in preference to their own result. Callbacks that need
 * the add-in's project raise until Init has stored one.
 */
#include "AddIn.h"

#include "AddInServices.h"
#include "AddInWindowOwner.h"
#include "FunctionLibrary/FileFunctions.h"
#include "FunctionLibrary/FolderFunctions.h"
#include "FunctionLibrary/PathFunctions.h"
#include "FunctionLibrary/TextFunctions.h"
#include "FunctionLibrary/VersionFunctions.h"
#include "Platform/ComError.h"
#include "Platform/CreateObject.h"
#include "Platform/Err.h"
#include "Platform/ErrorNumbers.h"
#include "Platform/Html/Document.h"
#include "Platform/Html/HtmlEditor.h"
#include "Platform/Html/PageLoader.h"
#include "Platform/Html/PageWriter.h"
#include "Platform/MetaInvoke.h"
#include "Platform/PathConfinement.h"
#include "Platform/Ui/ModalDialogs.h"
#include "Platform/Ui/TreeWidgetView.h"
#include "core/Settings.h"
#include "cvProj/Page.h"
#include "cvProj/Project.h"
#include "cvProj/Section.h"
#include "cvProj/Sections.h"
#include "cvProj/WebSite.h"
#include "cvProj/WebSites.h"
#include "cvSupp/Support.h"
#include "editor/ElementInsertion.h"
#include "editor/MenuAvailability.h"
#include "editor/PageAttachments.h"
#include "editor/PageDocuments.h"
#include "editor/PageExplorer.h"
#include "editor/frmDocument.h"
#include "project/ErrorTrap.h"
#include "project/ExplorerHost.h"
#include "project/MainWindowHost.h"
#include "project/PageEditorHost.h"
#include "project/PageInsertion.h"
#include "project/ProgramObjects.h"
#include "project/ProjectFolders.h"
#include "project/ProjectHost.h"
#include "project/ProjectItems.h"
#include "project/ProjectLifeCycle.h"
#include "project/ProjectProceduresHost.h"
#include "project/StatusBarHost.h"

#include <QFileInfo>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUrl>
#include <QWidget>

namespace TamselAddInHost {

using Platform::ComError;
using Platform::getProperty;
using Platform::invokeByName;
using TamselProject::explorerHost;
using TamselProject::GetCurrentPageKey;
using TamselProject::mainWindowHost;
using TamselProject::pageEditorHost;
using TamselProject::projectProceduresHost;
using TamselProject::statusBarHost;
using TamselProject::trapErrors;
namespace ErrorNumbers = Platform::ErrorNumbers;

namespace {

// Whether the add-in has a member of that name (compared without regard to case).
bool knows(const QObject& addIn, const QString& name) {
    // IsMethodValid reports through its last argument, where 0 means the member exists. Optional
    // members are tested this way first, so that older or simpler add-ins need not provide them.
    qint32 result = 0;
    cvSupp::Support().IsMethodValid(&addIn, name, result);
    return result == 0;
}

// A missing member reads as empty text instead of raising, which lets AddComponentInfo treat
// author and company as optional.
QString readText(const QObject& addIn, const QString& name) {
    return knows(addIn, name) ? getProperty(&addIn, name).toString() : QString();
}

// The digits of a number padded on the left with zeros and cut to their last `width`.
QString lastDigits(qint32 number, int width) {
    // rightJustified pads but does not shorten, so the cut is a separate step: with width 2, 7
    // becomes "07" and 123 becomes "23".
    const QString digits = QString::number(number).rightJustified(width, QLatin1Char('0'));
    return digits.right(width);
}

// The folders directly below the web site or folder of the key in the project, or nothing.
std::shared_ptr<cvProj::Sections> foldersBelow(cvProj::Project& project, const QString& key) {
    // The item is a variant; when it holds neither a folder nor a web site the result is null, and
    // isOKToAddFolder then has no siblings to compare.
    const TamselProject::ProjectItem item = TamselProject::GetProjectItem(key, &project);
    if (const auto* folder = std::get_if<std::shared_ptr<cvProj::Section>>(&item))
        return (*folder)->Sections();
    if (const auto* site = std::get_if<std::shared_ptr<cvProj::WebSite>>(&item))
        return (*site)->Sections();
    return nullptr;
}

// IsOKToAddFolder for the add-in's project, which need not be the program's: one plain name that
// no folder directly below the parent has (compared without regard to case; existing receives
// that folder's key).
bool isOKToAddFolder(cvProj::Project& project, const QString& name, const QString& parentKey,
                     QString& existing) {
    // Projects are compared by address. The program's own project goes through the shared check,
    // and the rules below serve any other project.
    if (&project == &TamselProject::TheProject())
        return TamselProject::IsOKToAddFolder(name, parentKey, existing);
    // Both dot names are refused because they denote the directory itself or its parent, not a new
    // one.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    // A separator would turn one name into a path of several levels. These refusals leave existing
    // untouched, so CreateProjectFolder answers them with an empty key.
    for (const QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            return false;
    if (const auto siblings = foldersBelow(project, parentKey))
        for (const auto& folder : *siblings)
            if (folder->Name().compare(name, Qt::CaseInsensitive) == 0) {
                // Of the refusals made here, this one alone fills existing, which is how the
                // caller tells a folder already there from a name that is not allowed.
                existing = folder->ID();
                return false;
            }
    return true;
}

// Being noreturn, it lets checks stand as plain guards: after addInProject's test, for example,
// the dereference is reached only with a project present.
[[noreturn]] void raise(qint32 number, const QString& source, const QString& description) {
    throw ComError(number, source, description);
}

} // namespace

AddIn::AddIn(QObject* parent) : QObject(parent) {}

AddIn::~AddIn() = default;

// ---- properties ----

QString AddIn::BlankPageTemplateFilename() const {
    return TamselCore::Settings::instance().HTMLTemplateFilename;
}

QString AddIn::PreviewFolder() const {
    return TamselCore::Settings::instance().PreviewFolder;
}

QString AddIn::MediaFolder() const {
    // A Startwell project is asked for the page the add-in set as PageID, and the folder is
    // "media" beside that page's file. For other projects the program's current page decides.
    // Either way a project must have been stored by Init, or this raises.
    cvProj::Project& project = addInProject();
    if (!project.IsCreatedByStartwell())
        return TamselProject::GetMediaFolder(GetCurrentPageKey());
    const auto page = TamselProject::GetPage(m_pageId, project);
    if (!page)
        raise(ErrorNumbers::ObjectVariableNotSet, QStringLiteral("AddIn.MediaFolder"),
              QStringLiteral("The add-in's page %1 is not in the project.").arg(m_pageId));
    return FunctionLibrary::BuildPath(FunctionLibrary::GetParentFolderName(page->Filename()),
                                      QStringLiteral("media"));
}

QString AddIn::CurrentPageID() const {
    const auto& page = TamselProject::ProgramObjects::instance().currentPage;
    return page ? page->ID() : QString();
}

QObject* AddIn::Project() const {
    return m_project.data();
}

qint32 AddIn::PackVersion(qint32 major, qint32 minor, qint32 revision) {
    // The eight digits are parsed as unsigned because a major version of 80 or more sets the top
    // bit: 80.0.0 gives 0x80000000, which a signed parse would reject, and the cast then makes it
    // negative.
    const QString digits = lastDigits(major, 2) + lastDigits(minor, 2) + lastDigits(revision, 4);
    return static_cast<qint32>(digits.toUInt(nullptr, 16));
}

qint32 AddIn::Version() const {
    const QStringList parts = FunctionLibrary::GetAppVersionText().split(QLatin1Char('.'));
    // Parts that are missing or not numeric count as 0, so the text "2.1" packs as 2.1.0, which is
    // 0x02010000.
    const auto part = [&parts](int i) { return i < parts.size() ? parts[i].toInt() : 0; };
    return PackVersion(part(0), part(1), part(2));
}

Platform::Html::SelectionPtr AddIn::HTMLSelection() const {
    const QString key = GetCurrentPageKey();
    TamselEditor::frmDocument* window = TamselEditor::FindDocument(key);
    if (!window)
        raise(ErrorNumbers::SubscriptOutOfRange, QStringLiteral("AddIn.HTMLSelection"),
              QStringLiteral("No editor window is open for the page %1.").arg(key));
    // The editor window can exist without a document; the selection is then null, whereas a
    // missing window raises.
    const Platform::Html::DocumentPtr document = window->docDHTMLEditor->DOM();
    return document ? document->selection() : nullptr;
}

void AddIn::setHTMLSelection(const Platform::Html::SelectionPtr& /*selection*/) {
    // The editor's document keeps its own selection object; one handed in is not taken over.
    HTMLSelection();
}

// ---- running the add-in ----

qint32 AddIn::Init(const QString& szObject, QObject* objProject) {
    // The cast gives null for a null argument or an object of another class. The run still goes
    // ahead, but every callback that goes through addInProject then raises.
    auto* project = qobject_cast<cvProj::Project*>(objProject);
    // Read once before the run, so the steps after it need not touch the project pointer again.
    const bool startwell = project && project->IsCreatedByStartwell();
    // The guarded pointer becomes null if the window is destroyed while the add-in runs, which the
    // test before re-enabling relies on.
    QPointer<QWidget> mainWindow = mainWindowHost().MainWindow();
    qint32 result = 0;
    const qint32 error = trapErrors(QStringLiteral("AddIn.Init (Object: %1)").arg(szObject), [&] {
        std::unique_ptr<QObject> addIn = Platform::CreateObject(szObject);
        // Stored before the add-in's own Init is called, since the add-in may ask for the project
        // from then on.
        m_project = project;
        if (mainWindow)
            mainWindow->setEnabled(false);
        if (!addIn)
            raise(NoAddInObject, QStringLiteral("AddIn.Init"),
                  QStringLiteral("Can not initialize add-in '%1'").arg(szObject));
        result = runAddIn(*addIn, szObject);
        // The add-in object is destroyed before the explorers are refreshed, so it is gone by the
        // time the pages and trees are updated. A cancelled run is refreshed too, because its
        // callbacks may already have changed something.
        addIn.reset();
        if (!startwell)
            refreshAfterRun();
    });
    // A trapped error replaces the run's result, even when the add-in finished and just the
    // refresh failed.
    if (error != 0)
        result = error;
    if (!startwell)
        mainWindowHost().ResetUI();
    // This stands outside the trapped block, so the window is enabled again after a failed run as
    // well as after a good one.
    if (mainWindow)
        mainWindow->setEnabled(true);
    return result;
}

// Two forms of add-in are served. One without FormatVersion gets Init and a plain Display, and the
// run ends with 0. One with it may get an owner window for Display, and from format 4 on it can
// also report cancelling and be recorded as a component.
qint32 AddIn::runAddIn(QObject& addIn, const QString& szObject) {
    const bool startwell = m_project && m_project->IsCreatedByStartwell();
    // Outside a Startwell project, or when there is no wizard window, this is null; the main
    // window then serves as owner and Display is called without an argument.
    QWidget* wizard = startwell ? addInServices().StartwellWizard() : nullptr;
    const auto display = [&](bool withOwner) {
        // The owner object is local to this lambda, so it lasts exactly as long as the Display
        // call.
        AddInWindowOwner owner(wizard ? wizard : mainWindowHost().MainWindow());
        if (withOwner && wizard)
            invokeByName(&addIn, QStringLiteral("Display"), {QVariant::fromValue<QObject*>(wizard)});
        else
            invokeByName(&addIn, QStringLiteral("Display"));
    };
    const QVariant self = QVariant::fromValue<QObject*>(this);
    if (!knows(addIn, QStringLiteral("FormatVersion"))) {
        invokeByName(&addIn, QStringLiteral("Init"), {self});
        display(false);
        return 0;
    }
    const qint32 formatVersion = getProperty(&addIn, QStringLiteral("FormatVersion")).toInt();
    // Init comes before Display so that the add-in already holds this object when its window
    // starts calling back.
    invokeByName(&addIn, QStringLiteral("Init"), {self});
    display(true);
    // The format number and the member are both required: a format 3 add-in returns 0 here and is
    // not recorded, even if it has IsCancelled.
    if (formatVersion < 4 || !knows(addIn, QStringLiteral("IsCancelled")))
        return 0;
    // Leaving here keeps a cancelled add-in out of the project's components.
    if (getProperty(&addIn, QStringLiteral("isCancelled")).toBool())
        return Cancelled;
    // The returned number is dropped on purpose of the flow: a failure to record is trapped inside
    // and does not turn a completed run into a failed one.
    AddComponentInfo(addIn, szObject);
    return 0;
}

qint32 AddIn::AddComponentInfo(QObject& objAddIn, const QString& szObject) {
    return trapErrors(
        QStringLiteral("AddIn.AddComponentInfo Add-in: ") + FunctionLibrary::QuoteText(szObject), [&] {
            // The identifier and the name are the minimum for an entry. Without either, nothing is
            // recorded and the result is still 0; the remaining values have defaults.
            if (!knows(objAddIn, QStringLiteral("IDGuid")) || !knows(objAddIn, QStringLiteral("Name")))
                return;
            const QString guid = getProperty(&objAddIn, QStringLiteral("IDGuid")).toString();
            const QString name = getProperty(&objAddIn, QStringLiteral("Name")).toString();
            const QString author = readText(objAddIn, QStringLiteral("AuthorName"));
            const QString company = readText(objAddIn, QStringLiteral("Company"));
            const qint32 style = knows(objAddIn, QStringLiteral("AddinStyle"))
                                     ? getProperty(&objAddIn, QStringLiteral("AddinStyle")).toInt()
                                     : 0;
            // The number is stored as decimal text, not unpacked into its parts: 0x02003024 is
            // recorded as "33566756". An add-in without a version gets empty text, which stays
            // distinct from "0".
            const QString version =
                knows(objAddIn, QStringLiteral("AddinVersion"))
                    ? QString::number(getProperty(&objAddIn, QStringLiteral("AddinVersion")).toLongLong())
                    : QString();
            const QString email = knows(objAddIn, QStringLiteral("AuthorEmail"))
                                      ? readText(objAddIn, QStringLiteral("AuthorEMail"))
                                      : QString();
            const bool notify = knows(objAddIn, QStringLiteral("NotifyAuthor")) &&
                                getProperty(&objAddIn, QStringLiteral("NotifyAuthor")).toBool();
            // The company stands in when the author name is missing or empty.
            addInProject().AddComponentInfo(style, guid, name, version, author.isEmpty() ? company : author,
                                            email, notify);
        });
}

// The explorers show what the add-in may have changed; the last open page, or else the third
// node of the project explorer, is the page the page explorer shows.
void AddIn::refreshAfterRun() {
    TamselProject::RefreshProjectExplorer();
    // The merge variables are updated for the program's project, not for the one handed to Init.
    cvProj::Project& program = TamselProject::TheProject();
    AddInServices& services = addInServices();
    services.UpdateProjectMergeVariables(program);
    services.UpdateMergeVariablesInOpenPages();
    services.UpdateMergeVariablesInClosedPages(program, true);
    const QList<TamselEditor::frmDocument*> windows = TamselEditor::OpenDocumentWindows();
    if (!windows.isEmpty()) {
        const QString key = windows.last()->Tag();
        // A key without a node leaves the tree's current item as it was, but the page explorer is
        // still updated for that key.
        if (QTreeWidgetItem* node = TamselEditor::FindProjectNode(key))
            node->treeWidget()->setCurrentItem(node);
        TamselEditor::UpdatePageExplorer(key);
        return;
    }
    QTreeWidget* tree = explorerHost().ProjectExplorer();
    if (!tree)
        return;
    QTreeWidgetItemIterator it(tree);
    // The iterator starts on the first node and advances twice, with i at 1 and 2, to reach the
    // third in tree order. In a shorter tree it stops at the end, and the test below leaves
    // without opening a page.
    for (int i = 1; *it && i < 3; ++i)
        ++it;
    if (!*it)
        return;
    const QString key = (*it)->data(0, Platform::Ui::TreeWidgetView::KeyRole).toString();
    TamselEditor::OpenPageFromTreeNode(key);
    TamselEditor::UpdatePageExplorer(key);
}

// ---- projects ----

cvProj::Project& AddIn::addInProject() const {
    // The pointer is null before Init, after an Init without a usable project, and once the
    // project object has been destroyed.
    if (!m_project)
        raise(ErrorNumbers::ObjectVariableNotSet, QStringLiteral("AddIn"),
              QStringLiteral("The add-in has no project before Init."));
    return *m_project;
}

cvProj::Project& AddIn::projectFor(qint32 lProjectType) const {
    // Any value other than cvNormal selects the add-in's project, not just cvStartwell.
    return lProjectType != cvNormal ? addInProject() : TamselProject::TheProject();
}

qint32 AddIn::IsProjectSaved() {
    return addInProject().IsDirty() ? 0 : 1;
}

qint32 AddIn::LoadProject(const QString& szFilename) {
    qint32 result = 0;
    const qint32 error = trapErrors(QStringLiteral("AddIn.LoadProject"), [&] {
        // Checked before the question is asked, so a wrong name neither bothers the user nor
        // touches the open project.
        if (szFilename.isEmpty() || !QFileInfo(szFilename).isFile()) {
            result = NoSuchFile;
            return;
        }
        cvProj::Project& project = addInProject();
        // Unsaved work is never dropped without the user's word: Cancel, or a save that failed,
        // keeps the open project.
        const QString prompt =
            QStringLiteral("Any changes made to this project will be lost by opening a project."
                           "\r\n\r\nDo you want to save project ") +
            FunctionLibrary::QuoteText(project.Name()) + QStringLiteral("?");
        const int answer = TamselProject::QuerySaveProject(prompt, QStringLiteral("Open Project"));
        if (answer == Platform::Ui::vbCancel) {
            result = Cancelled;
            return;
        }
        // Yes goes on only after a successful save. An answer that is neither Cancel nor Yes goes
        // on without saving.
        if (answer == Platform::Ui::vbYes && !TamselProject::SaveProject(true, false)) {
            // A failed save may leave no error number. The fixed code then takes its place,
            // because 0 would tell the add-in that the project had been opened.
            result =
                Platform::Err::Number() != 0 ? Platform::Err::Number() : ErrorNumbers::PathFileAccessError;
            return;
        }
        if (project.IsCreated())
            TamselProject::InitNewProject(&project);
        statusBarHost().SetStatusText(
            QStringLiteral("Opening ") +
                FunctionLibrary::QuoteText(FunctionLibrary::GetFileName(szFilename)) + QStringLiteral("..."),
            cvWaitIcon);
        TamselProject::OpenProject(szFilename, true);
        // Opening reports through the project's error code. Only 0 marks the project as unchanged
        // and renews the window caption.
        result = project.ErrorCode();
        if (result == 0) {
            project.setIsDirty(false);
            mainWindowHost().SetMainCaption(TamselProject::ProjectCaption(project.Name()));
        }
    });
    return error != 0 ? error : result;
}

qint32 AddIn::SaveCurrentProject(const QString& szFilename) {
    qint32 result = 0;
    const qint32 error = trapErrors(QStringLiteral("AddIn.SaveCurrentProject"), [&] {
        if (!addInProject().IsCreated()) {
            result = ProjectNotCreated;
            return;
        }
        if (szFilename.isEmpty()) {
            result = NoSuchFile;
            return;
        }
        // SaveProject is given no file name, so the name is placed in the settings before the
        // call.
        TamselCore::Settings::instance().ProjectFilename = szFilename;
        // Clears any earlier error, so that a number found after a failed save belongs to this
        // save.
        Platform::Err::Clear();
        if (!TamselProject::SaveProject(true, true))
            result =
                Platform::Err::Number() != 0 ? Platform::Err::Number() : ErrorNumbers::PathFileAccessError;
    });
    return error != 0 ? error : result;
}

// ---- pages and folders ----

qint32 AddIn::SetCurrentPage(const QString& szKey) {
    if (szKey.isEmpty())
        return 0;
    // An unknown key shows nothing and still returns 0, so the add-in cannot tell from the result
    // whether the page exists.
    if (const auto page = TamselProject::GetPage(szKey, TamselProject::TheProject()))
        pageEditorHost().ShowPage(szKey, page->Name(), page->Filename(), page->Style());
    return 0;
}

qint32 AddIn::CreatePage(const QString& Filename, bool BlankPage, bool ShowPage, const QString& szFolder,
                         const QString& szPageTitle) {
    qint32 result = 0;
    const qint32 error = trapErrors(QStringLiteral("AddIn.CreatePage"), [&] {
        QString folderKey = szFolder;
        const QString current = CurrentPageID();
        // A page's key is its folder's key followed by five more characters, so cutting them gives
        // the folder: a key of 15 characters yields the first 10.
        if (folderKey.isEmpty() && !current.isEmpty())
            folderKey = current.left(current.size() - 5);
        TamselProject::PageParent parent;
        // The key is tried as a folder first and then as a web site. If neither matches,
        // InsertPage receives the parent in its default state.
        if (const auto folder = TamselProject::GetFolder(folderKey))
            parent = folder;
        else if (const auto site = folderKey.isEmpty() ? nullptr : TamselProject::GetWebSite(folderKey))
            parent = site;
        QString file = Filename;
        TamselCore::Settings& settings = TamselCore::Settings::instance();
        // The template is used just when the given file does not exist and a blank page was asked
        // for; an existing file is kept even for a blank page.
        if (!FunctionLibrary::FileExists(file) && BlankPage) {
            if (!FunctionLibrary::FileExists(settings.HTMLTemplateFilename))
                projectProceduresHost().CreateBlankPageTemplate();
            // Read after the template may have been created, not before, so a name changed by that
            // step would be picked up.
            file = settings.HTMLTemplateFilename;
        }
        QString copyName;
        QString title = szPageTitle;
        result = projectProceduresHost().InsertPage(file, BlankPage, ShowPage, parent, copyName, title);
    });
    return error != 0 ? error : result;
}

qint32 AddIn::SetHTML(const QString& szHTML, qint32 lInsertMode, qint32 lProjectType) {
    // Stays -1 for an unknown insert mode, which keeps that case apart from success.
    qint32 result = -1;
    const qint32 error = trapErrors(QStringLiteral("AddIn.SetHTML"), [&] {
        cvProj::Project& project = projectFor(lProjectType);
        // A Startwell project works on the page the add-in named through PageID, others on the
        // program's current page.
        const QString key = project.IsCreatedByStartwell() ? m_pageId : GetCurrentPageKey();
        switch (lInsertMode) {
        case cvAtCursor:
            result = TamselEditor::InsertHTMLAtCursor(key, szHTML);
            break;
        case cvNewPage:
            // The empty file name together with the blank flag leads CreatePage to the template.
            // Its own failures come back as a number, and the insertion is then skipped.
            result = CreatePage(QString(), true, true);
            // The current page is asked for again because key was taken before the new page was
            // created and shown.
            if (result == 0)
                result = TamselEditor::InsertHTMLAtBottom(GetCurrentPageKey(), szHTML, &project);
            break;
        case cvEndPage:
            result = TamselEditor::InsertHTMLAtBottom(key, szHTML, &project);
            break;
        default:
            break;
        }
        // Attachments are saved just for the program's own project, and not when Startwell created
        // it.
        if (project.IsCreatedByStartwell() || lProjectType != cvNormal)
            return;
        const QString currentKey = GetCurrentPageKey();
        if (TamselEditor::frmDocument* window = TamselEditor::FindDocument(currentKey))
            TamselEditor::SaveAttachments(window->docDHTMLEditor,
                                          TamselProject::GetPage(currentKey, project));
    });
    return error != 0 ? error : result;
}

qint32 AddIn::SetScript(bool bInHead, const QString& szUrl, const QString& szText, const QString& szType,
                        bool bDefer, const QString& szScriptID, qint32 lInsertMode, qint32 lProjectType) {
    // What became of the insertion is not the add-in's to hear: a failure is in the error log (the
    // insertion logs its own), and the add-in gets 0, also when there was no page to insert into.
    return trapErrors(QStringLiteral("AddIn.SetScript"), [&] {
        cvProj::Project& project = projectFor(lProjectType);
        // The new-page mode and unknown modes give an empty key, as does cvEndPage while no PageID
        // is set; nothing is inserted then.
        const QString key = lInsertMode == cvAtCursor  ? GetCurrentPageKey()
                            : lInsertMode == cvEndPage ? m_pageId
                                                       : QString();
        if (!key.isEmpty())
            addInServices().InsertScript(key, bInHead, szUrl, szText, szType, bDefer, szScriptID, project);
    });
}

void AddIn::StatusBar(const QString& szText, qint32 yIcon) {
    statusBarHost().SetStatusText(szText, static_cast<qint16>(yIcon));
}

// The steps run from checks to disk to project: the name and location are verified, the
// directories are made, and only then is the folder added. A failure on disk therefore leaves the
// project without an entry for a directory that is not there.
QString AddIn::CreateProjectFolder(const QString& szFolderName, const QString& szParentFolderKey,
                                   std::shared_ptr<cvProj::Section>& objCurrentFolder) {
    QString key;
    std::shared_ptr<cvProj::Section> made;
    const qint32 error = trapErrors(QStringLiteral("AddIn.CreateProjectFolder"), [&] {
        cvProj::Project& project = addInProject();
        QString parentKey = szParentFolderKey;
        // Item counts from 1. With no web site the key stays empty, and the lookup of the parent
        // decides what happens.
        if (parentKey.isEmpty() && project.WebSites()->Item(1))
            parentKey = project.WebSites()->Item(1)->ID();
        QString existing;
        if (!isOKToAddFolder(project, szFolderName, parentKey, existing)) {
            // For a duplicate this is the key of the folder already there, for a bad name it is
            // empty; made stays null in both cases.
            key = existing;
            return;
        }
        const TamselProject::ProjectItem parent = TamselProject::GetProjectItem(parentKey, &project);
        std::shared_ptr<cvProj::Sections> sections;
        QString prefix;
        QString parentStored;
        if (const auto* folder = std::get_if<std::shared_ptr<cvProj::Section>>(&parent)) {
            sections = (*folder)->Sections();
            prefix = (*folder)->ID();
            parentStored = (*folder)->WorkingFolder();
        } else if (const auto* site = std::get_if<std::shared_ptr<cvProj::WebSite>>(&parent)) {
            sections = (*site)->Sections();
            prefix = (*site)->ID();
        } else {
            raise(ErrorNumbers::ObjectVariableNotSet, QStringLiteral("AddIn.CreateProjectFolder"),
                  QStringLiteral("No web site or folder has the key %1.").arg(parentKey));
        }
        // The stored path is relative to the project's working folder and starts with a backslash.
        // Below a web site, "img" is stored as "\img"; below a folder stored as "\docs" it becomes
        // "\docs\img".
        const QString stored = parentStored + QLatin1Char('\\') + szFolderName;
        // The location is settled before anything is created, so a path leading out of the working
        // folder makes no directory.
        const std::optional<QString> directory = Platform::confinedJoin(project.WorkingFolder(), stored);
        if (!directory)
            raise(ErrorNumbers::BadFileNameOrNumber, QStringLiteral("AddIn.CreateProjectFolder"),
                  QStringLiteral("The folder \"%1\" would lie outside the project's working folder.")
                      .arg(stored));
        const QString media = FunctionLibrary::BuildPath(*directory, QStringLiteral("media"));
        FunctionLibrary::CreateFolderIfMissing(*directory);
        FunctionLibrary::CreateFolderIfMissing(media);
        // The two creation calls are not checked one by one. As "media" lies inside the new
        // directory, finding it proves that both exist.
        if (!QFileInfo(media).isDir())
            raise(ErrorNumbers::PathNotFound, QStringLiteral("AddIn.CreateProjectFolder"),
                  QStringLiteral("The folder \"%1\" cannot be made.").arg(media));
        if (const auto* folder = std::get_if<std::shared_ptr<cvProj::Section>>(&parent))
            (*folder)->setExpanded(true);
        made = sections->Add();
        // The new ID is put behind the parent's to form the full key. With five-character IDs,
        // "AAAAA" and "BBBBB" give "AAAAABBBBB", and GetParentFolderID gets the parent back by
        // cutting the last five.
        made->setID(prefix + made->ID());
        made->setName(szFolderName.trimmed());
        made->setDescription(QString());
        made->setMode(1);
        made->setFilename(szFolderName);
        made->setWorkingFolder(stored);
        project.setIsDirty(true);
        key = made->ID();
    });
    if (error != 0)
        return QString();
    objCurrentFolder = made;
    return key;
}

QVariantList AddIn::CreateProjectFolder(const QString& szFolderName, const QString& szParentFolderKey) {
    std::shared_ptr<cvProj::Section> folder;
    const QString key = CreateProjectFolder(szFolderName, szParentFolderKey, folder);
    // The list has two entries in every case. A key with a null folder means the name was already
    // taken; an empty key means it was refused or the attempt failed.
    return {key, folder ? QVariant::fromValue(folder) : QVariant()};
}

QVariant AddIn::GetFolderObject(const QString& szKey) {
    const auto folder = TamselProject::GetFolder(szKey);
    return folder ? QVariant::fromValue(folder) : QVariant();
}

QString AddIn::GetParentFolderID(const QString& szKey) {
    // A key of exactly five characters has no parent and gives empty text; one of ten gives its
    // first five.
    return szKey.size() < 5 ? QString() : szKey.left(szKey.size() - 5);
}

QString AddIn::GetPageHTML(const QString& szKey) {
    // An open editor comes first because it can hold edits that neither the stored HTML nor the
    // file has yet.
    if (TamselEditor::frmDocument* window = TamselEditor::FindDocument(szKey))
        return window->docDHTMLEditor->DocumentHTML();
    const auto page = TamselProject::GetPage(szKey, TamselProject::TheProject());
    if (!page)
        return QString();
    if (!page->HTML().isEmpty())
        return page->HTML();
    // The stored HTML is kept only for pages opened since the project was loaded: the page's file
    // holds the rest.
    if (page->Filename().isEmpty() || !QFileInfo(page->Filename()).isFile())
        return QString();
    const Platform::Html::DocumentPtr document =
        Platform::Html::PageLoader::load(QUrl::fromLocalFile(QFileInfo(page->Filename()).absoluteFilePath()));
    // The file is parsed and written out again, so the text follows the writer's formatting and
    // need not match the file character for character.
    return Platform::Html::PageWriter::text(*document);
}

} // namespace TamselAddInHost
