#pragma once

#include <QString>
#include <memory>

namespace cvProj {
class Page;
class Section;
} // namespace cvProj

namespace TamselEditor {

// Rewriting the links of the project's pages after a page file got a new name (old and new full
// path), with the progress in the status bar ("Updating links on page 'Name'") and its progress
// bar, hidden again, and the resting text back, on every way out.
//
// Open pages are switched to the Normal view and changed in their editor's document, from which
// the window's own write-back stores them: the href of each matching A, and for a frames page
// the frame sources inside the comment that holds its FRAMESET. Closed pages are changed in their
// file's own text (only the changed values; a page without a match is not written) and the
// page's stored HTML follows. Which links match is LinkRewrite's rule. A page whose file name is
// still the old path is read from the new one. A page that fails is logged as
// "AppMain.UpdateLinksInPage" and the walk goes on.

// The path joined to the folder: "http:" or "file:" and everything before it dropped from each,
// "\" read as "/", segments trimmed, empty ones dropped, each ".." taking the segment before it
// away; "/" separators, none leading or trailing. A "." segment stays.
QString ResolvePath(const QString& szFolder, const QString& szPath);

void UpdateLinksInProject(const QString& szOldPath, const QString& szNewPath);
void UpdateLinksInSection(const QString& szOldPath, const QString& szNewPath,
                          const std::shared_ptr<cvProj::Section>& section);
void UpdateLinksInPage(const QString& szOldPath, const QString& szNewPath,
                       const std::shared_ptr<cvProj::Page>& page);

} // namespace TamselEditor
