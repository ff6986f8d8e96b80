#include "ProjectHost.h"

#include "PageInsertion.h"

namespace TamselProject {

namespace {

ProjectHost*& installed() {
    static ProjectHost* host = nullptr;
    return host;
}

} // namespace

ProjectHost::~ProjectHost() = default;

void ProjectProceduresHost::CreateBlankPageTemplate() {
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
    if (objFolder)
        parent = objFolder;
    return InsertPage(szFilename, bBlankPage, bShowPage, parent, szCopyName, szPageTitle);
}

ProjectHost& projectHost() {
    static ProjectHost none;
    return installed() ? *installed() : none;
}

void setProjectHost(ProjectHost* host) {
    installed() = host;
}

MainWindowHost& mainWindowHost() {
    return projectHost();
}

ExplorerHost& explorerHost() {
    return projectHost();
}

StatusBarHost& statusBarHost() {
    return projectHost();
}

PageEditorHost& pageEditorHost() {
    return projectHost();
}

ProjectProceduresHost& projectProceduresHost() {
    return projectHost();
}

} // namespace TamselProject
