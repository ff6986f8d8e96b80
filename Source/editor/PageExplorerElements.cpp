/*
 * Tells which page elements count for the tree, and finds an element's parent among them. One
 * fixed list of tag names serves both the membership tests and the backward walk in
 * GetParentElement, so the two cannot disagree.
 */
#include "PageExplorerElements.h"

#include "Platform/Html/Document.h"
#include "Platform/Html/Element.h"
#include "Platform/Html/ElementCollection.h"
#include "Platform/Html/HtmlEditor.h"
#include "project/ErrorTrap.h"

#include <QSet>

namespace TamselEditor {

using Platform::Html::ElementPtr;

const QStringList& ExplorerTags() {
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid.
    static const QStringList tags = [] {
        QStringList list;
        for (const char* tag : {"APPLET",   "BODY",   "!",      "COMMENT", "DIV",   "FORM",    "FRAME",
                                "FRAMESET", "HR",     "IMG",    "INPUT",   "A",     "MARQUEE", "OBJECT",
                                "TR",       "SCRIPT", "SELECT", "SPAN",    "TABLE", "TEXTAREA"})
            list.append(QString::fromLatin1(tag));
        return list;
    }();
    return tags;
}

bool IsExplorerTag(const QString& tagName) {
    // The two iterators come from separate calls, which works because ExplorerTags returns the
    // same list both times.
    static const QSet<QString> tags(ExplorerTags().cbegin(), ExplorerTags().cend());
    return tags.contains(tagName);
}

bool IsExplorerElement(const ElementPtr& element) {
    return element && IsExplorerTag(element->tagName());
}

ElementPtr GetParentElement(Platform::Html::HtmlEditor& editor, const ElementPtr& element,
                            const QString& szTagName) {
    // Stays null if the wait or the walk raises an error, since only a finished walk assigns it.
    ElementPtr found;
    TamselProject::trapErrors(QStringLiteral("AppMain.GetParentElement"), [&] {
        if (!element)
            return;
        editor.waitWhileBusy();
        if (!editor.DOM())
            return;
        // The page walks back from the element itself: handing all its elements over costs as
        // much as the page is large.
        found = szTagName.isEmpty() ? element->previousOfTags(ExplorerTags(), false)
                                    : element->previousOfTags({szTagName}, true);
    });
    return found;
}

qint32 GetSourceIndexFromKey(const QString& szKey) {
    if (szKey.isEmpty())
        return -1;
    bool ok = false;
    // The first character is dropped unchecked; blanks around the number are trimmed.
    const qint32 index = szKey.mid(1).trimmed().toInt(&ok);
    return ok ? index : 0;
}

} // namespace TamselEditor
