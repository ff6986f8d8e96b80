#include "HelpContents.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace TamselCore {

namespace {

// The contents of a help folder are a few kilobytes; anything far larger is no contents file.
constexpr qint64 MaxContentsBytes = 1024 * 1024;

// A plain file name of the folder: no folder part, nothing that leads out of the folder.
bool isPageOf(const QDir& folder, const QString& page) {
    if (page.isEmpty() || page.contains(QLatin1Char('/')) || page.contains(QLatin1Char('\\')) ||
        page.startsWith(QLatin1Char('.')))
        return false;
    return QFileInfo(folder.filePath(page)).isFile();
}

int indentOf(const QString& line) {
    int blanks = 0;
    while (blanks < line.size() && line.at(blanks) == QLatin1Char(' '))
        ++blanks;
    return blanks / 2;
}

} // namespace

QList<HelpContentsEntry> ReadHelpContents(const QString& folder) {
    QFile file(QDir(folder).filePath(QString::fromUtf16(HelpContentsFile)));
    if (file.size() > MaxContentsBytes || !file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QStringDecoder(QStringDecoder::Utf8)(file.readAll());
    const QDir dir(folder);
    QList<HelpContentsEntry> entries;
    for (const QString& raw : text.split(QLatin1Char('\n'))) {
        const QString line = QString(raw).remove(QLatin1Char('\r'));
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype bar = trimmed.lastIndexOf(QLatin1Char('|'));
        if (bar <= 0)
            continue;
        HelpContentsEntry entry{trimmed.left(bar).trimmed(), trimmed.mid(bar + 1).trimmed(), indentOf(line)};
        if (entry.title.isEmpty() || !isPageOf(dir, entry.page))
            continue;
        const int deepest = entries.isEmpty() ? 0 : entries.last().level + 1;
        entry.level = std::min(entry.level, deepest);
        entries.append(entry);
    }
    return entries;
}

} // namespace TamselCore
