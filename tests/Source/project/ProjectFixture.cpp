#include "ProjectFixture.h"

#include "core/Settings.h"
#include "cvProj/Page.h"
#include "cvProj/Pages.h"
#include "cvProj/Project.h"
#include "cvProj/Section.h"
#include "cvProj/Sections.h"
#include "cvProj/WebSite.h"
#include "cvProj/WebSites.h"
#include "cvWHP/WHP.h"
#include "project/ProgramObjects.h"
#include "project/ProjectItems.h"
#include "project/WorkingFolders.h"

#include "Platform/Ui/TreeWidgetView.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTreeWidgetItemIterator>

using TamselCore::Settings;
using TamselProject::ClearWorkingFolders;
using TamselProject::CreateWorkingFolders;
using TamselProject::GetProjectItem;
using TamselProject::ProgramObjects;
using TamselProject::ProjectItem;
using TamselProject::SetCurrentPageKey;
using TamselProject::setProjectHost;

namespace ProjectFixture {

void ProjectTest::SetUp() {
    Settings::instance().reset();
    Settings::instance().ProjectsFolder = env->projectsDir();
    auto& objects = ProgramObjects::instance();
    objects.project = std::make_unique<cvProj::Project>();
    objects.whp = std::make_unique<cvWHP::WHP>();
    SetCurrentPageKey(QString());
    setProjectHost(&host);
    CreateWorkingFolders();
    project().setWorkingFolder(Settings::instance().PreviewFolder);
}

void ProjectTest::TearDown() {
    ClearWorkingFolders(true);
    auto& objects = ProgramObjects::instance();
    objects.releaseDocuments();
    objects.currentPage.reset();
    objects.project.reset();
    objects.whp.reset();
    setProjectHost(nullptr);
    GuiTest::TearDown();
}

QStringList RecordingHost::nodeKeys() const {
    QStringList keys;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(&projectTree)); *it; ++it)
        keys << (*it)->data(0, Platform::Ui::TreeWidgetView::KeyRole).toString();
    return keys;
}

cvProj::Project& ProjectTest::project() {
    return *ProgramObjects::instance().project;
}

QString ProjectTest::errorLog() const {
    QFile log(env->projectsDir() + QStringLiteral("/error.log"));
    return log.open(QIODevice::ReadOnly) ? QString::fromLatin1(log.readAll()) : QString();
}

namespace {

std::shared_ptr<cvProj::Pages> pagesOf(cvProj::Project& project, const QString& parentKey) {
    const ProjectItem parent = GetProjectItem(parentKey, &project);
    if (const auto* site = std::get_if<std::shared_ptr<cvProj::WebSite>>(&parent))
        return (*site)->Pages();
    return std::get<std::shared_ptr<cvProj::Section>>(parent)->Pages();
}

std::shared_ptr<cvProj::Sections> sectionsOf(cvProj::Project& project, const QString& parentKey) {
    const ProjectItem parent = GetProjectItem(parentKey, &project);
    if (const auto* site = std::get_if<std::shared_ptr<cvProj::WebSite>>(&parent))
        return (*site)->Sections();
    return std::get<std::shared_ptr<cvProj::Section>>(parent)->Sections();
}

} // namespace

std::shared_ptr<cvProj::Page> addPage(cvProj::Project& project, const QString& parentKey, const QString& name,
                                      const QString& folder) {
    const auto page = pagesOf(project, parentKey)->Add();
    page->setID(parentKey + page->ID());
    page->setName(name);
    QDir().mkpath(folder);
    const QString file = folder + QLatin1Char('/') + name + QStringLiteral(".htm");
    QFile out(file);
    if (out.open(QIODevice::WriteOnly))
        out.write("<html><body>" + name.toUtf8() + "</body></html>");
    out.close();
    page->setFilename(file);
    page->setDocumentWeight(static_cast<qint32>(QFileInfo(file).size()));
    return page;
}

std::shared_ptr<cvProj::Section> addFolder(cvProj::Project& project, const QString& parentKey,
                                           const QString& name, const QString& storedFolder) {
    const auto section = sectionsOf(project, parentKey)->Add();
    section->setID(parentKey + section->ID());
    section->setName(name);
    section->setWorkingFolder(storedFolder);
    return section;
}

QStringList entriesBelow(const QString& folder) {
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QString relative = QDir(folder).relativeFilePath(path);
        if (it.fileInfo().isDir() && !it.fileInfo().isSymLink())
            relative += QLatin1Char('/');
        entries << relative;
    }
    entries.sort();
    return entries;
}

} // namespace ProjectFixture
