#include "FrameBlock.h"

namespace TamselEditor {

namespace {

constexpr auto ci = Qt::CaseInsensitive;

const QString kCrLf = QStringLiteral("\r\n");
const QString kFramesetOpen = QStringLiteral("<frameset");
const QString kFramesetClose = QStringLiteral("</frameset>");
const QString kCommentOpen = QStringLiteral("<!-- ");
const QString kCommentClose = QStringLiteral(" -->");
const QString kCommentedFrameset = QStringLiteral("<!-- <frameset");
const QString kCommentedFramesetClose = QStringLiteral("</frameset> -->");
const QString kNoFramesOpen = QStringLiteral("<noframes>");
const QString kNoFramesClose = QStringLiteral("</noframes>");
const QString kCommentedNoFramesOpen = QStringLiteral("<!-- <noframes> -->");
const QString kCommentedNoFramesClose = QStringLiteral("<!-- </noframes> -->");

// The position just after the ">" that ends the tag starting at start (a ">" inside a quoted
// attribute value does not end it); -1 when the tag does not end.
qsizetype endOfTag(const QString& html, qsizetype start) {
    QChar quote;
    for (qsizetype i = start; i < html.size(); ++i) {
        const QChar c = html.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('>')) {
            return i + 1;
        }
    }
    return -1;
}

// html with the block in place of the old one that starts at s. Without its end marker the old
// block ends with its FRAMESET and that line's break, or, without a FRAMESET after the marker,
// with the start marker itself.
QString replaceBlock(const QString& block, const QString& html) {
    const qsizetype s = html.indexOf(FrameBlockStart, 0, ci);
    qsizetype e = s + FrameBlockStart.size();
    const qsizetype end = html.indexOf(FrameBlockEnd, e, ci);
    if (end >= 0) {
        e = end + FrameBlockEnd.size();
    } else if (const qsizetype close = html.lastIndexOf(kFramesetClose, -1, ci); close >= e) {
        e = close + kFramesetClose.size();
        if (html.mid(e, kCrLf.size()) == kCrLf)
            e += kCrLf.size();
    }
    return html.left(s) + block + html.mid(e);
}

// The block before the BODY that starts at b, the BODY moved into NOFRAMES. A BODY without its
// end tag ends where the HTML element ends, or with the text.
QString wrapBody(const QString& block, const QString& html, qsizetype b) {
    const QString bodyClose = QStringLiteral("</body>");
    qsizetype bodyEnd = html.indexOf(bodyClose, b, ci);
    if (bodyEnd >= 0) {
        bodyEnd += bodyClose.size();
    } else {
        const qsizetype htmlClose = html.indexOf(QStringLiteral("</html>"), b, ci);
        bodyEnd = htmlClose >= 0 ? htmlClose : html.size();
    }
    return html.left(b) + block + kCrLf + QStringLiteral("<noFrames>") + kCrLf + html.mid(b, bodyEnd - b) +
           kCrLf + QStringLiteral("</noFrames>") + kCrLf + html.mid(bodyEnd);
}

// html (live form) with the block where its FRAMESET, made without markers, stood: the FRAMESET
// goes, a NOFRAMES element that was inside it stays right after the block. A FRAMESET that
// never ends is its start tag alone.
QString replaceFrameset(const QString& block, const QString& html, qsizetype open) {
    const qsizetype close = html.lastIndexOf(kFramesetClose, -1, ci);
    qsizetype end = close > open ? close + kFramesetClose.size() : endOfTag(html, open);
    if (end < 0)
        end = html.size();
    const QString old = html.mid(open, end - open);
    QString kept;
    const qsizetype noFrames = old.indexOf(QStringLiteral("<noframes"), 0, ci);
    const qsizetype noFramesEnd = noFrames < 0 ? -1 : old.indexOf(kNoFramesClose, noFrames, ci);
    if (noFramesEnd >= 0)
        kept = old.mid(noFrames, noFramesEnd + kNoFramesClose.size() - noFrames) + kCrLf;
    return html.left(open) + block + kept + html.mid(end);
}

} // namespace

QString WriteFrameBlock(const QString& szBlock, const QString& szHTML) {
    if (szHTML.contains(FrameBlockStart, ci))
        return replaceBlock(szBlock, UncommentFrameset(szHTML));
    const QString live = UncommentFrameset(szHTML);
    if (const qsizetype open = live.indexOf(kFramesetOpen, 0, ci); open >= 0)
        return replaceFrameset(szBlock, live, open);
    const qsizetype b = szHTML.indexOf(QStringLiteral("<body"), 0, ci);
    if (b >= 0)
        return wrapBody(szBlock, szHTML, b);
    return szHTML + szBlock;
}

QString CommentFrameset(const QString& szHTML) {
    const qsizetype open = szHTML.indexOf(kFramesetOpen, 0, ci);
    if (open < 0)
        return szHTML;
    QString text = szHTML;
    text.insert(open, kCommentOpen);
    const qsizetype frameset = open + kCommentOpen.size();
    const qsizetype close = text.lastIndexOf(kFramesetClose, -1, ci);
    if (close > frameset) {
        text.insert(close + kFramesetClose.size(), kCommentClose);
    } else {
        // A FRAMESET that never ends: its start tag alone becomes the comment.
        const qsizetype tagEnd = endOfTag(text, frameset);
        text.insert(tagEnd < 0 ? text.size() : tagEnd, kCommentClose);
    }
    text.replace(kNoFramesOpen, kCommentedNoFramesOpen, ci);
    text.replace(kNoFramesClose, kCommentedNoFramesClose, ci);
    return text;
}

QString UncommentFrameset(const QString& szHTML) {
    const qsizetype open = szHTML.indexOf(kCommentedFrameset, 0, ci);
    if (open < 0)
        return szHTML;
    QString text = szHTML;
    text.remove(open, kCommentOpen.size());
    const qsizetype close = text.lastIndexOf(kCommentedFramesetClose, -1, ci);
    if (close > open) {
        text.remove(close + kFramesetClose.size(), kCommentClose.size());
    } else if (const qsizetype own = text.indexOf(kCommentClose, open); own >= 0) {
        // A start tag commented alone (a FRAMESET that never ends): its own comment end.
        text.remove(own, kCommentClose.size());
    }
    text.replace(kCommentedNoFramesOpen, kNoFramesOpen, ci);
    text.replace(kCommentedNoFramesClose, kNoFramesClose, ci);
    return text;
}

QString ExtractFrameset(QString& szHTML) {
    if (szHTML.contains(kCommentedFrameset, ci))
        szHTML = UncommentFrameset(szHTML);
    const qsizetype p = szHTML.indexOf(kFramesetOpen, 0, ci);
    const qsizetype q = szHTML.lastIndexOf(kFramesetClose, -1, ci);
    if (p < 0 || q < p)
        return QString();
    return szHTML.mid(p, q + kFramesetClose.size() - p);
}

QString GetFramesetHead(const QString& szHTML) {
    const qsizetype q = szHTML.lastIndexOf(kFramesetClose, -1, ci);
    if (!szHTML.contains(kFramesetOpen, ci) || q < 0)
        return QString();
    return szHTML.left(q + kFramesetClose.size());
}

} // namespace TamselEditor
