#include "MergeRule.h"

#include "MergeVariables.h"

#include "Platform/Html/Document.h"
#include "cvProj/Project.h"
#include "cvProj/Variable.h"
#include "cvProj/Variables.h"

namespace TamselProject {

namespace {

const QString kCustom = QStringLiteral("C");

QString textAt(const QVariantList& values, qsizetype index) {
    return values.value(index).toString();
}

// The element as the rule has left it so far.
struct Working {
    QString text;
    QString content;
    bool contentChanged = false;
    bool whole = false;
};

// An element already shows a value when its text equals it, or when its content is exactly what
// an update would write (line breaks read back from "<br>" differ from the stored CR LF).
bool shows(const Working& element, const QString& value) {
    return element.text == value || element.content == EscapeMergeValue(value);
}

void applyVariable(Working& element, const cvProj::Variable& variable, bool dissolveCustom) {
    const bool dissolve = dissolveCustom && variable.Category() == kCustom;
    if (!shows(element, variable.Value())) {
        element.content = EscapeMergeValue(variable.Value());
        element.text = variable.Value();
        element.contentChanged = true;
        element.whole = element.whole || dissolve;
    } else if (dissolve) {
        element.whole = true;
    }
}

} // namespace

QList<MergeChange> PlanMergeChanges(const QList<MergeElement>& elements, cvProj::Project& project) {
    QList<MergeChange> changes;
    const auto variables = project.Variables();
    const bool dissolveCustom = project.IsCreatedByStartwell();
    for (int index = static_cast<int>(elements.size()) - 1; index >= 0; --index) {
        const MergeElement& element = elements[index];
        Working working{element.innerText, element.innerHTML};
        for (const auto& variable : *variables)
            if (variable->Name().compare(element.name, Qt::CaseInsensitive) == 0)
                applyVariable(working, *variable, dissolveCustom);
        if (working.contentChanged || working.whole)
            changes.append(MergeChange{index, working.whole, !working.contentChanged, working.content});
    }
    return changes;
}

bool IsMergeType(const QString& type) {
    return type.compare(QLatin1String("cvMerge"), Qt::CaseInsensitive) == 0;
}

DocumentMergeElements ReadMergeElements(const Platform::Html::DocumentPtr& document) {
    DocumentMergeElements found;
    // The texts are read of the merge elements only: a large page has many links, and their
    // shown text takes the page's layout.
    found.anchors = document->elementsOfTag(QStringLiteral("A"));
    if (found.anchors.length() == 0)
        return found;
    const QVariantList types = found.anchors.propertyOfEach(QStringLiteral("type"));
    for (int i = 0; i < found.anchors.length(); ++i)
        if (IsMergeType(textAt(types, i)))
            found.positions.append(i);
    if (found.positions.isEmpty())
        return found;
    const Platform::Html::ElementCollection merge = found.anchors.at(found.positions);
    const QVariantList names = merge.propertyOfEach(QStringLiteral("name"));
    const QVariantList texts = merge.propertyOfEach(QStringLiteral("innerText"));
    const QVariantList contents = merge.propertyOfEach(QStringLiteral("innerHTML"));
    for (int i = 0; i < merge.length(); ++i)
        found.elements.append(MergeElement{textAt(names, i), textAt(texts, i), textAt(contents, i)});
    return found;
}

} // namespace TamselProject
