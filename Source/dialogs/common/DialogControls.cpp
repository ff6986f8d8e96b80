#include "DialogControls.h"

#include "DialogLists.h"
#include "UpDown.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <algorithm>
#include <iterator>

namespace TamselDialogs {

void MakeNumberBox(QLineEdit* box, int maxLength) {
    box->setMaxLength(maxLength);
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), box));
}

void MakeIdentifierBox(QLineEdit* box) {
    QObject::connect(box, &QLineEdit::textEdited, box, [box] {
        QString kept;
        for (const QChar c : box->text())
            if ((c.isLetterOrNumber() && c.unicode() < 128) || c == QLatin1Char('-') || c == QLatin1Char('_'))
                kept += c;
        if (kept == box->text())
            return;
        const int cursor = box->cursorPosition() - static_cast<int>(box->text().size() - kept.size());
        box->setText(kept);
        box->setCursorPosition(std::max(0, cursor));
    });
}

bool SelectEntryByText(QComboBox* list, const QString& text) {
    if (text.isEmpty())
        return false;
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
    QWidget* frame = grid->parentWidget();
    auto* box = new QLineEdit(frame);
    box->setMaxLength(3);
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
    const int rows = static_cast<int>(std::min(boxes.size(), std::size(labels)));
    for (int i = 0; i < rows; ++i)
        boxes[i] = AddNumberRow(grid, i, labels[i], 100, upDowns[i]);
    alignment = AddAlignmentRow(grid, rows);
    return frame;
}

} // namespace TamselDialogs
