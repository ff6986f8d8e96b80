#include "MediaSources.h"

#include "FunctionLibrary/FileFunctions.h"
#include "FunctionLibrary/FormatFunctions.h"
#include "FunctionLibrary/PathFunctions.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace TamselDialogs {

using FunctionLibrary::BuildPath;
using FunctionLibrary::GetFileName;

namespace {

// The scheme of an address: letters, digits, "+", "-" and "." after a letter, ended by ":".
// One letter is not a scheme (a drive letter of a path copied from another system).
QString schemeOf(const QString& text) {
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon < 2 || !text.at(0).isLetter())
        return {};
    for (qsizetype i = 1; i < colon; ++i) {
        const QChar c = text.at(i);
        if (!(c.isLetterOrNumber() || c == QLatin1Char('+') || c == QLatin1Char('-') ||
              c == QLatin1Char('.')))
            return {};
    }
    return text.left(colon).toLower();
}

} // namespace

MediaSourceKind ClassifyMediaSource(const QString& source) {
    const QString text = source.trimmed();
    if (text.isEmpty())
        return MediaSourceKind::None;
    if (QDir::isAbsolutePath(text))
        return MediaSourceKind::LocalPath;
    const QString scheme = schemeOf(text);
    if (scheme == QLatin1String("file"))
        return MediaSourceKind::FileAddress;
    if (!scheme.isEmpty())
        return MediaSourceKind::WebAddress;
    return MediaSourceKind::PageRelative;
}

bool IsLocalMediaFile(const QString& source) {
    const MediaSourceKind kind = ClassifyMediaSource(source);
    return kind == MediaSourceKind::FileAddress || kind == MediaSourceKind::LocalPath;
}

QString MediaSourcePath(const QString& source, const QString& pageFolder) {
    const QString text = source.trimmed();
    switch (ClassifyMediaSource(text)) {
    case MediaSourceKind::FileAddress:
        return QUrl(text).toLocalFile();
    case MediaSourceKind::LocalPath:
        return text;
    case MediaSourceKind::PageRelative: {
        if (pageFolder.isEmpty())
            return {};
        QString relative = text;
        relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
        const QString joined = QDir::cleanPath(BuildPath(pageFolder, relative));
        if (QFileInfo::exists(joined))
            return joined;
        // A path a page writes as an address ("a%20b.gif").
        const QString decoded =
            QDir::cleanPath(BuildPath(pageFolder, QUrl::fromPercentEncoding(relative.toUtf8())));
        return QFileInfo::exists(decoded) ? decoded : joined;
    }
    case MediaSourceKind::None:
    case MediaSourceKind::WebAddress:
        break;
    }
    return {};
}

QString GetMediaInfoCaption(const QString& szPath) {
    QString caption = GetFileName(szPath).toLower();
    const qint32 size = FunctionLibrary::GetFileSize(szPath);
    if (size >= 1)
        caption += QStringLiteral(" (") + FunctionLibrary::FormatByteSize(static_cast<float>(size)) +
                   QLatin1Char(')');
    return caption;
}

} // namespace TamselDialogs
