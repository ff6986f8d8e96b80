#pragma once

#include <QStringList>

namespace cvProj {
class Project;
}

namespace TamselProject {

// The names of the project's web sites, folders and pages that the project file, which is
// Windows-1252 text, cannot hold as they are, each as one line naming the item and the
// characters it would lose: "Page "日本" (page_2.htm): 日 (U+65E5), 本 (U+672C)". Page titles
// typed in the HTML view or read from an imported page come in without a dialog's check, so the
// save looks again. Empty when every name can be stored.
QStringList UnstorableNames(cvProj::Project& project);

} // namespace TamselProject
