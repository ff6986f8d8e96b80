/*
 * Sets up and undoes the process-wide state that project and editor tests work on. ProjectTest
 * resets the settings, fills ProgramObjects with a fresh project holding one web site, and adds
 * pages and folders below a given key. EditorTest puts the services, main window and editor host
 * on top and registers the hosts globally. A test adds its pages, calls showProject, and then
 * works through clickNode, openByClick and clickTab, which send mouse events to the widgets.
 */
#include "EditorFixture.h"

#include "Platform/Twips.h"
#include "Platform/Ui/CommandBand.h"
#include "Platform/Ui/CommandBar.h"
#include "Platform/Ui/CommandTool.h"
#include "Platform/Ui/TreeWidgetView.h"
#include "core/Settings.h"
#include "cvProj/Page.h"
#include "cvProj/Pages.h"
#include "cvProj/Project.h"
#include "cvProj/Section.h"
#include "cvProj/Sections.h"
#include "cvProj/WebSite.h"
#include "cvProj/WebSites.h"
#include "cvWHP/WHP.h"
#include "editor/EditorHost.h"
#include "editor/PageDocuments.h"
#include "editor/SelectedElement.h"
#include "editor/ViewTabStrip.h"
#include "editor/frmDocument.h"
#include "mainwindow/frmMDIMain.h"
#include "project/ProgramObjects.h"
#include "project/ProjectHost.h"
#include "project/ProjectItems.h"
#include "project/ProjectLifeCycle.h"
#include "project/WorkingFolders.h"
#include "startup/AppEditorHost.h"
#include "startup/AppServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMdiSubWindow>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

using TamselCore::Settings;
using TamselProject::GetProjectItem;
using TamselProject::ProgramObjects;
using TamselProject::ProjectItem;

namespace EditorTesting {

namespace {

// Declared without a body, so a collection type other than the two below fails at link time.
template <typename Collection>
std::shared_ptr<Collection> childrenOf(cvProj::Project& project, const QString& key);

// The key must name a web site or a folder. For another kind of item std::get throws
// std::bad_variant_access, which ends the test instead of adding to the wrong place.
template <> std::shared_ptr<cvProj::Pages> childrenOf(cvProj::Project& project, const QString& key) {
    const ProjectItem parent = GetProjectItem(key, &project);
    if (const auto* site = std::get_if<std::shared_ptr<cvProj::WebSite>>(&parent))
        return (*site)->Pages();
    return std::get<std::shared_ptr<cvProj::Section>>(parent)->Pages();
}

template <> std::shared_ptr<cvProj::Sections> childrenOf(cvProj::Project& project, const QString& key) {
    const ProjectItem parent = GetProjectItem(key, &project);
    if (const auto* site = std::get_if<std::shared_ptr<cvProj::WebSite>>(&parent))
        return (*site)->Sections();
    return std::get<std::shared_ptr<cvProj::Section>>(parent)->Sections();
}

} // namespace

// ---- ProjectTest ----

void ProjectTest::SetUp() {
    // Settings is shared by the whole test program, so it is reset before the test's values go in;
    // otherwise those of the test before would show through.
    Settings& settings = Settings::instance();
    settings.reset();
    settings.ProjectsFolder = env->projectsDir();
    settings.SkillLevel = 1;
    settings.ConnectionSpeed = 4;
    // The colours keep blue in the high byte and red in the low one, the reverse of HTML notation:
    // 0x800000 is blue, not red.
    settings.HTMLBackgroundColor = 0xF0F0F0;
    settings.HTMLTagColor = 0x800000;      // blue
    settings.HTMLPropertyColor = 0x000080; // red
    settings.HTMLValueColor = 0x008000;    // green
    auto& objects = ProgramObjects::instance();
    objects.project = std::make_unique<cvProj::Project>();
    objects.whp = std::make_unique<cvWHP::WHP>();
    TamselProject::SetCurrentPageKey(QString());
    TamselEditor::SelectedElement().reset();
    TamselProject::CreateWorkingFolders();
    TamselProject::InitProjectProperties(project());
    project().setWorkingFolder(preview());
    // The first web site of the new project, the W0001 that kHome starts with.
    const auto site = project().WebSites()->Add();
    site->setName(QStringLiteral("Web Site"));
    site->setExpanded(true);
    project().setName(QStringLiteral("Bakery"));
    project().setIsCreated(true);
}

void ProjectTest::TearDown() {
    TamselProject::HideAllDocuments(false);
    // Carries out deletions posted with deleteLater now, while the project and, in an EditorTest,
    // the main window and the hosts still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TamselProject::ClearWorkingFolders(true);
    TamselEditor::SelectedElement().reset();
    auto& objects = ProgramObjects::instance();
    objects.releaseDocuments();
    objects.currentPage.reset();
    objects.project.reset();
    objects.whp.reset();
    TamselProject::SetCurrentPageKey(QString());
    GuiTest::TearDown();
}

cvProj::Project& ProjectTest::project() {
    return *ProgramObjects::instance().project;
}

QString ProjectTest::preview() const {
    return Settings::instance().PreviewFolder;
}

std::shared_ptr<cvProj::Page> ProjectTest::addPage(const QString& parentKey, const QString& name,
                                                   const QString& file, const QByteArray& html) {
    const auto page = childrenOf<cvProj::Pages>(project(), parentKey)->Add();
    // A key spells the path from the web site down: the parent's key W0001 and the page's own
    // P0001 give W0001P0001, the value of kHome.
    page->setID(parentKey + page->ID());
    page->setName(name);
    page->setFilename(preview() + QLatin1Char('/') + file);
    if (!html.isEmpty())
        TamselTest::writeFile(page->Filename(), html);
    return page;
}

void ProjectTest::addFolder(const QString& parentKey, const QString& name) {
    const auto folder = childrenOf<cvProj::Sections>(project(), parentKey)->Add();
    folder->setID(parentKey + folder->ID());
    folder->setName(name);
    // The parent goes into the ID but not into the path: a folder within another folder also lies
    // directly below the preview folder. For the name news, news and news/media are made on disk.
    folder->setWorkingFolder(QStringLiteral("\\") + name);
    QDir().mkpath(preview() + QLatin1Char('/') + name + QStringLiteral("/media"));
}

QString ProjectTest::errorLog() const {
    return textOf(env->projectsDir() + QStringLiteral("/error.log"));
}

// ---- EditorTest ----

EditorTest::EditorTest() = default;
// Defined here because the header only forward-declares the classes that the unique_ptr members
// delete, and deleting needs the complete types.
EditorTest::~EditorTest() = default;

void EditorTest::SetUp() {
    ProjectTest::SetUp();
    // Called from SetUp and not from the constructor, where a derived test's override would not be
    // reached yet.
    services = makeServices();
    TamselProject::setProjectHost(services->projectHosts());
    window = std::make_unique<TamselMainWindow::frmMDIMain>(*services);
    services->setWindow(window.get());
    editorHost =
        std::make_unique<TamselStartup::AppEditorHost>(*window, services->pages(), services->application());
    TamselEditor::setEditorHost(editorHost.get());
    window->InitMainMenus();
    window->resize(1200, 800);
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), TamselTest::PatienceMs));
}

