#include "SiteFiles.h"

#include "Attachment.h"
#include "Attachments.h"
#include "Page.h"
#include "PageNameMemory.h"
#include "Pages.h"
#include "Platform/AnsiCodec.h"
#include "Project.h"
#include "Section.h"
#include "Sections.h"
#include "WebSite.h"
#include "WebSites.h"
#include "cvSupp/TagScanner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QUrl>

namespace cvProj {

namespace {

// Attributes whose value names one file.
const QStringList kFileAttributes = {
    QStringLiteral("src"),      QStringLiteral("href"),   QStringLiteral("background"),
    QStringLiteral("lowsrc"),   QStringLiteral("dynsrc"), QStringLiteral("data"),
    QStringLiteral("code"),     QStringLiteral("poster"), QStringLiteral("movie"),
    QStringLiteral("filename"),
};

// The page's text, decoded into the buffer given (whose memory serves page after page).
void decodeInto(QByteArrayView html, QString& text) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    text.resize(utf8.requiredSpace(html.size()));
    const QChar* end = utf8.appendToBuffer(text.data(), html);
    text.truncate(end - text.constData());
    if (utf8.hasError())
        text = Platform::AnsiCodec::decode(html.toByteArray());
}

// The "url(...)" and "@import '...'" names of style text.
QStringList styleReferences(QStringView style) {
    static const QRegularExpression url(
        QStringLiteral(
            "url\\(\\s*(?:\"([^\"]*)\"|'([^']*)'|([^)\\s]*))\\s*\\)|@import\\s+(?:\"([^\"]*)\"|'([^']*)')"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList found;
    for (auto it = url.globalMatch(style); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        for (int group = 1; group <= 5; ++group)
            if (match.capturedLength(group) > 0)
                found << match.captured(group);
    }
    return found;
}

// The names a page's text gives to files, in the order they come.
QStringList namesIn(QStringView text) {
    QStringList names;
    // Where the text of a style block starts, once its start tag was read; it ends at the next tag.
    qsizetype styleText = -1;
    cvSupp::TagScanner::Visit(text, [&](const cvSupp::ScannedTag& tag) {
        if (styleText >= 0) {
            names << styleReferences(text.mid(styleText, tag.start - styleText));
            styleText = -1;
        }
        if (tag.closing)
            return true;
        for (const cvSupp::ScannedAttribute& attribute : tag.attributes) {
            const QString name = attribute.name.toLower();
            if (kFileAttributes.contains(name))
                names << attribute.value;
            else if (name == QLatin1String("archive"))
                names << attribute.value.split(QRegularExpression(QStringLiteral("[\\s,]+")),
                                               Qt::SkipEmptyParts);
            else if (name == QLatin1String("style"))
                names << styleReferences(attribute.value);
        }
        // A parameter of a plug-in or applet may name its file.
        if (tag.name == QLatin1String("param"))
            if (const cvSupp::ScannedAttribute* value = tag.attribute(u"value"))
                names << value->value;
        if (tag.name == QLatin1String("style"))
            styleText = tag.end;
        return true;
    });
    return names;
}

bool hasScheme(const QString& name) {
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    // "c:\..." is a drive letter, which no page on this computer can mean.
    return scheme.match(name).hasMatch();
}

// Which paths name files inside the root, links resolved (as Platform::isInside has it), each
// looked at once: a site's pages name the same pictures again and again.
class Confinement {
public:
    explicit Confinement(const QString& root)
        : m_root(root), m_canonicalRoot(QFileInfo(QDir::cleanPath(root)).canonicalFilePath()) {}

    QString root() const { return m_root; }
    QString canonicalRoot() const { return m_canonicalRoot; }

    // The path without links of the file the path names, when it is a file inside the root
    // (links resolved); none otherwise.
    std::optional<QString> canonicalFile(const QString& path) {
        const auto known = m_known.constFind(path);
        if (known != m_known.constEnd())
            return *known;
        std::optional<QString> file;
        const QFileInfo info(path);
        // The file's path without links, against the root's: one resolution per file.
        if (!m_canonicalRoot.isEmpty() && info.isFile())
            if (const QString canonical = info.canonicalFilePath();
                canonical.startsWith(m_canonicalRoot + QLatin1Char('/')))
                file = canonical;
        m_known.insert(path, file);
        return file;
    }

private:
    QString m_root;
    QString m_canonicalRoot;
    QHash<QString, std::optional<QString>> m_known;
};

// The local file a name means, when it is one inside the root.
std::optional<QString> fileFor(const QString& given, const QString& pageFolder, Confinement& confinement) {
    QString name = given.trimmed();
    if (name.isEmpty() || name.startsWith(QLatin1Char('#')))
        return std::nullopt;
    QStringList candidates;
    if (hasScheme(name)) {
        if (!name.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
            return std::nullopt;
        candidates << QUrl(name).toLocalFile();
    } else {
        const qsizetype end = name.indexOf(QRegularExpression(QStringLiteral("[?#]")));
        if (end >= 0)
            name.truncate(end);
        name.replace(QLatin1Char('\\'), QLatin1Char('/'));
        const QString decoded = QUrl::fromPercentEncoding(name.toUtf8());
        for (const QString& form : {decoded, name}) {
            if (form.startsWith(QLatin1Char('/'))) {
                // A path of this computer, or one from the site's top folder.
                candidates << form << confinement.root() + form;
            } else {
                candidates << pageFolder + QLatin1Char('/') + form;
            }
        }
    }
    for (const QString& candidate : candidates) {
        const QString path = QDir::cleanPath(candidate);
        if (!candidate.isEmpty() && confinement.canonicalFile(path))
            return path;
    }
    return std::nullopt;
}

// The files the names mean, each once, in the order the names come.
QStringList referencedFiles(const QStringList& names, const QString& pageFolder, Confinement& confinement) {
    QStringList files;
    for (const QString& name : names)
        if (const std::optional<QString> file = fileFor(name, pageFolder, confinement);
            file && !files.contains(*file))
            files << *file;
    return files;
}

// Reads a page's file into buffers that serve page after page: a site's pages would otherwise
// each take fresh memory, and fresh memory costs more than reading the page.
class PageReader {
public:
    // The names the page's HTML gives to files; none for a page that cannot be read, and none
    // read from a page larger than SiteFiles::MaxScannedPageBytes.
    std::optional<QStringList> read(const QString& path) {
        QFile html(path);
        const qint64 size = html.size();
        if (!html.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            return std::nullopt;
        if (size > SiteFiles::MaxScannedPageBytes)
            return QStringList();
        m_bytes.resize(size);
        qint64 filled = 0;
        while (filled < size) {
            const qint64 got = html.read(m_bytes.data() + filled, size - filled);
            if (got <= 0)
                break;
            filled += got;
        }
        m_bytes.truncate(filled);
        decodeInto(m_bytes, m_text);
        return namesIn(m_text);
    }

private:
    QByteArray m_bytes;
    QString m_text;
};

class Lister {
public:
    Lister(const QString& root, PageNameMemory& memory)
        : m_confinement(QDir::cleanPath(root)), m_memory(memory) {
        m_memory.StartListing();
    }
    ~Lister() { m_memory.EndListing(); }
    Lister(const Lister&) = delete;
    Lister& operator=(const Lister&) = delete;

    void addPages(Pages& pages) {
        for (const std::shared_ptr<Page>& page : pages)
            if (page)
                addPage(*page);
    }

    void addSections(Sections& sections) {
        for (const std::shared_ptr<Section>& section : sections) {
            if (!section)
                continue;
            addPages(*section->Pages());
            addSections(*section->Sections());
        }
    }

    QList<SiteFile> files() const { return m_files; }

private:
    void addPage(Page& page) {
        const QString file = page.Filename();
        const std::optional<QString> absolute = add(file);
        if (!absolute)
            return;
        for (const std::shared_ptr<Attachment>& attachment : *page.Attachments())
            if (attachment)
                add(attachment->Filename());
        const std::optional<QStringList> names =
            m_memory.NamesOf(*absolute, [this](const QString& path) { return m_reader.read(path); });
        if (!names)
            return;
        for (const QString& used : referencedFiles(*names, QFileInfo(*absolute).path(), m_confinement))
            add(used);
    }

    // The path as the list gives it when it is a file of the site (one seen before included);
    // none otherwise.
    std::optional<QString> add(const QString& path) {
        if (path.isEmpty())
            return std::nullopt;
        const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
        const std::optional<QString> canonical = m_confinement.canonicalFile(absolute);
        if (!canonical)
            return std::nullopt;
        if (m_seen.contains(*canonical))
            return absolute;
        const QString sitePath = QDir(m_confinement.canonicalRoot()).relativeFilePath(*canonical);
        if (sitePath.startsWith(QLatin1String("../")) || QDir::isAbsolutePath(sitePath))
            return std::nullopt;
        m_seen.insert(*canonical);
        m_files.append({absolute, sitePath});
        return absolute;
    }

    Confinement m_confinement;
    PageNameMemory& m_memory;
    PageReader m_reader;
    QSet<QString> m_seen;
    QList<SiteFile> m_files;
};

} // namespace

QList<SiteFile> SiteFiles::List(Project& project) {
    Lister lister(project.WorkingFolder(), project.PageNames());
    for (const std::shared_ptr<WebSite>& site : *project.WebSites()) {
        if (!site)
            continue;
        lister.addPages(*site->Pages());
        lister.addSections(*site->Sections());
    }
    return lister.files();
}

QStringList SiteFiles::ReferencedFiles(const QByteArray& html, const QString& pageFolder,
                                       const QString& root) {
    Confinement confinement(root);
    QString text;
    decodeInto(html, text);
    return referencedFiles(namesIn(text), pageFolder, confinement);
}

} // namespace cvProj
