/*
 * Holds the text of a help folder's pages in memory and ranks the pages for a word search. The
 * constructor stores each page's text in lower case with the title in front, and Search lowers the
 * wanted words too, so plain matching ignores case. Files that change later are not seen until a
 * new index is made.
 */
#include "HelpIndex.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTextDocumentFragment>
#include <algorithm>

namespace TamselCore {

namespace {

// Help pages are small; a larger file is no help page.
constexpr qint64 MaxPageBytes = 512 * 1024;

// "Add-Page" gives "add" and "page"; text of punctuation alone gives an empty list, which Search
// answers with no hits.
QStringList wordsOf(const QString& text) {
    static const QRegularExpression separators(QStringLiteral("[^\\w]+"));
    return text.toLower().split(separators, Qt::SkipEmptyParts);
}

// How often a word stands in the text as a word or the start of one.
int occurrences(const QString& text, const QString& word) {
    int count = 0;
    // The word must not be empty, or the search would never move on. "link" in "link linked
    // hyperlink" counts 2, as the last one has a letter before it.
    for (qsizetype at = text.indexOf(word); at >= 0; at = text.indexOf(word, at + word.size())) {
        if (at == 0 || !text.at(at - 1).isLetterOrNumber())
            ++count;
    }
    return count;
}

} // namespace

HelpIndex::HelpIndex(const QString& folder) {
    const QDir dir(folder);
    const QStringList names = dir.entryList({QStringLiteral("*.htm")}, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        QFile file(dir.filePath(name));
        if (file.size() > MaxPageBytes || !file.open(QIODevice::ReadOnly))
            continue;
        const QString html = QStringDecoder(QStringDecoder::Utf8)(file.readAll());
        const QString title = TitleOf(html);
        m_pages.append({name, title, (title + QLatin1Char('\n') + TextOf(html)).toLower()});
    }
}

QString HelpIndex::TitleOf(const QString& html) {
    static const QRegularExpression title(QStringLiteral("<title>(.*?)</title>"),
                                          QRegularExpression::CaseInsensitiveOption |
                                              QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = title.match(html);
    // Going through fromHtml resolves entities such as "&amp;" in the title.
    return match.hasMatch() ? QTextDocumentFragment::fromHtml(match.captured(1)).toPlainText().simplified()
                            : QString();
}

QString HelpIndex::TextOf(const QString& html) {
    static const QRegularExpression head(QStringLiteral("<head>.*</head>"),
                                         QRegularExpression::CaseInsensitiveOption |
                                             QRegularExpression::DotMatchesEverythingOption);
    // The head is cut out because the constructor adds the title itself; left in, its text could
    // be counted again.
    return QTextDocumentFragment::fromHtml(QString(html).remove(head)).toPlainText().simplified();
}

QString HelpIndex::Title(const QString& page) const {
    for (const Page& p : m_pages) {
        if (p.name == page)
            return p.title;
    }
    return QString();
}

QList<HelpIndex::Hit> HelpIndex::Search(const QString& words) const {
    const QStringList wanted = wordsOf(words);
    if (wanted.isEmpty())
        return {};
    QList<Hit> hits;
    for (const Page& page : m_pages) {
        const QString title = page.title.toLower();
        int score = 0;
        for (const QString& word : wanted) {
            const int inText = occurrences(page.text, word);
            // One missing word drops the page, whatever the other words have scored.
            if (inText == 0) {
                score = 0;
                break;
            }
            // The stored text includes the title, so a word once in the title and twice in the
            // body scores 3 + 10 = 13.
            score += inText + 10 * occurrences(title, word);
        }
        if (score > 0)
            hits.append({page.name, page.title, score});
    }
    // Pages equal in score and title keep the file name order in which they were read.
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        return a.score != b.score ? a.score > b.score : a.title.localeAwareCompare(b.title) < 0;
    });
    return hits;
}

} // namespace TamselCore
