#pragma once

#include <QList>
#include <QString>

namespace TamselCore {

// The text of the help pages for the help window's search: each page of the help folder
// ("*.htm") with its title and its words, read once.
class HelpIndex {
public:
    // A page that holds every word searched for: the file name, its title and how well it
    // matches (a word in the title counts more than one in the text).
    struct Hit {
        QString page;
        QString title;
        int score = 0;
    };

    // Reads the pages of the folder; unreadable and oversized files are left out.
    explicit HelpIndex(const QString& folder);

    // The pages that hold every word of the text (case ignored; a word also finds longer words
    // that begin with it: "publish" finds "publishing"), best first, then by title. No words,
    // no pages.
    QList<Hit> Search(const QString& words) const;
    // The title of a page ("" for a page the index does not hold).
    QString Title(const QString& page) const;
    qsizetype Count() const { return m_pages.size(); }

    // The title and the plain text of a page's HTML.
    static QString TitleOf(const QString& html);
    static QString TextOf(const QString& html);

private:
    struct Page {
        QString name;
        QString title;
        QString text; // lower case, the title included
    };
    QList<Page> m_pages;
};

} // namespace TamselCore
