#pragma once

#include "mainwindow/frmMDIMain.h"
#include "startup/AppServices.h"
#include "support/ActiveWindow.h"
#include "support/EditorFixture.h"
#include "support/ModalWatchdog.h"

#include <QApplication>
#include <QList>
#include <QObject>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

namespace TamselEditor {
class frmDocument;
}

namespace ElementDialogTesting {

// The program's application core, with the help recorded instead of opened.
class HelpRecorder : public TamselStartup::AppApplicationServices {
public:
    void ShowHelp(qint16 contextId) override { help << contextId; }
    QList<qint16> help;
};

// The program's editing dialogs, with the comments recorded instead of inserted.
class CommentRecorder : public TamselStartup::AppEditingDialogs {
public:
    qint32 InsertComment(const QString& text) override {
        comments << text;
        return 0;
    }
    QStringList comments;
};

// What the program's services recorded.
struct HelpRecording {
    QList<qint16>& help;
    QStringList& comments;
};

// The real main window and a project whose page "Home" (key W0001P0001, index.htm) the test
// writes and opens in its editor.
class ElementDialogTest : public EditorTesting::EditorTest {
protected:
    static inline const QString kHome = QStringLiteral("W0001P0001");

    std::unique_ptr<TamselStartup::AppServices> makeServices() override;
    // The parts of the program's services that record; a test may add its own.
    static TamselStartup::AppServices::Parts recordingParts();
    HelpRecording recording() const {
        return {static_cast<HelpRecorder&>(services->application()).help,
                static_cast<CommentRecorder&>(services->dialogs()).comments};
    }

    // Writes the home page with the HTML, opens it with a real click and waits until it has loaded.
    TamselEditor::frmDocument& openHome(const QByteArray& html);
    // Selects the first occurrence of the text in the page's editor.
    void selectText(TamselEditor::frmDocument& page, const QString& text);
};

// Hands the first visible modal dialog of type Dialog, once it is the active window, to act;
// a dialog still open after act has run is left to the code under test. Lives as long as the
// object.
template <typename Dialog> class WhenShown {
public:
    explicit WhenShown(std::function<void(Dialog&)> act) : m_act(std::move(act)) {
        QObject::connect(&m_poll, &QTimer::timeout, &m_poll, [this] { poll(); });
        m_poll.start(10);
    }
    bool acted() const { return m_acted; }

private:
    void poll() {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (m_acted || !dialog || !dialog->isVisible())
            return;
        m_acted = true;
        m_poll.stop();
        const TamselTest::ModalWatchdog::Driving driving(dialog);
        dialog->activateWindow();
        if (!TamselTest::makeActiveWindow(dialog))
            ADD_FAILURE() << "the dialog never became the active window";
        m_act(*dialog);
    }
    std::function<void(Dialog&)> m_act;
    QTimer m_poll;
    bool m_acted = false;
};

} // namespace ElementDialogTesting
