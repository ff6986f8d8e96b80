#pragma once

// The main window of the real program over a project, with the page editor as the pane that has
// the focus and that the Edit commands act on, as after a click in a page.
#include "mainwindow/PaneState.h"
#include "support/EditorFixture.h"

#include <QString>

namespace MainWindowTesting {

inline const QString kSite = QStringLiteral("W0001");
inline const QString kHome = QStringLiteral("W0001P0001");

class EditorPaneTest : public EditorTesting::EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        TamselMainWindow::PaneState::SetFocusPane(0);
        TamselMainWindow::PaneState::SetEditCommandPane(0);
    }
};

} // namespace MainWindowTesting
