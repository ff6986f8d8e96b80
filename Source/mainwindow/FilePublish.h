#pragma once

#include <QString>

namespace cvProj {
class Project;
}

namespace TamselMainWindow {

// The folder a project is published into as HTML: its name in lower case as one plain name
// (separators and control characters made "_"; "project" for an empty name, "." or "..").
QString PublishFolderName(const QString& projectName);

// Whether the trial publishing entry can be used: a project exists, is created, and the trial
// hosting profile lies in the provider folder or in the user's own profile folder.
bool TrialPublishAvailable(const cvProj::Project* project, const QString& whpFolder);

} // namespace TamselMainWindow
