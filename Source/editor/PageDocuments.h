#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class QTreeWidgetItem;

namespace cvProj {
class Page;
}

namespace TamselEditor {

class frmDocument;

// Showing a page in its editor window and writing it back, and the procedures that act on every
// open editor window. Errors of the procedures that trap them are logged as "AppMain." and the
// procedure's name. Every wait for an editing control ends after a time limit; the step that
// waited is then logged and dropped.

// The editor window open for the page key (compared without regard to case), or nullptr.
frmDocument* FindDocument(const QString& szPageKey);
// The open editor windows, in the order they were opened.
QList<frmDocument*> OpenDocumentWindows();
// The project explorer's node with that key, or nullptr.
QTreeWidgetItem* FindProjectNode(const QString& szKey);

// A click on a project explorer node, given its key: the node's parent remembers it as its last
// chosen child, and a page other than the current one is shown.
void OpenPageFromTreeNode(const QString& szNodeKey);

// Brings the page's editor window to the front, or opens one and loads the page's file into it
// (a frames page through the preview, its FRAMESET commented out for editing); the page becomes
// the current page. A missing file gives an empty window. Trapped; a window already made stays.
void ShowPage(const QString& szKey, const QString& szCaption, const QString& szFile, qint32 lStyle);

// Writes the page's editor window into the page's file (a page without a file name gets a new
// one in the preview folder); a window that does not hold its page writes nothing. True when the
// file was written or there was nothing to write; false for no page. Raises the write's error.
bool SavePageDocument(const std::shared_ptr<cvProj::Page>& page);
// SavePageDocument, with why it failed in the user's terms; "" when the page was written.
QString WritePageDocument(const std::shared_ptr<cvProj::Page>& page);

// Writes every open editor window back into its page: statistics, site-relative image sources,
// the file, the attachments, and the page marked as open. Gives one line for each page that could
// not be written (UnwrittenPageLine); the others are written all the same.
QStringList UpdateOpenPageProperties();

// Shows the tab picture of the Normal view for the skill level in the window's tab strip.
void InitViewTabs(frmDocument& window);
// Takes the key out of the open-documents collection; after the last window the current page is
// none, the page explorer is empty and the menus follow.
void RemoveOpenDocument(const QString& szPageKey);

// Every open editor window shows the tab picture of its view and the skill level.
void UpdatePicViewTabs();
// Every editor window that shows its HTML view colours its source again.
void ColorCodeSourceViews();
// The snap-to-grid spacing of the current page's editor.
void SetSnapToGrid(qint32 x, qint32 y);
// Gives the keyboard focus to the shown view of the page's editor window.
void FocusDocument(const QString& szPageKey);

} // namespace TamselEditor
