#pragma once

#include <QtGlobal>

namespace TamselMainWindow {

// Program-wide pane state of the main window. The focus pane is the pane the user worked in
// last, the edit command pane the one an Edit command acts on (0 except while a context-menu
// Edit command runs). Both are bytes: 0 page editor, 1 project explorer, 2 page explorer,
// 3 task list.
namespace PaneState {

enum Pane : quint8 { Editor = 0, ProjectExplorer = 1, PageExplorer = 2, TaskList = 3 };

quint8 GetFocusPane();
// A value outside 0 to 255 raises Platform::ComError 6 (overflow) and stores nothing.
void SetFocusPane(qint32 pane);
quint8 GetEditCommandPane();
void SetEditCommandPane(qint32 pane);

// True while the tool states are being recomputed; combo-box changes then issue no command.
bool IsUIUpdating();

// Holds the UI update flag for as long as it lives.
class UIUpdate {
public:
    UIUpdate();
    ~UIUpdate();
    UIUpdate(const UIUpdate&) = delete;
    UIUpdate& operator=(const UIUpdate&) = delete;

private:
    bool m_previous;
};

} // namespace PaneState

} // namespace TamselMainWindow
