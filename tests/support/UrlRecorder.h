#pragma once

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

namespace TamselTest {

// Takes the addresses the program hands to the desktop (help pages, web pages, mail), so no
// browser or other program starts during a test. The handlers are removed again on destruction.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    explicit UrlRecorder(const QStringList& schemes = {QStringLiteral("http"), QStringLiteral("https"),
                                                       QStringLiteral("mailto"), QStringLiteral("file"),
                                                       QStringLiteral("ftp")});
    ~UrlRecorder() override;

    QList<QUrl> opened;
    // The file names of the opened file addresses, in order ("10770.htm").
    QStringList fileNames() const;

public slots:
    void open(const QUrl& url);

private:
    QStringList m_schemes;
};

} // namespace TamselTest
