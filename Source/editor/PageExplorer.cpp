/*
 * Builds the outline tree of a page's elements and keeps it tied to the page by keys made from
 * each element's position in the source. A rebuild waits for the editor, reads the outline in one
 * go, clears the tree, then adds nodes in source order to a tree kept apart from the widget and
 * puts it in at the end. The state of that rebuild is one shared object, which the node-adding
 * code relies on and which is blank between rebuilds. In the other direction, a node's key leads
 * back to the element, which becomes the shared selected element and is highlighted in the editor.
 */
#include "PageExplorer.h"

#include "EditorHost.h"
#include "FunctionLibrary/PathFunctions.h"
#include "PageDocuments.h"
#include "PageExplorerElements.h"
#include "PageHtml.h"
#include "Platform/ComError.h"
#include "Platform/Html/Document.h"
#include "Platform/Html/Element.h"
#include "Platform/Html/ElementCollection.h"
#include "Platform/Html/HtmlEditor.h"
#include "Platform/Html/Selection.h"
#include "Platform/Html/TextRange.h"
#include "Platform/Ui/TreeWidgetView.h"
#include "SelectedElement.h"
#include "core/Settings.h"
#include "frmDocument.h"
#include "project/ErrorTrap.h"
#include "project/ExplorerHost.h"
#include "project/OpenDocuments.h"
#include "project/ProgramObjects.h"
#include "project/ProjectItems.h"

#include <QHash>
#include <QIcon>
#include <QScopedValueRollback>
#include <QThreadPool>
#include <QTreeWidget>

