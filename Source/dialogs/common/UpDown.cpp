/*
 * A pair of stacked arrow buttons that step a number which lives only in the buddy line edit. Each
 * click, repeated while an arrow is held down, reads the text, moves it by one, clamps it and
 * writes it back.
 */
#include "UpDown.h"

#include "FunctionLibrary/TextFunctions.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace TamselDialogs {

UpDown::UpDown(QLineEdit* buddy, int min, int max, QWidget* parent)
    : QWidget(parent), m_buddy(buddy), m_up(new QToolButton(this)), m_down(new QToolButton(this)), m_min(min),
      m_max(max) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QToolButton* button : {m_up, m_down}) {
        button->setAutoRepeat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedSize(16, 11);
        layout->addWidget(button);
    }
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    connect(m_up, &QToolButton::clicked, this, [this] { Step(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { Step(-1); });
}

// Leaves the box's text alone; a number now outside the range is pulled in at the next step.
void UpDown::setRange(int min, int max) {
    m_min = min;
    m_max = max;
}

void UpDown::Step(int delta) {
    // The fraction is dropped downwards before stepping: in a range of 0 to 10, 3.7 steps up to 4
    // and down to 2, and 10 stays 10 on an up step. std::clamp needs m_min to be no greater than
    // m_max.
    const double current = std::floor(FunctionLibrary::NumberValue(m_buddy->text()));
    const double stepped =
        std::clamp(current + delta, static_cast<double>(m_min), static_cast<double>(m_max));
    m_buddy->setText(QString::number(static_cast<int>(stepped)));
}

} // namespace TamselDialogs
