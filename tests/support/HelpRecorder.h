#pragma once

#include "core/Help.h"
#include "core/HelpWindow.h"
#include "core/Settings.h"

#include <QFileInfo>
#include <QStringList>

namespace TamselTest {

// The pages the program's help window is asked for while the recorder lives, by file name
// ("10770.htm"); the window is made at once over the folder of the settings' help file, and
// deleted again at the end. For programs that link the application core.
class HelpRecorder {
public:
    HelpRecorder() {
        TamselCore::HelpWindow& window =
            TamselCore::ProgramHelpWindowOf(TamselCore::Settings::instance().HelpFile);
        QObject::connect(&window, &TamselCore::HelpWindow::pageShown, &window,
                         [this](const QString& page) { m_pages << QFileInfo(page).fileName(); });
    }
    ~HelpRecorder() { TamselCore::DeleteProgramHelpWindow(); }
    HelpRecorder(const HelpRecorder&) = delete;
    HelpRecorder& operator=(const HelpRecorder&) = delete;

    QStringList fileNames() const { return m_pages; }
    // Whether the help window is shown, in front.
    static bool shown() {
        const TamselCore::HelpWindow* window = TamselCore::ProgramHelpWindow();
        return window && window->isVisible();
    }

private:
    QStringList m_pages;
};

} // namespace TamselTest
