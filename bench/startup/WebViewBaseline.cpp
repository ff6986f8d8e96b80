// The smallest program that shows a page in one web view: the yardstick beside which the start-up,
// the shutdown and the opening of a page of Tamsel are measured. It shows the page file named on
// its command line (an empty page without one), prints "shown" once the page has loaded ("failed"
// when it could not be loaded) and quits
// when a line arrives on its standard input.
#include <QApplication>
#include <QSocketNotifier>
#include <QUrl>
#include <QWebEngineView>
#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWebEngineView view;
    QObject::connect(&view, &QWebEngineView::loadFinished, [](bool ok) {
        std::fputs(ok ? "shown\n" : "failed\n", stdout);
        std::fflush(stdout);
    });
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        input.setEnabled(false);
        view.close();
        app.quit();
    });
    view.resize(800, 600);
    const QStringList arguments = QApplication::arguments();
    view.load(arguments.size() > 1 ? QUrl::fromLocalFile(arguments.at(1))
                                   : QUrl(QStringLiteral("about:blank")));
    view.show();
    return app.exec();
}
