#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

namespace TamselCore {

// Hands files and addresses to the desktop's opener ("xdg-open") and waits for its verdict: the
// opener may be missing, or end with a failure (no web browser or mail program is installed).
// Installed, it opens what OpenDocument opens, and the http, https and mailto addresses the
// program gives to QDesktopServices, telling the user when one could not be opened.
class DesktopUrlOpener : public QObject {
    Q_OBJECT
public:
    explicit DesktopUrlOpener(const QString& program = QStringLiteral("xdg-open"), QObject* parent = nullptr);
    ~DesktopUrlOpener() override;

    // Takes the documents of OpenDocument and the addresses of QDesktopServices from now on,
    // until it is destroyed.
    void install();

    // OpenDocument's result for the file or address: greater than 32 when the opener took it, else
    // 31. The opener runs apart from the program (a browser it started outlives the program);
    // its verdict is given once, within the wait of RunOpener.
    qint32 openDocument(const QUrl& url) const;

public slots:
    // Opens the address and tells the user when it could not be opened.
    void open(const QUrl& url);

private:
    QString m_program;
    bool m_installed = false;
};

} // namespace TamselCore
