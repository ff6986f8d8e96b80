#pragma once

#include <QtGlobal>
#include <functional>

class QWidget;

namespace Platform::Ui {

// Where help topics are shown. The program registers its help window here, so that the windows of
// libraries below it and of add-ins show their topics there too.
using HelpViewer = std::function<void(qint16 contextId, QWidget* parent)>;

// Registers the viewer (an empty one removes it).
void setHelpViewer(HelpViewer viewer);

// Shows the topic of the help context id for the window parent in the registered viewer; false,
// and nothing shown, when none is registered.
bool showHelp(qint16 contextId, QWidget* parent);

} // namespace Platform::Ui
