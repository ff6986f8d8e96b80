#pragma once

#include <QString>
#include <QStringView>

namespace Platform::Html {

// The length and the words of the text of a page's body as a text range over the body's contents
// reads it (Document::pageCounts), worked out from the page's text as the page writer wrote it
// (HtmlView::DocumentHTML), so that a page that is written anyway is not walked again for them.
// The text is read as the writer writes a document: every element but a void one has its end tag,
// text is escaped (its characters as references where the writer made them so), the text of
// script, style and the other raw text elements is as it is, comments and the server script
// blocks the document holds as comments are skipped. The body is the first BODY or FRAMESET
// element among the children of an HTML root element; a page without one counts nothing.
class BodyText {
public:
    struct Counts {
        qint64 characters = 0;
        qint64 words = 0;
    };

    // scripting: whether the page runs scripts, so that NOSCRIPT holds raw text (as the writer
    // was told).
    static Counts count(QStringView written, bool scripting);
};

} // namespace Platform::Html