namespace TamselEditor {

using Platform::Html::ElementPtr;
using Platform::Html::HtmlEditor;
using TamselCore::Settings;
using TamselProject::GetCurrentPageKey;

namespace {

// The order matters: elementAt reads the outline's values by position, so "id" must stay at 0 and
// "text" at 7. A property added or moved here needs the same change there.
const QStringList kOutlineProperties{
    QStringLiteral("id"),  QStringLiteral("name"),   QStringLiteral("href"),     QStringLiteral("type"),
    QStringLiteral("src"), QStringLiteral("dynsrc"), QStringLiteral("language"), QStringLiteral("text")};

// Source index 12 becomes "E12". The same form is used for a node's own key and for its parent's
// key, and GetSourceIndexFromKey takes the number out again.
QString keyOf(qint32 sourceIndex) {
    return QStringLiteral("E") + QString::number(sourceIndex);
}

// A comment can be reported under either tag name, "!" or COMMENT, so both are accepted wherever
// comments are treated apart.
bool isComment(const QString& tag) {
    return tag == QLatin1String("!") || tag.compare(QLatin1String("COMMENT"), Qt::CaseInsensitive) == 0;
}

// A merge variable is an A element whose type is "cvMerge".
bool isMergeType(const QString& type) {
    return type.compare(QLatin1String("cvMerge"), Qt::CaseInsensitive) == 0;
}

// The tree being filled: its nodes by key, so that a child finds its parent at once.
struct Filling {
    // Not owned; it is set together with an empty root at the start of each fill.
    QTreeWidget* tree = nullptr;
    QHash<QString, QTreeWidgetItem*> nodes;
    // The root node, built apart from the tree and put in when complete.
    QTreeWidgetItem* root = nullptr;
    // Icons by image number, fetched once per rebuild and dropped with the rest of this object.
    QHash<int, QIcon> icons;
};

// One object for the whole program. UpdatePageExplorer sets it up and blanks it again, so outside
// a rebuild root is null and AddToPageExplorer does nothing.
Filling& filling() {
    static Filling current;
    return current;
}

// The index must be below the outline's length, and its row of values must hold all eight entries
// of kOutlineProperties.
ExplorerElement elementAt(const Platform::Html::DocumentOutline& outline, qint32 index) {
    const QStringList& values = outline.properties.at(index);
    ExplorerElement element;
    element.sourceIndex = index;
    element.tagName = outline.all.tagNameAt(index);
    element.id = values.at(0);
    element.name = values.at(1);
    element.href = values.at(2);
    element.type = values.at(3);
    element.src = values.at(4);
    element.dynsrc = values.at(5);
    element.language = values.at(6);
    element.text = values.at(7);
    return element;
}

// The image number and the text before the common rules, by kind.
std::pair<int, QString> kindOf(HtmlEditor& editor, const ExplorerElement& element) {
    const QString tag = element.tagName.toUpper();
    const QString& name = element.name;
    if (tag == QLatin1String("A")) {
        const QString linkName = name.isEmpty() ? element.href : name;
        // Tested before href, so a merge variable that also has an href still gets picture 20 and
        // its own wording.
        if (isMergeType(element.type))
            return {20, QStringLiteral("Merge Variable '") + name + QLatin1Char('\'')};
        // A named anchor without href, such as name "top", gives 24 and "top"; a nameless link to
        // "a.htm" gives 44 and "a.htm".
        return {element.href.isEmpty() ? 24 : 44, linkName};
    }
    if (isComment(tag)) {
        QString text = editor.FilterSourceCode(element.text);
        // The engine keeps a comment's line breaks as LF alone.
        text.remove(QStringLiteral("\r\n"));
        // Lines are joined without a space: "one", a line break and "two" show as "onetwo".
        text.remove(QLatin1Char('\n'));
        return {25, text};
    }
    if (tag == QLatin1String("DIV"))
        return {27, element.tagName};
    // The text falls back from the name to src and then to dynsrc, but the picture depends on
    // dynsrc alone. An image with both sources is therefore captioned from src and still gets 53.
    if (tag == QLatin1String("IMG")) {
        QString text = name;
        if (text.isEmpty() && !element.src.isEmpty())
            text = GetSourceCaption(element.src);
        else if (text.isEmpty() && !element.dynsrc.isEmpty())
            text = GetSourceCaption(element.dynsrc);
        return {element.dynsrc.isEmpty() ? 41 : 53, text};
    }
    if (tag == QLatin1String("INPUT")) {
        const QString type = element.type.toUpper();
        static const QHash<QString, int> images{
            {QStringLiteral("CHECKBOX"), 31}, {QStringLiteral("HIDDEN"), 32},
            {QStringLiteral("IMAGE"), 29},    {QStringLiteral("RESET"), 29},
            {QStringLiteral("SUBMIT"), 29},   {QStringLiteral("PASSWORD"), 37},
            {QStringLiteral("RADIO"), 34},    {QStringLiteral("TEXT"), 35},
            {QStringLiteral("FILE"), 35}};
        // A type not in the table gives 0, which means no icon. A nameless field shows its type in
        // capitals, such as "CHECKBOX"; with no type either, the text stays empty and
        // AddToPageExplorer shows the tag instead.
        return {images.value(type, 0), name.isEmpty() ? type : name};
    }
    if (tag == QLatin1String("SCRIPT"))
        return {49, element.language};
    static const QHash<QString, int> named{
        {QStringLiteral("APPLET"), 42},  {QStringLiteral("SPAN"), 27},     {QStringLiteral("FORM"), 28},
        {QStringLiteral("FRAME"), 38},   {QStringLiteral("FRAMESET"), 39}, {QStringLiteral("HR"), 43},
        {QStringLiteral("MARQUEE"), 46}, {QStringLiteral("OBJECT"), 21},   {QStringLiteral("SELECT"), 33},
        {QStringLiteral("TABLE"), 50},   {QStringLiteral("TEXTAREA"), 36}, {QStringLiteral("TR"), 51}};
    // Listed tags without a picture of their own get 0, so their nodes carry text only.
    return {named.value(tag, 0), name};
}

// A text that names a file in the preview folder loses the folder: "file://", the folder and the
// separator after it go, and "\" becomes "/".
QString shortened(const QString& text) {
    const QString prefix = QStringLiteral("file://") + Settings::instance().PreviewFolder.toLower();
    if (!text.startsWith(prefix, Qt::CaseInsensitive))
        return text;
    // The extra 1 skips the separator after the folder. A text that is exactly the prefix has
    // nothing behind it and is kept, apart from its slashes.
    QString rest = text.size() > prefix.size() ? text.mid(prefix.size() + 1) : text;
    rest.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return rest;
}

// A null parent makes the root, which stays outside the widget until UpdatePageExplorer inserts
// it. The image number is stored on the node even when it is 0 and no icon is set. Registering the
// key lets later elements hang themselves below this node.
QTreeWidgetItem* addNode(QTreeWidgetItem* parent, const QString& key, const QString& text, int image) {
    Filling& tree = filling();
    auto* node =
        parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem; // owned by its parent or the tree
    if (!parent)
        tree.root = node;
    node->setText(0, text);
    node->setData(0, Platform::Ui::TreeWidgetView::KeyRole, key);
    node->setData(0, PageNodeImageRole, image);
    if (image > 0) {
        if (!tree.icons.contains(image))
            tree.icons.insert(image, editorHost().SmallImage(image));
        node->setIcon(0, tree.icons.value(image));
    }
    tree.nodes.insert(key, node);
    return node;
}

// The nearest ancestor (through the parent indexes) the explorer lists, or one at or before the
// root.
qint32 shownAncestorOf(const Platform::Html::DocumentOutline& outline, qint32 parent, qint32 rootIndex) {
    // If element 30 has the unlisted parent 25, whose parent 12 is listed, the result is 12. The
    // walk stops at the root index or below it, so an element without a listed ancestor ends up
    // under the root.
    while (parent > rootIndex && !IsExplorerTag(outline.all.tagNameAt(parent)))
        parent = outline.parents.at(parent);
    return parent;
}

// Fills the cleared tree from the outline; nothing here waits for the page, so no other event
// runs while the tree is half built.
void fill(HtmlEditor& editor, const Platform::Html::DocumentOutline& outline) {
    // The first BODY or FRAMESET becomes the root. A page with neither leaves the tree empty.
    const qint32 count = outline.all.length();
    qint32 root = 0;
    while (root < count && outline.all.tagNameAt(root) != QLatin1String("BODY") &&
           outline.all.tagNameAt(root) != QLatin1String("FRAMESET"))
        ++root;
    if (root >= count)
        return;
    const QString rootTag = outline.all.tagNameAt(root);
    addNode(nullptr, keyOf(root), QLatin1Char('<') + rootTag + QLatin1Char('>'),
            rootTag == QLatin1String("BODY") ? 23 : 39);
    const bool comments = Settings::instance().ShowCommentsInExplorer;
    // Elements before the root get no node. Going in source order means an ancestor's node exists
    // before its descendants look for it.
    for (qint32 i = root + 1; i < count; ++i) {
        const QString tag = outline.all.tagNameAt(i);
        // Comments follow the setting alone, whatever the list of explorer tags says about them.
        const bool shown = isComment(tag) ? comments : IsExplorerTag(tag);
        if (!shown)
            continue;
        const qint32 ancestor = shownAncestorOf(outline, outline.parents.at(i), root);
        AddToPageExplorer(editor, elementAt(outline, i), keyOf(ancestor));
    }
}

} // namespace

void EmptyPageExplorer(QTreeWidget& tree) {
    if (tree.topLevelItemCount() == 0) {
        tree.clear();
        return;
    }
    // The view lets go of the nodes first (the expanded ones, the selection, the current one), so
    // that taking them out of the tree is told to nothing that still holds them.
    tree.reset();
    const QList<QTreeWidgetItem*> nodes = tree.invisibleRootItem()->takeChildren();
    // The nodes now belong to this task, which deletes them with their children on another thread
    // while the caller goes on. A pointer to an old node kept elsewhere must not be used after
    // this call.
    QThreadPool::globalInstance()->start([nodes] { qDeleteAll(nodes); });
}

void UpdatePageExplorer(const QString& szPageKey) {
    // A rebuild asked for while the page is read for another one is left to that one.
    static bool reading = false;
    if (reading)
        return;
    const QScopedValueRollback<bool> guard(reading, true);
    TamselProject::trapErrors(QStringLiteral("AppMain.UpdatePageExplorer"), [&] {
        QTreeWidget* tree = TamselProject::explorerHost().PageExplorer();
        // These early returns leave the old nodes in the tree and root null, so the insertion
        // below is skipped too.
        if (!tree || !tree->isVisible() || szPageKey.isEmpty())
            return;
        frmDocument* window = FindDocument(szPageKey);
        if (!window)
            return;
        HtmlEditor& editor = *window->docDHTMLEditor;
        editor.waitWhileBusy();
        const Platform::Html::DocumentPtr document = editor.DOM();
        // Taken before the outline: a change in between leaves the stamp behind, never ahead.
        const QString stamp = document ? document->outlineStamp() : QString();
        const Platform::Html::DocumentOutline outline =
            document ? document->outline(kOutlineProperties, ExplorerTags(),
                                         Platform::Html::Document::Handles::Without)
                     : Platform::Html::DocumentOutline{};
        // Cleared only once the outline has been read, so an error while reading keeps the
        // previous nodes on show. Without a document the outline is empty, and the tree ends up
        // empty.
        EmptyPageExplorer(*tree);
        filling() = Filling{tree, {}, nullptr, {}};
        fill(editor, outline);
        // Reached only when the fill has finished; after an error the window keeps its earlier
        // stamp.
        window->setExplorerStamp(stamp);
    });
    // The nodes made go in, also those of a rebuild that failed half-way; every node shows expanded.
    if (QTreeWidgetItem* root = filling().root) {
        // Outside the error trap, so it runs after a failure as well. The widget takes ownership
        // of the root and everything below it here.
        filling().tree->addTopLevelItem(root);
        filling().tree->expandAll();
    }
    // Drops the pointers, not the nodes, and makes later calls to AddToPageExplorer do nothing
    // until the next rebuild.
    filling() = Filling{};
}

void AddToPageExplorer(HtmlEditor& editor, const ExplorerElement& element, const QString& szParentKey) {
    Filling& current = filling();
    if (!current.root)
        return;
    const auto [image, kindText] = kindOf(editor, element);
    const QString key = keyOf(element.sourceIndex);
    const qint32 first =
        GetSourceIndexFromKey(current.root->data(0, Platform::Ui::TreeWidgetView::KeyRole).toString());
    const qint32 parent = GetSourceIndexFromKey(szParentKey);
    // A parent that lies before the root is replaced by the root: with the root at E7, parent E3
    // is looked up as E7, while E9 stays E9. A parent without a node means the element is left
    // out.
    QTreeWidgetItem* relative = current.nodes.value(parent < first ? keyOf(first) : szParentKey);
    if (!relative)
        return;
    // The id wins over the text found by kind, and the bare tag, such as "<IMG>", is the last
    // resort. The picture comes from the kind in every case.
    QString text;
    if (!element.id.isEmpty())
        text = element.id;
    else if (!kindText.isEmpty())
        text = shortened(kindText);
    else
        text = QLatin1Char('<') + element.tagName + QLatin1Char('>');
    addNode(relative, key, text, image);
}

void SelectPageNode(const QString& szNodeKey) {
    TamselProject::trapErrors(QStringLiteral("AppMain.SelectPageNode"), [&] {
        const QString pageKey = GetCurrentPageKey();
        if (TamselProject::ProgramObjects::instance().Documents().Count() <= 0 || pageKey.isEmpty() ||
            szNodeKey.isEmpty())
            return;
        frmDocument* window = FindDocument(pageKey);
        // Raised inside the trap, so it ends this procedure and does not reach the caller.
        if (!window)
            throw Platform::ComError(Platform::ErrorNumbers::SubscriptOutOfRange,
                                     QStringLiteral("SelectPageNode"),
                                     QStringLiteral("no editor window is open for the current page"));
        // A window in another view state is left alone, and so is the selected element.
        if (window->CurrentViewState() != 1)
            return;
        // The key is a position in the source, so it leads to the intended element only while the
        // page has the same elements in the same order as when the tree was built.
        const qint32 index = GetSourceIndexFromKey(szNodeKey);
        if (index <= 0)
            return;
        HtmlEditor& editor = *window->docDHTMLEditor;
        editor.waitWhileBusy();
        const Platform::Html::DocumentPtr document = editor.DOM();
        if (!document)
            return;
        // A reference to the shared selected element: the assignment is seen by other code at once
        // and stays even when a later step returns early. An index that finds nothing leaves it
        // null.
        ElementPtr& selected = SelectedElement();
        selected = document->allItem(index);
        if (!selected)
            return;
        const QString tag = selected->tagName().toUpper();
        // These have no visible text to highlight, so they are only scrolled to; they still count
        // as the selected element.
        if (tag == QLatin1String("META") || isComment(tag)) {
            selected->scrollIntoView();
            return;
        }
        const Platform::Html::SelectionPtr selection = document->selection();
        // A selected control is let go first, so that the text range can take over the selection.
        if (selection && selection->type().compare(QLatin1String("control"), Qt::CaseInsensitive) == 0)
            selection->empty();
        const ElementPtr body = document->body();
        if (!body)
            return;
        const Platform::Html::TextRangePtr range = body->createTextRange();
        range->moveToElementText(selected);
        range->select();
    });
}

// Gives nothing while no element is selected, although the name describes the element passed in
// and not the selected one. Kinds outside the tables, such as DIV, also give an empty text.
QString GetElementTypeName(const ElementPtr& element) {
    if (!SelectedElement() || !element)
        return QString();
    const QString tag = element->tagName().toUpper();
    const auto attribute = [&](const char* name) {
        return element->property(QString::fromLatin1(name)).toString();
    };
    if (tag == QLatin1String("A")) {
        const bool merge = isMergeType(element->getAttribute(QStringLiteral("type")).value_or(QString()));
        // A merge variable keeps its name even with an href. An anchor that has neither the merge
        // type nor an href is a bookmark.
        if (!attribute("href").isEmpty() && !merge)
            return QStringLiteral("Link");
        return merge ? QStringLiteral("Merge Variable") : QStringLiteral("Bookmark");
    }
    if (tag == QLatin1String("IMG"))
        return attribute("dynsrc").isEmpty() ? QStringLiteral("Image") : QStringLiteral("Video");
    if (tag == QLatin1String("INPUT")) {
        static const QHash<QString, QString> inputs{
            {QStringLiteral("CHECKBOX"), QStringLiteral("Checkbox")},
            {QStringLiteral("FILE"), QStringLiteral("Text Box")},
            {QStringLiteral("HIDDEN"), QStringLiteral("Text Box")},
            {QStringLiteral("PASSWORD"), QStringLiteral("Text Box")},
            {QStringLiteral("TEXT"), QStringLiteral("Text Box")},
            {QStringLiteral("IMAGE"), QStringLiteral("Image Button")},
            {QStringLiteral("RADIO"), QStringLiteral("Option Button")},
            {QStringLiteral("RESET"), QStringLiteral("Command Button")},
            {QStringLiteral("SUBMIT"), QStringLiteral("Command Button")}};
        // The type is compared in capitals; one that is not listed gives an empty text, not a
        // general name.
        return inputs.value(attribute("type").toUpper());
    }
    static const QHash<QString, QString> tags{
        {QStringLiteral("APPLET"), QStringLiteral("Java Applet")},
        {QStringLiteral("BODY"), QStringLiteral("Page")},
        {QStringLiteral("!"), QStringLiteral("Comment")},
        {QStringLiteral("COMMENT"), QStringLiteral("Comment")},
        {QStringLiteral("FORM"), QStringLiteral("Form")},
        {QStringLiteral("HR"), QStringLiteral("Line")},
        {QStringLiteral("MARQUEE"), QStringLiteral("Marquee")},
        {QStringLiteral("OBJECT"), QStringLiteral("ActiveX Control")},
        {QStringLiteral("SCRIPT"), QStringLiteral("Script")},
        {QStringLiteral("SELECT"), QStringLiteral("List Box")},
        {QStringLiteral("TR"), QStringLiteral("Table")},
        {QStringLiteral("TABLE"), QStringLiteral("Table")},
        {QStringLiteral("TBODY"), QStringLiteral("Table")},
        {QStringLiteral("TD"), QStringLiteral("Table Cell")},
        {QStringLiteral("TH"), QStringLiteral("Table Cell")},
        {QStringLiteral("TEXTAREA"), QStringLiteral("Scrolling Textbox")}};
    return tags.value(tag);
}

QString GetImageAlignName(qint16 nIndex) {
    static const char* const names[] = {"Default",   "left",     "right",  "top",       "texttop", "middle",
                                        "absmiddle", "baseline", "bottom", "absbottom", "center"};
    // The bound is the last position in the table and must move with it. 0 gives "Default", 10
    // gives "center", and -1 or 11 gives an empty text.
    if (nIndex < 0 || nIndex > 10)
        return QString();
    return QString::fromLatin1(names[nIndex]);
}

// Puts the file name first and its folder behind it: the path "images/logo.gif" gives "logo.gif -
// images/", and a path without a slash gives the file name alone. The path is worked out against
// the current page.
QString GetSourceCaption(const QString& szSource) {
    const QString path = GetVirtualPath(szSource, GetCurrentPageKey());
    if (path.isEmpty())
        return QString();
    QString caption = FunctionLibrary::GetFileName(path);
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash >= 0)
        caption += QStringLiteral(" - ") + path.left(slash + 1);
    return caption;
}

} // namespace TamselEditor