void EditorTest::TearDown() {
    // The base goes first, since hiding the documents and deleting their windows may still need
    // the hosts. The global pointers are cleared before the objects they point to, and services
    // goes last because the window and the editor host were built from it.
    ProjectTest::TearDown();
    TamselEditor::setEditorHost(nullptr);
    TamselProject::setProjectHost(nullptr);
    window.reset();
    editorHost.reset();
    services.reset();
}

// The lines follow the order of bands and tools, so lists taken before and after an action can be
// compared directly.
QStringList EditorTest::toolStates() const {
    QStringList lines;
    for (int b = 0; b < window->barMain->bandCount(); ++b) {
        const Platform::Ui::CommandBand& band = window->barMain->band(b);
        for (int t = 0; t < band.toolCount(); ++t) {
            const Platform::Ui::CommandTool& tool = band.tool(t);
            lines << QStringLiteral("%1/%2 %3%4%5 %6 %7")
                         .arg(band.name())
                         .arg(tool.id())
                         .arg(tool.enabled())
                         .arg(tool.checked())
                         .arg(tool.visible())
                         .arg(tool.text())
                         .arg(tool.listIndex());
        }
    }
    return lines;
}

std::unique_ptr<TamselStartup::AppServices> EditorTest::makeServices() {
    return std::make_unique<TamselStartup::AppServices>();
}

// Expanding comes second, as it acts on the nodes present after the refresh.
void EditorTest::showProject() {
    TamselProject::RefreshProjectExplorer();
    window->ProjectExplorerTree()->expandAll();
}

QTreeWidgetItem* EditorTest::node(const QString& key) const {
    return TamselEditor::FindProjectNode(key);
}

// The node must already be in the tree, so showProject comes first. visualItemRect is in viewport
// coordinates, hence the scroll before it and the click on the viewport. The ASSERT leaves this
// method only; the caller carries on.
void EditorTest::clickNode(const QString& key) {
    QTreeWidgetItem* item = node(key);
    ASSERT_NE(item, nullptr) << key.toStdString();
    QTreeWidget* tree = window->ProjectExplorerTree();
    tree->scrollToItem(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
}

TamselEditor::frmDocument* EditorTest::document(const QString& key) const {
    return TamselEditor::FindDocument(key);
}

// The window is looked up right after the click, so it has to open while the click is handled;
// only the loading of the page is waited for.
TamselEditor::frmDocument* EditorTest::openByClick(const QString& key) {
    clickNode(key);
    TamselEditor::frmDocument* page = document(key);
    EXPECT_NE(page, nullptr) << key.toStdString();
    if (page)
        page->docDHTMLEditor->waitWhileBusy();
    return page;
}

// Only X is converted; the 8 is already in pixels and falls near the strip's top edge.
void EditorTest::clickTab(TamselEditor::frmDocument& document, int twips) {
    QTest::mouseClick(document.picViewTab, Qt::LeftButton, {}, QPoint(Platform::Twips::toPixels(twips), 8));
}

void EditorTest::closeWindow(TamselEditor::frmDocument& document) {
    ASSERT_NE(document.subWindow(), nullptr);
    document.subWindow()->close();
}

// Qt holds deleteLater back until control returns to the event loop, which a test body does not do
// by itself. Call it after closeWindow; pointers to a document deleted this way are then invalid.
void EditorTest::deleteClosedWindows() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A file that cannot be opened gives an empty text, the same as an empty file; errorLog relies on
// this when nothing was logged.
QString textOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace EditorTesting
