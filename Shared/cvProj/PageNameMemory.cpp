#include "PageNameMemory.h"

#include <QDateTime>
#include <QFile>
#include <algorithm>
#include <sys/stat.h>

namespace cvProj {

std::optional<QStringList> PageNameMemory::NamesOf(const QString& pageFile, const Reader& read) {
    const std::optional<Stamp> before = stampOf(pageFile);
    if (!before) {
        m_pages.remove(pageFile);
        return std::nullopt;
    }
    const auto known = m_pages.find(pageFile);
    if (known != m_pages.end() && known->stamp == *before) {
        known->asked = true;
        return known->names;
    }
    const qint64 readFrom = now();
    ++m_readInListing;
    const std::optional<QStringList> names = read(pageFile);
    // A file written while it was read, or so shortly before that a write to come could leave
    // its stamp as it is, is read again the next time.
    const std::optional<Stamp> after = stampOf(pageFile);
    if (!names || after != before || !settled(*before, readFrom)) {
        m_pages.remove(pageFile);
        return names;
    }
    m_pages.insert(pageFile, {*before, *names, true});
    return names;
}

void PageNameMemory::StartListing() {
    m_readInListing = 0;
    for (Entry& entry : m_pages)
        entry.asked = false;
}

void PageNameMemory::EndListing() {
    m_pages.removeIf([](const auto& page) { return !page.value().asked; });
}

std::optional<PageNameMemory::Stamp> PageNameMemory::stampOf(const QString& file) {
    struct stat info {};
    if (::stat(QFile::encodeName(file).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    const auto nanoseconds = [](const timespec& time) {
        return qint64(time.tv_sec) * 1000000000 + qint64(time.tv_nsec);
    };
    return Stamp{quint64(info.st_dev), quint64(info.st_ino), qint64(info.st_size), nanoseconds(info.st_mtim),
                 nanoseconds(info.st_ctim)};
}

qint64 PageNameMemory::now() const {
    return m_clock ? m_clock() : QDateTime::currentMSecsSinceEpoch();
}

bool PageNameMemory::settled(const Stamp& stamp, qint64 readFromMs) {
    // The file system stamps a write with a clock that moves in ticks: a write in the tick of
    // the one before may leave the times as they were. Only a file last written well before it
    // was read has times that its next write must change.
    const qint64 lastWrittenNs = std::max(stamp.modifiedNs, stamp.changedNs);
    return lastWrittenNs < (readFromMs - SettledMilliseconds) * 1000000;
}

} // namespace cvProj
