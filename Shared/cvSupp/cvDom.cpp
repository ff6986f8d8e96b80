#include "cvDom.h"

#include "Platform/AnsiCodec.h"
#include "Platform/ComError.h"
#include "Platform/ErrorNumbers.h"
#include "Platform/Html/Document.h"
#include "Platform/Html/Element.h"
#include "Platform/Html/PageLoader.h"
#include "Platform/Html/PageText.h"
#include "Platform/Html/PageWriter.h"
#include "Platform/SaveFile.h"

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
    // The fixed head declares no character set: the body is written in the program's code page.
    Platform::Html::PageImage body;
    try {
        const Platform::Html::ElementPtr element = pUnk->body();
        if (!element)
            return 0;
        body = Platform::Html::PageWriter::element(*element, QStringLiteral("windows-1252"));
    } catch (const Platform::ComError&) {
        return 0;
    }
    if (!body.unencodable.isEmpty())
        return 0; // a script or comment would lose characters
    const QByteArray page =
        Platform::AnsiCodec::encode(Platform::Html::PageText::withCrLf(
            QStringLiteral("<HTML>\n<HEAD>\n<META NAME=\"GENERATOR\"CONTENT=\"Corvana Tamsel 2.0.3007\">\n"
                           "<TITLE>Home Page</TITLE></HEAD>\n"))) +
        body.bytes + QByteArray("\r\n</HTML>\r\n");
    Platform::SaveFile file(bstrURL);
    if (!file.open(QIODevice::WriteOnly) || file.write(page) < 0 || !file.commit())
        return 0;
    return 5;
}

} // namespace cvSupp
