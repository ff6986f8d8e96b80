#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

namespace TamselCore {

// Hands web and mail addresses to the desktop's opener ("xdg-open") and tells the user when one
// could not be opened: the opener is missing, or it ends with a failure (no web browser or mail
// program is installed). Installed, it takes the http, https and mailto addresses that the program
// gives to QDesktopServices.
class DesktopUrlOpener : public QObject {
    Q_OBJECT
public:
    explicit DesktopUrlOpener(const QString& program = QStringLiteral("xdg-open"), QObject* parent = nullptr);
    ~DesktopUrlOpener() override;

    // Takes the addresses of QDesktopServices from now on, until it is destroyed.
    void install();

public slots:
    // Starts the opener for the address; a failure is reported when the opener has ended.
    void open(const QUrl& url);

private:
    void reportFailure(const QUrl& url);

    QString m_program;
    bool m_installed = false;
};

} // namespace TamselCore
