#pragma once

#include "core/Settings.h"
#include "cvProj/Page.h"
#include "cvProj/Pages.h"
#include "cvProj/Project.h"
#include "cvProj/WebSite.h"
#include "cvProj/WebSites.h"
#include "project/ProgramObjects.h"
#include "project/WorkingFolders.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <memory>

namespace BenchSupport {

// Settings at their defaults with projects kept in the given folder, and a new, empty program
// project whose working folders exist.
inline cvProj::Project& useFreshProgramProject(const QString& projectsFolder) {
    TamselCore::Settings& settings = TamselCore::Settings::instance();
    settings.reset();
    settings.ProjectsFolder = projectsFolder;
    auto& objects = TamselProject::ProgramObjects::instance();
    objects.project = std::make_unique<cvProj::Project>();
    TamselProject::CreateWorkingFolders();
    return *objects.project;
}

// A fresh, created program project of that name with one web site and one page, named as the
// project, whose file page_1.htm in the preview folder holds the given bytes (none: no file).
inline std::shared_ptr<cvProj::Page> useOnePageProject(const QString& projectsFolder, const QString& name,
                                                       const QByteArray& content = QByteArray()) {
    cvProj::Project& project = useFreshProgramProject(projectsFolder);
    project.setName(name);
    project.setIsCreated(true);
    const auto site = project.WebSites()->Add();
    const auto page = site->Pages()->Add();
    page->setID(site->ID() + page->ID());
    page->setName(name);
    page->setFilename(TamselCore::Settings::instance().PreviewFolder + QStringLiteral("/page_1.htm"));
    if (!content.isEmpty()) {
        QFile file(page->Filename());
        if (file.open(QIODevice::WriteOnly))
            file.write(content);
    }
    return page;
}

} // namespace BenchSupport
