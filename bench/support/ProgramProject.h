#pragma once

#include "core/Settings.h"
#include "cvProj/Project.h"
#include "project/ProgramObjects.h"
#include "project/WorkingFolders.h"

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

} // namespace BenchSupport
