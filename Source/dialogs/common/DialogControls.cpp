/*
 * Builds the labelled rows and frames that element dialogs share, limits what their boxes accept,
 * and checks the number boxes before a dialog closes. Each number box is tied to an UpDown, which
 * holds its range and leads back to the box through buddy(). CheckNumberBoxes finds those controls
 * by searching the dialog's children, so a row made by AddNumberRow is checked without being
 * registered anywhere.
 */
#include "DialogControls.h"

#include "DialogLists.h"
#include "UpDown.h"

#include "FunctionLibrary/TextFunctions.h"
#include "Platform/Ui/ModalDialogs.h"
#include "core/FieldChecks.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QStackedWidget>
#include <QTabWidget>
#include <algorithm>
#include <iterator>

namespace TamselDialogs {

void MakeNumberBox(QLineEdit* box, int maxLength) {
    box->setMaxLength(maxLength);
    // The range is compared directly because QChar::isDigit also accepts digits of other scripts.
    TamselCore::RefuseTypedCharacters(
        box, [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); },
        QStringLiteral("this field takes a whole number, typed with the digits 0 to 9."));
}

namespace {

// Whether the box is part of what the dialog shows: pages of a tab or a stack that are not in
// front count, boxes hidden or disabled for the dialog's present use do not.
bool inUse(QWidget* box, QWidget* dialog) {
    // isEnabledTo looks at the box and its parents below the dialog, so a dialog that is itself
    // disabled does not make its boxes count as unused.
    if (!box->isEnabledTo(dialog))
        return false;
    // A stacked widget hides each page that is not in front, so a hidden widget directly inside
    // one is passed over. Anything else hidden on the way up takes the box out of use.
    for (QWidget* w = box; w && w != dialog; w = w->parentWidget())
        if (w->isHidden() && !qobject_cast<QStackedWidget*>(w->parentWidget()))
            return false;
    return true;
}

// Brings the pages that hold the box to the front.
void bringIntoView(QWidget* box, QWidget* dialog) {
    // The walk continues up to the dialog, so with nested tabs or stacks every level is switched
    // to the page holding the box.
    for (QWidget* w = box; w && w != dialog; w = w->parentWidget()) {
        auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget());
        if (!stack)
            continue;
        // A QTabWidget keeps its pages in an inner QStackedWidget. Switching through the tab
        // widget keeps the tab bar in step with the page.
        if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
            tabs->setCurrentWidget(w);
        else
            stack->setCurrentWidget(w);
    }
}

QString fieldNameOf(const UpDown* upDown, QWidget* dialog) {
    if (!upDown->FieldName().isEmpty())
        return upDown->FieldName();
    QString name;
    // A label belongs to the up-down when both have the same box as buddy; if several do, the last
    // one found gives the name.
    for (const QLabel* label : dialog->findChildren<QLabel*>())
        if (label->buddy() == upDown->buddy())
            name = FunctionLibrary::StripPunctuation(label->text()).trimmed();
    // The quotes in the joined text fit those that NumberBoxRangeText puts around the name: Width
    // in a frame titled Size reads "The field 'Width' in 'Size' takes ...".
    if (const auto* frame = qobject_cast<QGroupBox*>(upDown->buddy()->parentWidget());
        frame && !frame->title().isEmpty())
        name = name.isEmpty() ? frame->title() : name + QStringLiteral("' in '") + frame->title();
    return name;
}

} // namespace

bool NumberBoxInRange(const UpDown* upDown) {
    const QString text = upDown->buddy()->text().trimmed();
    bool number = false;
    const int value = text.toInt(&number);
    // toInt fails on empty or overflowing text, and testing that first keeps front() from being
    // called on an empty string. The digit test refuses a sign that toInt accepts: "+5" converts
    // to 5 but is rejected, while "007" passes as 7.
    return number && value >= upDown->Min() && value <= upDown->Max() && text.front().isDigit();
}

QString NumberBoxRangeText(const UpDown* upDown, QWidget* dialog) {
    return QStringLiteral("The field '%1' takes a whole number from %2 to %3.")
        .arg(fieldNameOf(upDown, dialog))
        .arg(upDown->Min())
        .arg(upDown->Max());
}

bool CheckNumberBoxes(QWidget* dialog, bool emptyAllowed) {
    for (UpDown* upDown : dialog->findChildren<UpDown*>()) {
        QLineEdit* box = upDown->buddy();
        if (!inUse(box, dialog))
            continue;
        const QString text = box->text().trimmed();
        // A Required up-down overrides emptyAllowed: its empty box goes on to the range check and
        // fails there.
        if (text.isEmpty() && emptyAllowed && !upDown->Required())
            continue;
        if (NumberBoxInRange(upDown))
            continue;
        // The page is switched before the message so the user sees the field it names. Focus is
        // set after the message has closed, since the message box takes the focus while it is
        // open.
        bringIntoView(box, dialog);
        Platform::Ui::msgBox(NumberBoxRangeText(upDown, dialog),
                             Platform::Ui::vbExclamation | Platform::Ui::vbOKOnly, dialog->windowTitle(),
                             dialog);
        box->setFocus();
        box->selectAll();
        return false;
    }
    return true;
}

