/*
 * Holds the program-wide element selection and dialog mode, and finds the element a dialog should
 * act on. The selection is handed out by reference, so a caller's assignment or reset is seen by
 * all its other users. The search for an element reads neither of these and works on its argument
 * alone.
 */
#include "SelectedElement.h"

#include "Platform/ComError.h"
#include "Platform/ErrorNumbers.h"
#include "Platform/Html/Element.h"
#include "project/ErrorTrap.h"

#include <QStringList>

namespace TamselEditor {

using Platform::Html::ElementPtr;

namespace {
quint8 g_dialogMode = 0;

// An empty result means no search is needed and the element stands for itself. The comparison is
// case-sensitive, so tag names must come in capitals.
QString targetTagOf(const QString& tag) {
    if (tag == QLatin1String("TR"))
        return QStringLiteral("TABLE");
    static const QStringList textFormats{
        QStringLiteral("P"),  QStringLiteral("FONT"), QStringLiteral("STRONG"), QStringLiteral("B"),
        QStringLiteral("EM"), QStringLiteral("I"),    QStringLiteral("U")};
    return textFormats.contains(tag) ? QStringLiteral("TD") : QString();
}
} // namespace

Platform::Html::ElementPtr& SelectedElement() {
    static Platform::Html::ElementPtr element;
    return element;
}

void SetDialogMode(qint32 mode) {
    // The check must come before the cast, which would otherwise turn 256 into 0 without an error.
    if (mode < 0 || mode > 255)
        throw Platform::ComError(Platform::ErrorNumbers::Overflow, QStringLiteral("SetDialogMode"),
                                 QStringLiteral("Overflow"));
    g_dialogMode = static_cast<quint8>(mode);
}

quint8 GetDialogMode() {
    return g_dialogMode;
}

ElementPtr GetValidElement(const ElementPtr& element) {
    ElementPtr result;
    TamselProject::trapErrors(QStringLiteral("AppMain.GetValidElement"), [&] {
        if (!element)
            return;
        const QString target = targetTagOf(element->tagName());
        ElementPtr current = element;
        if (!target.isEmpty()) {
            // The element itself is tested first, then its ancestors: FONT inside P inside TD
            // takes two steps up and ends at the TD. HTML ends the climb when no target encloses
            // the element.
            while (current->tagName() != target && current->tagName() != QLatin1String("HTML")) {
                current = current->parentElement();
                if (!current)
                    throw Platform::ComError(Platform::ErrorNumbers::ObjectVariableNotSet,
                                             QStringLiteral("GetValidElement"),
                                             QStringLiteral("the element has no parent element"));
            }
        }
        // Set only after the climb has succeeded, so an error on the way leaves the result null.
        result = current;
    });
    return result;
}

} // namespace TamselEditor
