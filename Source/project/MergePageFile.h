#pragma once

#include "Platform/Html/HtmlTypes.h"

#include <QByteArray>
#include <QString>
#include <functional>

namespace cvProj {
class Project;
}

namespace TamselProject {

// Brings the merge elements of a page file that no window shows up to date, in the file's own
// text: the loaded document decides which elements change and to what, and only their content
// (or, where an element is dissolved, the element) is replaced; every other byte stays, and
// the file keeps its character set (a character the set lacks goes in as a character
// reference). A file without "cvMerge" is not loaded; a file is written atomically and only
// when something changed. Raises Platform::ComError, the file untouched, when the file cannot
// be read, loaded or written, or when its text and its document do not agree on its merge
// elements.
void UpdateMergeVariablesInPageFile(const QString& path, cvProj::Project& project);

// How page files are loaded and written; tests put failing ones in place. An empty member keeps
// the program's own (the browser layer's page loader; an atomic save).
struct MergePageFileAccess {
    std::function<Platform::Html::DocumentPtr(const QString& path)> load;
    std::function<void(const QString& path, const QByteArray& bytes)> write;
};
void setMergePageFileAccess(MergePageFileAccess access);

} // namespace TamselProject
