#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace cvProj {
class Project;
}

namespace TamselMainWindow {

// The folder a project is published into as HTML: its name as one plain name, its letters'
// case kept (separators and control characters made "_"; "project" for an empty name, "." or
// "..").
QString PublishFolderName(const QString& projectName);

// Publish as HTML: asks for a folder (starting in the user's documents folder) and copies the
// project's site (the files of cvProj::SiteFiles, nothing else of the working folder) into the
// folder named after the project inside it, asking first when that folder holds files already.
// A file that cannot be copied keeps what was there; the message names it. Pages that could not
// be written first (unwritten, one line each) are not published.
void PublishAsHTML(QWidget* owner, cvProj::Project& project, const QStringList& unwritten);

// Whether the trial publishing entry can be used: a project exists, is created, and the trial
// hosting profile lies in the provider folder or in the user's own profile folder.
bool TrialPublishAvailable(const cvProj::Project* project, const QString& whpFolder);

} // namespace TamselMainWindow
