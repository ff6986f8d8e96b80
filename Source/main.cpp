#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tamsel"));
    QApplication::setApplicationDisplayName(QStringLiteral("Corvana Tamsel"));

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Corvana Tamsel"));
    window.resize(1024, 720);
    window.show();
    return app.exec();
}
