#pragma once

#include "HtmlTypes.h"
#include "Range.h"

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>

namespace Platform::Html {

// A stretch of a document's text between two points, kept up to date by the engine while the
// document changes. Units for move, moveStart and moveEnd: "character", "word", "sentence",
// "textedit" (the whole text).
class TextRange : public Range {
public:
    TextRange(std::shared_ptr<Bridge> bridge, QString token, int id);
    ~TextRange() override;
    TextRange(const TextRange&) = delete;
    TextRange& operator=(const TextRange&) = delete;

    bool isControlRange() const override { return false; }

    // The text as a reader sees it (blanks collapsed, CR LF between blocks).
    QString text() const;
    // Replaces the range's content by the text; the range then holds the new text.
    void setText(const QString& text);
    // The HTML of the range's content (server script blocks as the page has them).
    QString htmlText() const;
    // Replaces the range's content by the HTML (its server script blocks held as comments); the
    // range collapses behind it.
    void pasteHTML(const QString& html);
    void collapse(bool toStart = true);
    // Collapses to the start and moves by count units; gives the units actually moved.
    qint32 move(const QString& unit, qint32 count = 1);
    qint32 moveStart(const QString& unit, qint32 count = 1);
    qint32 moveEnd(const QString& unit, qint32 count = 1);
    // Searches from the range's start (count > 0, at least to its end) or backwards from its end
    // (count < 0); flags: 2 whole words, 4 match case. On success the range holds the match.
    bool findText(const QString& text, qint32 count = 1073741823, qint32 flags = 0);
    // Replaces each match that stands in the text from the range's start on (backwards: before
    // its end) by the replacement, searching on behind each; flags as for findText. Gives the
    // number replaced.
    qint32 replaceAll(const QString& text, const QString& replacement, qint32 flags, bool backwards);
    // Makes the range the document's selection.
    void select() override;
    // The element that holds the whole range.
    ElementPtr parentElement() const;
    void moveToElementText(const ElementPtr& element);
    TextRangePtr duplicate() const;

private:
    QVariant call(const QString& function, QVariantList arguments = {}) const;

    std::shared_ptr<Bridge> m_bridge;
    QString m_token;
    int m_id;
};

} // namespace Platform::Html
