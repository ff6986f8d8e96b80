#pragma once

#include "Platform/Html/HtmlTypes.h"

#include <QString>
#include <QStringList>
#include <Qt>

class QTreeWidget;

namespace Platform::Html {
class HtmlEditor;
}

namespace TamselEditor {

// The page explorer: the main window's tree of the notable elements of one editor window's page
// (links, bookmarks, merge variables, images and videos, forms and their fields, tables and rows,
// scripts, comments, frames and the like), nested as in the document and in document order. A
// node's key is "E" and the element's source index; its picture is a number of the main window's
// list of small pictures, which the node also keeps under ImageRole.

constexpr int PageNodeImageRole = Qt::UserRole + 5;

// What the page explorer reads of one element, all of the page's elements in one round trip.
struct ExplorerElement {
    qint32 sourceIndex = -1;
    QString tagName; // upper case; "!" for a comment
    QString id;
    QString name;
    QString href;
    QString type;
    QString src;
    QString dynsrc;
    QString language;
    QString text; // a comment's text
};

// Rebuilds the tree from the document of the page's editor window; a hidden explorer is left as
// it is. Comments are listed when the settings say so. An editor that stays busy past the wait's
// limit changes nothing; failures are logged as "AppMain.UpdatePageExplorer" and the nodes added
// so far stay.
void UpdatePageExplorer(const QString& szPageKey);
// Empties the tree at once: the tree forgets its nodes, their selection and which are expanded
// in one step, and the nodes themselves, hundreds of thousands on a large page, are freed by a
// worker thread, not by the user interface's.
void EmptyPageExplorer(QTreeWidget& tree);
// Adds the element's node below the node of parentKey (a parent before the root maps onto the
// root); a step that fails is passed over, so a node whose parent is missing is not added.
void AddToPageExplorer(Platform::Html::HtmlEditor& editor, const ExplorerElement& element,
                       const QString& szParentKey);
// Selects the node's element in the current page's editor while it shows the Normal view: it
// becomes the selected element and its text is selected; a comment or META element is only
// scrolled into view. Failures are logged as "AppMain.SelectPageNode".
void SelectPageNode(const QString& szNodeKey);
// The kind of the element for menu captions ("Image", "Text Box", "Table Cell"...); "" while no
// element is selected or for a kind without a name.
QString GetElementTypeName(const Platform::Html::ElementPtr& element);
// "Default", "left", "right", "top", "texttop", "middle", "absmiddle", "baseline", "bottom",
// "absbottom", "center" for 0 to 10; "" for any other index.
QString GetImageAlignName(qint16 nIndex);
// The caption of an image or video source: the file name of its path as the current page uses
// it, followed by " - " and the folders of that path when it has any; "" for no path.
QString GetSourceCaption(const QString& szSource);

} // namespace TamselEditor
