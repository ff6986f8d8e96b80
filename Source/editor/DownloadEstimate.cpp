#include "DownloadEstimate.h"

#include "FunctionLibrary/FormatFunctions.h"
#include "Platform/Html/Document.h"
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
};

Outline& lastOutline() {
    static Outline outline;
    return outline;
}

const Outline& outlineOf(const Platform::Html::Document& document) {
    Outline& kept = lastOutline();
    const QString stamp = document.outlineStamp();
    if (!stamp.isEmpty() && stamp == kept.stamp)
        return kept;
    // In one answer, each source once (a large page names the same picture in every row).
    const Platform::Html::PageMedia media = document.pageMedia();
    Outline read;
    read.frames = media.frames > 0;
    if (!read.frames) {
        read.background = media.body;
        read.images = media.sources;
    }
    read.stamp = stamp;
    kept = std::move(read);
    return kept;
}

// The bytes of the local files the body's background and the images name.
qint64 filesBytes(const QString& baseUrl, const QString& background, const QStringList& images) {
    LocalFiles files(baseUrl);
    files.add(background);
    for (const QString& source : images)
        files.add(source);
    return files.bytes();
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

qint64 GetPageSize(const QString& pageKey, const Platform::Html::PageMedia* media) {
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
    if (media)
        return PageSizeOf(*editor, size, *media);
    const Outline& outline = outlineOf(*document);
    if (outline.frames)
        return size;
    return size + filesBytes(editor->BaseURL(), outline.background, outline.images);
}

qint64 PageSizeOf(HtmlEditor& editor, qint64 htmlLength, const Platform::Html::PageMedia& media) {
    return media.frames > 0 ? htmlLength
                            : htmlLength + filesBytes(editor.BaseURL(), media.body, media.sources);
}

QString DownloadTimeText(qint64 seconds, const QString& speedName, qint64 size) {
    const QString time = seconds == 0   ? QStringLiteral("<1 second")
                         : seconds == 1 ? QStringLiteral("1 second")
                                        : QString::number(seconds) + QStringLiteral(" seconds");
    return time + QStringLiteral(" over ") + speedName + QStringLiteral(" (") +
           FunctionLibrary::FormatByteSize(static_cast<float>(size)) + QStringLiteral(")");
}

} // namespace TamselEditor
