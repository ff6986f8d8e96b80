// The smallest program that shows one empty web view: the yardstick beside which the start-up
// and shutdown of Tamsel are measured. It prints "shown" once the empty page has loaded and
// quits when a line arrives on its standard input.
#include <QApplication>
#include <QSocketNotifier>
#include <QTextStream>
#include <QWebEngineView>
#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWebEngineView view;
    QObject::connect(&view, &QWebEngineView::loadFinished, [] {
        std::fputs("shown\n", stdout);
        std::fflush(stdout);
    });
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        input.setEnabled(false);
        view.close();
        app.quit();
    });
    view.resize(800, 600);
    view.load(QUrl(QStringLiteral("about:blank")));
    view.show();
    return app.exec();
}
