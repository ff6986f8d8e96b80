#include "SiteFiles.h"

#include "Attachment.h"
#include "Attachments.h"
#include "Page.h"
#include "Pages.h"
#include "Platform/AnsiCodec.h"
#include "Platform/PathConfinement.h"
#include "Project.h"
#include "Section.h"
#include "Sections.h"
#include "WebSite.h"
#include "WebSites.h"
#include "cvSupp/TagScanner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

QString textOf(const QByteArray& html) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(html);
    return utf8.hasError() ? Platform::AnsiCodec::decode(html) : text;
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
QStringList namesIn(const QString& text) {
    QStringList names;
    const QList<cvSupp::ScannedTag> tags = cvSupp::TagScanner::Scan(text);
    for (qsizetype i = 0; i < tags.size(); ++i) {
        const cvSupp::ScannedTag& tag = tags.at(i);
        if (tag.closing)
            continue;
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
        // The text of a style block lies between its tags.
        if (tag.name == QLatin1String("style") && i + 1 < tags.size())
            names << styleReferences(QStringView(text).mid(tag.end, tags.at(i + 1).start - tag.end));
    }
    return names;
}

bool hasScheme(const QString& name) {
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    // "c:\..." is a drive letter, which no page on this computer can mean.
    return scheme.match(name).hasMatch();
}

// The local file a name means, when it is one inside root.
std::optional<QString> fileFor(const QString& given, const QString& pageFolder, const QString& root) {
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
                candidates << form << root + form;
            } else {
                candidates << pageFolder + QLatin1Char('/') + form;
            }
        }
    }
    for (const QString& candidate : candidates) {
        const QString path = QDir::cleanPath(candidate);
        if (!candidate.isEmpty() && QFileInfo(path).isFile() && Platform::isInside(root, path))
            return path;
    }
    return std::nullopt;
}

class Lister {
public:
    explicit Lister(const QString& root) : m_root(QDir::cleanPath(root)) {
        m_canonicalRoot = QFileInfo(m_root).canonicalFilePath();
    }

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
        if (!add(file))
            return;
        for (const std::shared_ptr<Attachment>& attachment : *page.Attachments())
            if (attachment)
                add(attachment->Filename());
        QFile html(file);
        if (html.size() > SiteFiles::MaxScannedPageBytes || !html.open(QIODevice::ReadOnly))
            return;
        for (const QString& used : SiteFiles::ReferencedFiles(html.readAll(), QFileInfo(file).path(), m_root))
            add(used);
    }

    // False when the path is no file of the site.
    bool add(const QString& path) {
        if (path.isEmpty() || m_canonicalRoot.isEmpty())
            return false;
        const QFileInfo info(path);
        if (!info.isFile() || !Platform::isInside(m_root, path))
            return false;
        const QString canonical = info.canonicalFilePath();
        if (m_seen.contains(canonical))
            return true;
        const QString sitePath = QDir(m_canonicalRoot).relativeFilePath(canonical);
        if (sitePath.startsWith(QLatin1String("../")) || QDir::isAbsolutePath(sitePath))
            return false;
        m_seen.insert(canonical);
        m_files.append({QDir::cleanPath(info.absoluteFilePath()), sitePath});
        return true;
    }

    QString m_root;
    QString m_canonicalRoot;
    QSet<QString> m_seen;
    QList<SiteFile> m_files;
};

} // namespace

QList<SiteFile> SiteFiles::List(Project& project) {
    Lister lister(project.WorkingFolder());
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
    QStringList files;
    for (const QString& name : namesIn(textOf(html)))
        if (const std::optional<QString> file = fileFor(name, pageFolder, root);
            file && !files.contains(*file))
            files << *file;
    return files;
}

} // namespace cvProj
