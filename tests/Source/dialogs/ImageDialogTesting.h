#pragma once

#include "Platform/Html/Bridge.h"
#include "Platform/Html/Document.h"
#include "Platform/Html/ElementCollection.h"
#include "Platform/Html/HtmlEditor.h"
#include "editor/frmDocument.h"
#include "support/EditorFixture.h"
#include "support/ModalWatchdog.h"

#include <QApplication>
#include <QByteArray>
#include <QTimer>
#include <functional>

namespace ImageDialogTesting {

// A GIF file's bytes whose header gives the size: one pixel of picture behind a screen of
// width x height, enough for the header readers and the browser engine.
inline QByteArray gif(quint16 width, quint16 height) {
    QByteArray bytes = QByteArray::fromHex("474946383961010001008000"
                                           "00ffffff000000"
                                           "21f90401000000002c00000000010001000002024401003b");
    bytes[6] = static_cast<char>(width & 0xFF);
    bytes[7] = static_cast<char>(width >> 8);
    bytes[8] = static_cast<char>(height & 0xFF);
    bytes[9] = static_cast<char>(height >> 8);
    return bytes;
}

// Runs the handler once a modal dialog of that class is shown (also inside another modal
// dialog), outside any call into a page, where a user's input runs too (page events wait for the
// calls to end); a dialog the handler leaves open is cancelled. Each call waits on its own timer.
template <typename Dialog> void whenShown(std::function<void(Dialog&)> handler) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, handler] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || Platform::Html::Bridge::depth() > 0)
            return;
        timer->stop();
        timer->deleteLater();
        {
            const TamselTest::ModalWatchdog::Driving driving(dialog);
            handler(*dialog);
        }
        if (dialog->isVisible())
            dialog->reject();
    });
    timer->start();
}

// The real main window with one page, "Home", open in its editor.
class ImagePageTest : public EditorTesting::EditorTest {
protected:
    static inline const QString kHome = QStringLiteral("W0001P0001");

    TamselEditor::frmDocument& openPage(const QByteArray& body) {
        addPage(QStringLiteral("W0001"), QStringLiteral("Home"), QStringLiteral("index.htm"),
                "<html><head><title>Home</title></head><body>" + body + "</body></html>");
        showProject();
        return *openByClick(kHome);
    }
    static Platform::Html::HtmlEditor& editor(TamselEditor::frmDocument& page) {
        return *page.docDHTMLEditor;
    }
    static QList<Platform::Html::ElementPtr> images(TamselEditor::frmDocument& page) {
        return editor(page).DOM()->images().toList();
    }
};

} // namespace ImageDialogTesting
