#include "cvDom.h"

#include "Platform/ComError.h"
#include "Platform/ErrorNumbers.h"
#include "Platform/Html/Document.h"
#include "Platform/Html/Element.h"
#include "Platform/Html/PageLoader.h"
#include "Platform/Html/PageWriter.h"

#include <QFileInfo>
#include <QUrl>

namespace cvSupp {

namespace {

const QString source = QStringLiteral("CvSupp.cvDom");

// An address to be loaded as such ("ht", "ft", "fi"), or a local path.
bool isAddress(const QString& url) {
    const QString kind = url.left(2);
    return kind == QLatin1String("ht") || kind == QLatin1String("ft") || kind == QLatin1String("fi");
}

} // namespace

Platform::Html::DocumentPtr cvDom::GetDOM(const QString& bstrURL) {
    QUrl url;
    if (isAddress(bstrURL)) {
        url = QUrl(bstrURL);
    } else {
        const QFileInfo file(bstrURL);
        if (bstrURL.isEmpty() || !file.isFile())
            return nullptr;
        url = QUrl::fromLocalFile(file.absoluteFilePath());
    }
    try {
        return Platform::Html::PageLoader::load(url, m_timeoutMs);
    } catch (const Platform::ComError&) {
        // The document did not complete (a time-out, a failed load).
        throw Platform::ComError(Platform::ErrorNumbers::E_POINTER, source, QStringLiteral("CcvDom.GetDOM"));
    }
}

qint32 cvDom::CreateHTML(const QString& bstrURL, const Platform::Html::DocumentPtr& pUnk) {
    if (!pUnk || isAddress(bstrURL) || bstrURL.isEmpty())
        return 0;
    try {
        // Nothing is written over a file while there is no body to write.
        if (!pUnk->body())
            return 0;
        Platform::Html::PageWriter::save(*pUnk, bstrURL);
    } catch (const Platform::ComError&) {
        return 0;
    }
    return 5;
}

} // namespace cvSupp
