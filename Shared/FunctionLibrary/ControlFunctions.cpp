/*
 * Shortens captions to a control's width, enables controls and selects list entries by text. The
 * public functions check their control first with requireObject, except that an empty caption
 * returns before the check. FitTextToControl measures with the control's current font and width,
 * so both must be final before the call; it returns the caption and leaves setting it to the
 * caller.
 */
#include "ControlFunctions.h"

#include "LibraryErrors.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace FunctionLibrary {

namespace {

const QString kEllipsis = QStringLiteral("...");

void requireObject(const QObject* object, const char* procedure) {
    if (!object)
        detail::raise(Platform::ErrorNumbers::ObjectVariableNotSet, procedure);
}

bool fits(const QFontMetrics& metrics, const QString& text, int width) {
    return metrics.horizontalAdvance(text) <= width;
}

// The longest beginning of the text followed by "..." that fits; "..." when none does.
QString endEllipsis(const QString& text, const QFontMetrics& metrics, int width) {
    if (fits(metrics, text, width))
        return text;
    // Characters differ in width, so each candidate is measured instead of calculated: "Report" is
    // tried as "Repor...", then "Repo...", down to "R...".
    for (qsizetype keep = text.size() - 1; keep > 0; --keep) {
        const QString candidate = text.left(keep) + kEllipsis;
        if (fits(metrics, candidate, width))
            return candidate;
    }
    return kEllipsis;
}

// Keeps the last part of a path and as much of its beginning as fits, with "..." between.
QString pathEllipsis(const QString& text, const QFontMetrics& metrics, int width) {
    if (fits(metrics, text, width))
        return text;
    // Either kind of slash may separate the parts; the later one marks where the last part starts.
    const qsizetype separator =
        std::max(text.lastIndexOf(QLatin1Char('/')), text.lastIndexOf(QLatin1Char('\\')));
    if (separator < 0)
        return endEllipsis(text, metrics, width);
    const QString head = text.left(separator);
    // The tail keeps its separator: "/data/reports/list.txt" splits into "/data/reports" and
    // "/list.txt", and the first candidate is "/data/report.../list.txt".
    const QString tail = text.mid(separator);
    for (qsizetype keep = head.size() - 1; keep >= 0; --keep) {
        const QString candidate = head.left(keep) + kEllipsis + tail;
        if (fits(metrics, candidate, width))
            return candidate;
    }
    // Even ".../list.txt" is too wide, so the last part is now cut from its end as well. A path
    // whose only separator is its first character comes straight here, since its head is empty.
    return endEllipsis(kEllipsis + tail, metrics, width);
}

bool isTextBox(const QWidget* control) {
    return qobject_cast<const QLineEdit*>(control) || qobject_cast<const QTextEdit*>(control) ||
           qobject_cast<const QPlainTextEdit*>(control);
}

} // namespace

QString FitTextToControl(QWidget* form, QWidget* control, const QString& text, qint32 flags) {
    Q_UNUSED(form);
    if (text.isEmpty())
        return text;
    requireObject(control, "FitTextToControl");
    // The full text is stored before any shortening, so it can be read back whatever the control
    // ends up showing.
    control->setProperty("Tag", text);
    // The cast drops the fraction: a control 150 pixels wide gives 145.
    const int width = static_cast<int>(control->width() * 0.97);
    const QFontMetrics metrics = control->fontMetrics();
    QString shortened = text;
    // The path flag wins when it is combined with one of the end flags.
    if (flags & DT_PATH_ELLIPSIS)
        shortened = pathEllipsis(text, metrics, width);
    else if (flags & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS))
        shortened = endEllipsis(text, metrics, width);
    if (shortened != text)
        control->setToolTip(text);
    return shortened;
}

void EnableControl(QWidget* control, bool enabled) {
    requireObject(control, "EnableControl");
    control->setEnabled(enabled);
    if (!isTextBox(control))
        return;
    // The colours come from the application's palette because the control's own may still hold the
    // background set by an earlier call.
    const QPalette application = QApplication::palette();
    const QColor background = enabled ? application.color(QPalette::Active, QPalette::Base)
                                      : application.color(QPalette::Active, QPalette::Button);
    QPalette palette = control->palette();
    // A disabled widget paints from the Disabled group and one in an inactive window from
    // Inactive, so the colour is set in each of them.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Base, background);
    control->setPalette(palette);
}

void SelectListItemByText(QComboBox* list, const QString& text, bool useFallback, qint16 fallbackIndex) {
    requireObject(list, "SelectListItemByText");
    // Clearing first means that a text without a match and without a usable fallback ends with
    // nothing selected, not with the old entry.
    list->setCurrentIndex(-1);
    for (int i = 0; i < list->count(); ++i) {
        if (list->itemText(i) == text) {
            list->setCurrentIndex(i);
            return;
        }
    }
    // With three entries the indexes 0 to 2 are accepted; in an empty list the upper bound is -1,
    // so no index passes.
    if (useFallback && fallbackIndex >= 0 && fallbackIndex <= list->count() - 1)
        list->setCurrentIndex(fallbackIndex);
}

void SelectListItemByText(QListWidget* list, const QString& text, bool useFallback, qint16 fallbackIndex) {
    requireObject(list, "SelectListItemByText");
    list->setCurrentRow(-1);
    // The current row and the selection are separate states of a list widget, so both are reset.
    list->clearSelection();
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->text() == text) {
            list->setCurrentRow(i);
            return;
        }
    }
    if (useFallback && fallbackIndex >= 0 && fallbackIndex <= list->count() - 1)
        list->setCurrentRow(fallbackIndex);
}

} // namespace FunctionLibrary
