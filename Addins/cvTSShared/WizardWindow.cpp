/*
 * Assembles the common frame of a wizard from step panels that the caller has already built with
 * their layouts. The panel size is settled first, because the introduction and all the steps get
 * the same rectangle; everything made or taken over here ends up owned by the window.
 */
#include "WizardWindow.h"

#include "SkinForm.h"

#include <QDialog>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QVBoxLayout>
#include <algorithm>

namespace cvTSShared {

namespace {

// The panel size grown, where a step needs it, to the least size at which every step shows all
// of its controls at their smallest usable size.
QSize fittedPanelSize(QSize panelSize, std::span<QWidget* const> steps) {
    QSize size = panelSize;
    for (QWidget* step : steps) {
        if (const QLayout* layout = step->layout())
            size.setWidth(std::max(size.width(), layout->totalMinimumSize().width()));
    }
    // Heights need a second pass: word-wrapped text gets taller as it gets narrower, so the final
    // width must be known. With steps at least 400 and 500 wide and 440 requested, all heights are
    // taken at 500.
    for (QWidget* step : steps) {
        const QLayout* layout = step->layout();
        if (!layout)
            continue;
        const int height = layout->hasHeightForWidth() ? layout->totalMinimumHeightForWidth(size.width())
                                                       : layout->totalMinimumSize().height();
        size.setHeight(std::max(size.height(), height));
    }
    return size;
}

} // namespace

WizardWindow SetUpWizardWindow(QDialog& window, const QString& caption, const QString& resources,
                               const QString& introduction, std::span<QWidget* const> steps,
                               QSize requestedSize) {
    const QSize panelSize = fittedPanelSize(requestedSize, steps);
    window.setObjectName(QStringLiteral("frmMain"));
    window.setWindowTitle(caption);
    window.setWindowIcon(QIcon(resources + QStringLiteral("/icon.ico")));
    WizardWindow parts;
    parts.skin = new SkinForm(&window);
    parts.skin->LoadSkin(resources + QStringLiteral("/skin"));
    parts.panels = new QWidget(&window);
    parts.panels->setFixedSize(panelSize);
    parts.face =
        new QLabel(QStringLiteral("<h3>") + caption + QStringLiteral("</h3>") + introduction, parts.panels);
    parts.face->setAlignment(Qt::AlignCenter);
    parts.face->setWordWrap(true);
    const QRect box(QPoint(0, 0), panelSize);
    parts.face->setGeometry(box.adjusted(20, 20, -20, -20));
    for (QWidget* step : steps) {
        step->setParent(parts.panels);
        // The panels box has no layout, so the steps overlap here and the caller shows one at a
        // time.
        step->setGeometry(box);
        step->setAutoFillBackground(true);
        step->hide();
    }
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(parts.skin);
    layout->addWidget(parts.panels);
    // The dialog follows the layout's size hint and can't be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    return parts;
}

} // namespace cvTSShared
