/*
 * Registers itself as the desktop's handler for each given scheme and keeps the addresses in the
 * order they arrive. Qt calls open() by its name, so renaming the slot breaks the link without a
 * compile error.
 */
#include "UrlRecorder.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace TamselTest {

UrlRecorder::UrlRecorder(const QStringList& schemes) : m_schemes(schemes) {
    for (const QString& scheme : m_schemes)
        QDesktopServices::setUrlHandler(scheme, this, "open");
}

UrlRecorder::~UrlRecorder() {
    for (const QString& scheme : m_schemes)
        QDesktopServices::unsetUrlHandler(scheme);
}

QStringList UrlRecorder::fileNames() const {
    QStringList names;
    for (const QUrl& url : opened)
        if (url.isLocalFile())
            names << QFileInfo(url.toLocalFile()).fileName();
    return names;
}

void UrlRecorder::open(const QUrl& url) {
    opened << url;
}

} // namespace TamselTest
