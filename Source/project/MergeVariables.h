#pragma once

#include "Platform/Html/HtmlTypes.h"

#include <QString>

namespace cvProj {
class Project;
}

namespace TamselProject {

// The upkeep of merge variables: the built-in ones ("S") are rebuilt from the project's
// properties, the settings and the provider profile; pages show every variable through A
// elements of type "cvMerge" whose content is the variable's value.

// Removes every variable whose category equals category exactly (case counts).
void RemoveVariablesOfCategory(const QString& category, cvProj::Project& project);
// Rebuilds the 26 built-in variables after the others. Errors are logged
// ("AppMain.UpdateProjectMergeVariables").
void UpdateProjectMergeVariables(cvProj::Project& project);
// The value as HTML text: "&", "<" and ">" escaped, CR LF and a lone CR as "<br>".
QString EscapeMergeValue(const QString& value);
// The element Insert pastes for a variable: the name escaped for its attribute, the value with
// EscapeMergeValue.
QString MergeElementHTML(const QString& name, const QString& value);
// Brings the merge elements of a page's document up to date. Errors are logged
// ("AppMain.UpdateMergeVariablesOnThisPage").
void UpdateMergeVariablesOnThisPage(const Platform::Html::DocumentPtr& document, cvProj::Project& project);
// The same for the document of every open editor window (a window in the HTML view is first
// switched to Normal, so that its source does not later overwrite the update).
void UpdateMergeVariablesInOpenPages();
// The same in the files of the project's pages, each edited in its own text. With skipOpen, pages
// that have an editor window are left to it. A page that cannot be loaded or written is logged
// ("AppMain.UpdateMergeVariablesInClosedPages") and the next one is still updated.
void UpdateMergeVariablesInClosedPages(cvProj::Project& project, bool skipOpen);

} // namespace TamselProject