void MakeReadOnlyBox(QLineEdit* box) {
    box->setReadOnly(true);
    // This is a copy, so the changes take effect only through setPalette. Each colour group is set
    // separately because each has its own button colour.
    QPalette colours = box->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        colours.setColor(group, QPalette::Base, colours.color(group, QPalette::Button));
    box->setPalette(colours);
}

void MakeIdentifierBox(QLineEdit* box) {
    TamselCore::RefuseTypedCharacters(
        box,
        [](QChar c) {
            // isLetterOrNumber also accepts accented and non-Latin letters; the limit of 128
            // leaves only the ASCII ones.
            return (c.isLetterOrNumber() && c.unicode() < 128) || c == QLatin1Char('-') ||
                   c == QLatin1Char('_');
        },
        QStringLiteral("this name holds only letters A to Z, digits, \"-\" and \"_\"."));
}

bool SelectEntryByText(QComboBox* list, const QString& text) {
    if (text.isEmpty())
        return false;
    // MatchFixedString compares whole texts and ignores case unless MatchCaseSensitive is added.
    const int index = list->findText(text, Qt::MatchFixedString);
    if (index < 0)
        return false;
    list->setCurrentIndex(index);
    return true;
}

QLabel* MakeBuddyLabel(const char* text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setBuddy(buddy);
    return label;
}

QLineEdit* AddNumberRow(QGridLayout* grid, int row, const char* label, int maximum, UpDown*& upDown,
                        const QString& unit) {
    // The grid must already be installed on its frame, because the new controls take that widget
    // as their parent.
    QWidget* frame = grid->parentWidget();
    auto* box = new QLineEdit(frame);
    // Three characters are enough for any maximum up to 999; a larger one could not be typed.
    MakeNumberBox(box, 3);
    upDown = new UpDown(box, 0, maximum, frame);
    grid->addWidget(MakeBuddyLabel(label, box, frame), row, 0);
    grid->addWidget(box, row, 1);
    grid->addWidget(upDown, row, 2);
    if (!unit.isEmpty())
        grid->addWidget(new QLabel(unit, frame), row, 3);
    return box;
}

QComboBox* AddAlignmentRow(QGridLayout* grid, int row) {
    QWidget* frame = grid->parentWidget();
    auto* list = new QComboBox(frame);
    // The four indexes are exactly those GetHorizontalAlignName accepts; a fifth would raise an
    // error.
    for (qint16 i = 0; i < 4; ++i)
        list->addItem(GetHorizontalAlignName(i));
    grid->addWidget(MakeBuddyLabel("&Alignment:", list, frame), row, 0);
    grid->addWidget(list, row, 1, 1, 2);
    return list;
}

QGroupBox* MakeSizeFrame(QWidget* parent, std::span<QLineEdit*, 2> boxes, std::span<UpDown*, 2> upDowns) {
    auto* frame = new QGroupBox(QStringLiteral("Size"), parent);
    auto* grid = new QGridLayout(frame);
    const char* const labels[] = {"&Width:", "&Height:"};
    for (int i = 0; i < 2; ++i)
        boxes[i] = AddNumberRow(grid, i, labels[i], 999, upDowns[i], QStringLiteral("pixels"));
    return frame;
}

QGroupBox* MakeLayoutFrame(QWidget* parent, std::span<QLineEdit*> boxes, std::span<UpDown*> upDowns,
                           QComboBox*& alignment) {
    auto* frame = new QGroupBox(QStringLiteral("Layout"), parent);
    auto* grid = new QGridLayout(frame);
    const char* const labels[] = {"H&orizontal Spacing:", "&Vertical Spacing:", "&Border Thickness:"};
    // The number of boxes decides the rows, three at most. Two boxes fill rows 0 and 1 and put the
    // alignment in row 2; a third adds the border row and moves the alignment to row 3. upDowns
    // needs at least as many places as there are rows.
    const int rows = static_cast<int>(std::min(boxes.size(), std::size(labels)));
    for (int i = 0; i < rows; ++i)
        boxes[i] = AddNumberRow(grid, i, labels[i], 100, upDowns[i]);
    alignment = AddAlignmentRow(grid, rows);
    return frame;
}

} // namespace TamselDialogs
