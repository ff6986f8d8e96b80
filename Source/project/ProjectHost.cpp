/*
 * Keeps one process-wide set of pointers to the objects that stand for the rest of the program,
 * and hands them out as references, one concern at a time. The pointers start at a shared host
 * that does nothing, so the accessors work before anything is installed. Installing replaces the
 * whole set together.
 */
#include "ProjectHost.h"

#include "PageInsertion.h"

namespace TamselProject {

namespace {

// The concerns of the host that does nothing.
ProjectHost& none() {
    static ProjectHost host;
    return host;
}

// The concerns in use.
struct Installed {
    MainWindowHost* mainWindow = nullptr;
    ExplorerHost* explorer = nullptr;
    StatusBarHost* statusBar = nullptr;
    PageEditorHost* pageEditor = nullptr;
    ProjectProceduresHost* procedures = nullptr;
};

Installed& installed() {
    static Installed hosts{&none(), &none(), &none(), &none(), &none()};
    return hosts;
}

} // namespace

ProjectHost::~ProjectHost() = default;

void ProjectProceduresHost::CreateBlankPageTemplate() {
    // The qualification is needed: the bare name would find this member and recurse without end.
    TamselProject::CreateBlankPageTemplate();
}

qint32 ProjectProceduresHost::InsertPage(const QString& szFilename, bool bBlankPage, bool bShowPage,
                                         PageParent& objParent, QString& szCopyName, QString& szPageTitle) {
    return TamselProject::InsertPage(szFilename, bBlankPage, bShowPage, objParent, szCopyName, szPageTitle);
}

qint32 ProjectProceduresHost::InsertPage(const QString& szFilename, bool bBlankPage, bool bShowPage,
                                         std::shared_ptr<cvProj::Section>& objFolder, QString& szCopyName,
                                         QString& szPageTitle) {
    PageParent parent;
    // A null folder leaves parent default-constructed.
    if (objFolder)
        parent = objFolder;
    return InsertPage(szFilename, bBlankPage, bShowPage, parent, szCopyName, szPageTitle);
}

void setProjectHost(ProjectHost* host) {
    ProjectHost& all = host ? *host : none();
    setProjectHost(ProjectHosts{all, all, all, all, all});
}

void setProjectHost(const ProjectHosts& hosts) {
    // The address of a reference member is that of the host object itself, so hosts may be a
    // temporary, as in the overload above. The host objects must outlive their use here or be
    // replaced first.
    installed() = {&hosts.mainWindow, &hosts.explorer, &hosts.statusBar, &hosts.pageEditor,
                   &hosts.procedures};
}

MainWindowHost& mainWindowHost() {
    return *installed().mainWindow;
}

ExplorerHost& explorerHost() {
    return *installed().explorer;
}

StatusBarHost& statusBarHost() {
    return *installed().statusBar;
}

PageEditorHost& pageEditorHost() {
    return *installed().pageEditor;
}

ProjectProceduresHost& projectProceduresHost() {
    return *installed().procedures;
}

} // namespace TamselProject
