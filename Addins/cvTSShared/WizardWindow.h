#pragma once

#include <QSize>
#include <QString>
#include <span>

class QDialog;
class QLabel;
class QWidget;

namespace cvTSShared {

class SkinForm;

// The parts of an add-in's wizard window: the skinned face above a box of fixed size in which the
// face's own text and the panels of the steps lie one over the other.
struct WizardWindow {
    SkinForm* skin = nullptr;
    QWidget* panels = nullptr;
    QLabel* face = nullptr;
};

// Sets the window up: named "frmMain", with the caption and the icon "<resources>/icon.ico"; the
// skin read from "<resources>/skin" above a box of the panel size, in which the caption as a
// heading and the introduction stand centred 20 pixels inside the box's edges, and each step's
// panel lies over them at the box's size, filled and hidden until its step comes. The box is
// made larger than the panel size where a step's controls need more room. The window keeps the
// size of what it holds.
WizardWindow SetUpWizardWindow(QDialog& window, const QString& caption, const QString& resources,
                               const QString& introduction, std::span<QWidget* const> steps, QSize panelSize);

} // namespace cvTSShared
