#include "DownloadEstimate.h"

#include "FunctionLibrary/FormatFunctions.h"
#include "Platform/Html/Document.h"
#include "Platform/Html/Element.h"
#include "Platform/Html/ElementCollection.h"
#include "Platform/Html/HtmlEditor.h"
#include "project/DocumentWindow.h"
#include "project/ProgramObjects.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QUrl>
#include <array>
#include <cmath>

namespace TamselEditor {

using Platform::Html::HtmlEditor;
using TamselProject::ProgramObjects;

namespace {

// Bits per second of the connection speeds 1 to 12.
constexpr std::array<qint64, 12> kRates{14400,  28800,  33600,  56000,   56000,   112000,
                                        256000, 300000, 512000, 1544000, 4500000, 10000000};

// The local files a page names, each counted once, and their bytes.
class LocalFiles {
public:
    explicit LocalFiles(const QString& baseUrl) : m_base(baseUrl) {}

    // Adds the file an address of the page names, when it is a local file not counted yet.
    // Addresses resolve against the page's own address as the engine resolves them ("\" is read
    // as "/").
    void add(const QString& address) {
        const QString written = address.trimmed();
        if (written.isEmpty())
            return;
        QString text = written;
        text.replace(QLatin1Char('\\'), QLatin1Char('/'));
        const QUrl url = m_base.resolved(QUrl(text));
        if (!url.isLocalFile())
            return;
        const QString path = QDir::cleanPath(url.toLocalFile());
        const QString key = path.toCaseFolded();
        if (m_counted.contains(key))
            return;
        m_counted.insert(key);
        const QFileInfo file(path);
        if (file.isFile())
            m_bytes += file.size();
    }

    qint64 bytes() const { return m_bytes; }

private:
    QUrl m_base;
    QSet<QString> m_counted;
    qint64 m_bytes = 0;
};

// What the estimate takes from a document besides its HTML, which changes only with the
// document's outline (its elements and their attributes): whether it has frames, the body's
// background and the sources of its images. Kept for the document last measured, so that text
// typed into a large page does not have every image's source read again.
struct Outline {
    QString stamp;
    bool frames = false;
    QString background;
    QStringList images;
    bool imagesRead = false;
};

Outline& lastOutline() {
    static Outline outline;
    return outline;
}

// The images' sources are read only when wanted.
const Outline& outlineOf(const Platform::Html::Document& document, bool wantImages) {
    Outline& kept = lastOutline();
    const QString stamp = document.outlineStamp();
    if (!stamp.isEmpty() && stamp == kept.stamp && (kept.imagesRead || !wantImages))
        return kept;
    Outline read;
    read.frames = document.frames().length() > 0;
    if (!read.frames) {
        if (const Platform::Html::ElementPtr body = document.body())
            read.background = body->getAttribute(QStringLiteral("background")).value_or(QString());
        if (wantImages)
            for (const QVariant& source : document.images().propertyOfEach(QStringLiteral("src")))
                read.images.append(source.toString());
    }
    read.imagesRead = wantImages;
    read.stamp = stamp;
    kept = std::move(read);
    return kept;
}

} // namespace

std::optional<qint64> GetDownloadSeconds(qint64 size, qint32 speed) {
    if (speed < 1 || speed > static_cast<qint32>(kRates.size()))
        return std::nullopt;
    const double rate = static_cast<double>(kRates[static_cast<size_t>(speed - 1)]);
    // One division, so that an exact half stays exact and goes to the even neighbour.
    const double seconds = static_cast<double>(size) * 60.0 / (rate * 8.0);
    return static_cast<qint64>(std::nearbyint(seconds));
}

qint64 GetPageSize(const QString& pageKey, const QStringList* imageSources) {
    if (pageKey.isEmpty())
        return 0;
    TamselProject::DocumentWindow* window = ProgramObjects::instance().Documents().Item(pageKey);
    HtmlEditor* editor = window ? window->DHTMLEditor() : nullptr;
    if (!editor)
        return 0;
    editor->waitWhileBusy();
    const qint64 size = editor->DocumentLength();
    const Platform::Html::DocumentPtr document = editor->DOM();
    if (!document)
        return size;
    const Outline& outline = outlineOf(*document, imageSources == nullptr);
    if (outline.frames)
        return size;

    LocalFiles files(editor->BaseURL());
    files.add(outline.background);
    for (const QString& source : imageSources ? *imageSources : outline.images)
        files.add(source);
    return size + files.bytes();
}

QString DownloadTimeText(qint64 seconds, const QString& speedName, qint64 size) {
    const QString time = seconds == 0   ? QStringLiteral("<1 second")
                         : seconds == 1 ? QStringLiteral("1 second")
                                        : QString::number(seconds) + QStringLiteral(" seconds");
    return time + QStringLiteral(" over ") + speedName + QStringLiteral(" (") +
           FunctionLibrary::FormatByteSize(static_cast<float>(size)) + QStringLiteral(")");
}

} // namespace TamselEditor
