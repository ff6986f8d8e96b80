#pragma once

#include <array>

class QHBoxLayout;
class QPushButton;
class QWidget;

namespace TamselProject {

// Makes the dialog's OK, Cancel and Help buttons (named "cmdOK_0", "cmdOK_1" and "cmdHelp") and
// gives them back in their right-aligned row.
QHBoxLayout* makeOkCancelHelpRow(QWidget* dialog, std::array<QPushButton*, 2>& cmdOK, QPushButton*& cmdHelp);

} // namespace TamselProject
