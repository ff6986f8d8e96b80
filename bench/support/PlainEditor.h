#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPlainTextEdit>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <functional>

namespace BenchSupport {

// Runs a script in the page's application world and waits for its value.
inline QVariant runScript(QWebEnginePage& page, const QString& script) {
    QVariant value;
    bool answered = false;
    QEventLoop loop;
    page.runJavaScript(script, QWebEngineScript::ApplicationWorld, [&](const QVariant& result) {
        value = result;
        answered = true;
        loop.quit();
    });
    if (!answered)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return value;
}

// Processes events until the condition holds (or the time is up); false when it never held.
inline bool waitFor(const std::function<bool()>& condition, int timeoutMs = 120000) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// The plain editing control, the yardstick of the page editor: a bare web view whose page is in
// design mode, shown at the size of an editor window.
class PlainEditor {
public:
    PlainEditor() {
        view.resize(1000, 700);
        view.show();
    }

    // Loads the page file and switches it to editing; false when it did not load.
    bool open(const QString& file) {
        bool ok = false;
        QEventLoop loop;
        const auto connection = QObject::connect(&view, &QWebEngineView::loadFinished, [&](bool done) {
            ok = done;
            loop.quit();
        });
        view.load(QUrl::fromLocalFile(file));
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        QObject::disconnect(connection);
        return ok && runScript(*view.page(), QStringLiteral("document.designMode = 'on'; true")).toBool();
    }

    // open, and then what the program's editor does when it starts editing a page: a caret at the
    // start of the body, and the page laid out, which a script that reads the body's size waits
    // for (the engine lays the page out for the caret before it answers the program's next call).
    bool openLaidOut(const QString& file) {
        return open(file) &&
               runScript(
                   *view.page(),
                   QStringLiteral(
                       "(() => { if (!document.body) return true;"
                       " const r = document.createRange(); r.selectNodeContents(document.body);"
                       " r.collapse(true); getSelection().removeAllRanges(); getSelection().addRange(r);"
                       " return document.body.getBoundingClientRect().height > -1; })()"))
                   .toBool();
    }

    // The page's HTML as the engine gives it.
    QString html() {
        QString text;
        bool answered = false;
        QEventLoop loop;
        view.page()->toHtml([&](const QString& result) {
            text = result;
            answered = true;
            loop.quit();
        });
        if (!answered)
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        return text;
    }

    // Writes the page's HTML to the file; false when it could not.
    bool save(const QString& file) {
        const QByteArray bytes = html().toUtf8();
        QFile out(file);
        return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
    }

    // The page's HTML shown in a plain text box, as a source view of the bare engine would.
    void showSource(QPlainTextEdit& box) {
        box.setPlainText(html());
        box.show();
    }

    QWebEngineView view;
};

} // namespace BenchSupport
