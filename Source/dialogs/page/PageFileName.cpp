/*
 * Checks and completes the file names typed for pages, finds clashes in a folder, and passes
 * renames to a replaceable function. The functions work on plain strings and leave showing a
 * problem to the caller; only the installed rename is kept between calls.
 */
#include "PageFileName.h"

#include "FunctionLibrary/FileFunctions.h"

#include <QDir>
#include <QFileInfo>

namespace TamselDialogs {

namespace {

PageFileRename& installedRename() {
    static PageFileRename rename;
    return rename;
}

} // namespace

bool IsFileNameChar(QChar c) {
    static const QString refused = QStringLiteral("\"*/:<>?\\|");
    return !refused.contains(c);
}

QString PageFileNameProblem(const QString& name) {
    const QString shown = QLatin1Char('\'') + name + QLatin1Char('\'');
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("The file name %1 is not a file name.").arg(shown);
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control)
            return QStringLiteral("The file name %1 holds a control character.").arg(shown);
        // "#" and "%" pass IsFileNameChar but stop here, because in a URL they start a fragment
        // and an escape.
        if (!IsFileNameChar(c) || c == QLatin1Char('#') || c == QLatin1Char('%'))
            return QStringLiteral("The file name %1 holds the character \"%2\", which a page's file name "
                                  "cannot hold.")
                .arg(shown, QString(c));
    }
    return QString();
}

QString PageFileNameWithExtension(const QString& name) {
    // Only the part after the last dot counts: "a.b.HTM" stays as it is, while "index.html"
    // becomes "index.html.htm".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot < 0 ? QString() : name.mid(dot + 1);
    if (extension.compare(QLatin1String("htm"), Qt::CaseInsensitive) == 0)
        return name;
    return name + QStringLiteral(".htm");
}

QString FindFileInFolder(const QString& folder, const QString& name, const QString& ignoredPath) {
    const QDir dir(folder);
    const QString ignored = QFileInfo(ignoredPath).absoluteFilePath();
    for (const QString& entry : dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (entry.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        const QString path = dir.absoluteFilePath(entry);
        // Skipping the ignored path lets a page change only the case of its own name, "news.htm"
        // to "News.htm", without clashing with itself.
        if (path != ignored)
            return path;
    }
    return QString();
}

qint32 RenamePageFile(const QString& path, const QString& newName) {
    if (installedRename())
        return installedRename()(path, newName);
    return FunctionLibrary::RenameFile(path, newName);
}

void SetPageFileRename(PageFileRename rename) {
    installedRename() = std::move(rename);
}

} // namespace TamselDialogs
