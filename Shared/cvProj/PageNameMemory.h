#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace cvProj {

// The names the HTML of a project's pages gives to files, remembered between listings of the
// site (SiteFiles::List) by the stamp of each page's file: its identity on the disk, its size,
// and the times it was last written and last changed. A page whose file has the stamp it had
// when it was read is not read again; any write to it, a file put in its place, or a page file
// written in the moments before it was read (whose stamp a later write in the same tick of the
// file system's clock could repeat) makes the next listing read it anew. What the names mean is
// not remembered: whether they name files of the site is looked at in every listing.
class PageNameMemory {
public:
    // Reads a page's names from its file; none when the file cannot be read.
    using Reader = std::function<std::optional<QStringList>(const QString& pageFile)>;

    // The names of the page file, from memory when the file has not changed since they were
    // read, else through the reader; none when the file is not there or cannot be read.
    std::optional<QStringList> NamesOf(const QString& pageFile, const Reader& read);

    // A listing starts, and ends: the pages the listing did not ask for (removed from the
    // project, or now under another file name) are forgotten at its end.
    void StartListing();
    void EndListing();

    // How many pages of the current (or last) listing were read from their files.
    qsizetype ReadInListing() const { return m_readInListing; }

    // A file written this long before it was read keeps its stamp until it is written again.
    static constexpr qint64 SettledMilliseconds = 2000;
    // The clock the file system stamps files by, in milliseconds since the epoch; the wall clock
    // unless replaced.
    void setClock(std::function<qint64()> clock) { m_clock = std::move(clock); }

private:
    struct Stamp {
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = -1;
        qint64 modifiedNs = 0;
        qint64 changedNs = 0;

        bool operator==(const Stamp&) const = default;
    };

    struct Entry {
        Stamp stamp;
        QStringList names;
        bool asked = false;
    };

    // The stamp of a file, or none when it is no file that can be looked at.
    static std::optional<Stamp> stampOf(const QString& file);
    // Whether a file of that stamp, read from the moment given on (milliseconds since the epoch),
    // keeps the stamp until it is written again.
    static bool settled(const Stamp& stamp, qint64 readFromMs);
    qint64 now() const;

    QHash<QString, Entry> m_pages;
    qsizetype m_readInListing = 0;
    std::function<qint64()> m_clock;
};

} // namespace cvProj
