#pragma once

#include "Platform/Html/ElementCollection.h"
#include "Platform/Html/HtmlTypes.h"

#include <QList>
#include <QString>

namespace cvProj {
class Project;
}

namespace TamselProject {

// What a page holds of one merge element (an A whose type is "cvMerge", case ignored).
struct MergeElement {
    QString name;
    QString innerText;
    QString innerHTML;
};

// How one merge element changes: its content becomes html, or (whole) the element itself is
// replaced by html.
struct MergeChange {
    int index = 0; // position among the merge elements passed in
    bool whole = false;
    // The element keeps its own content (a whole replacement that only dissolves the element).
    bool ownContent = false;
    QString html;
};

// Decides which merge elements of a page change and to what: every variable whose name matches
// (case ignored), in the project's order, puts its escaped value in when the element's text
// differs from the value, so the later of two matching variables wins. In a project the
// quick-start wizard built, a custom variable dissolves its element into the text. Changes come
// from the last element to the first. Open pages and page files follow this one rule.
QList<MergeChange> PlanMergeChanges(const QList<MergeElement>& elements, cvProj::Project& project);

// The merge elements among a document's A elements in document order, read in one round trip per
// property.
struct DocumentMergeElements {
    Platform::Html::ElementCollection anchors;
    QList<int> positions; // of each merge element among the anchors
    QList<MergeElement> elements;
};
DocumentMergeElements ReadMergeElements(const Platform::Html::DocumentPtr& document);

// Whether an attribute value names the merge element type (case ignored).
bool IsMergeType(const QString& type);

} // namespace TamselProject
