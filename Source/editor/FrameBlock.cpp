#include "FrameBlock.h"

#include "cvSupp/TagScanner.h"

#include <QRegularExpression>
#include <QStringView>
#include <algorithm>
#include <optional>

namespace TamselEditor {

namespace {

constexpr auto ci = Qt::CaseInsensitive;

const QString kCrLf = QStringLiteral("\r\n");
const QString kFramesetOpen = QStringLiteral("<frameset");
const QString kFramesetClose = QStringLiteral("</frameset>");
const QString kCommentOpen = QStringLiteral("<!-- ");
const QString kCommentClose = QStringLiteral(" -->");
const QString kCommentedFrameset = QStringLiteral("<!-- <frameset");
const QString kNoFramesClose = QStringLiteral("</noframes>");
const QString kNoFramesName = QStringLiteral("noframes");
const QString kCommentedNoFrames = QStringLiteral("<!-- <noframes");
// The BODY start tag the editing form opens for NOFRAMES content that has no BODY of its own.
const QString kOpenedBody = QStringLiteral("<body>");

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

// ---- Holding text in a comment ----
// A piece of the frameset held in a comment has nothing that could end the comment: a "-" before
// another "-" is written "&#45;", and an "&" that begins "&#45;" (after any number of "amp;") gets
// one "amp;" more, so that releasing the text gives it back exactly.

// The length of "&", any number of "amp;" and "#45;" at i; 0 when the text has none there.
qsizetype escapedDashAt(QStringView text, qsizetype i) {
    if (text.at(i) != QLatin1Char('&'))
        return 0;
    qsizetype k = i + 1;
    while (text.sliced(k).startsWith(QLatin1String("amp;")))
        k += 4;
    return text.sliced(k).startsWith(QLatin1String("#45;")) ? k + 4 - i : 0;
}

QString heldText(QStringView text) {
    QString held;
    held.reserve(text.size() + 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('-') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('-'))
            held += QLatin1String("&#45;");
        else if (escapedDashAt(text, i) > 0)
            held += QLatin1String("&amp;");
        else
            held += c;
    }
    return held;
}

QString releasedText(QStringView text) {
    QString released;
    released.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype escaped = escapedDashAt(text, i);
        if (escaped == 5) {
            released += QLatin1Char('-');
            i += 4;
        } else if (escaped > 0) {
            // One "amp;" less; the rest as it stands.
            released += QLatin1Char('&');
            released += text.sliced(i + 5, escaped - 5);
            i += escaped - 1;
        } else {
            released += text.at(i);
        }
    }
    return released;
}

QString commented(QStringView text) {
    return kCommentOpen + heldText(text) + kCommentClose;
}

// The start of the next NOFRAMES start tag at or after from ("<noframes" and the end of its
// name), -1 when there is none.
qsizetype noFramesTagAt(const QString& html, qsizetype from) {
    for (qsizetype at = html.indexOf(QStringLiteral("<noframes"), from, ci); at >= 0;
         at = html.indexOf(QStringLiteral("<noframes"), at + 1, ci)) {
        const qsizetype after = at + 1 + kNoFramesName.size();
        if (after >= html.size())
            return -1;
        const QChar c = html.at(after);
        if (c == QLatin1Char('>') || c == QLatin1Char('/') || c.isSpace())
            return at;
    }
    return -1;
}

// NOFRAMES tags outside the frameset become comments holding them.
QString commentNoFramesTags(const QString& html) {
    QString text;
    qsizetype pos = 0;
    for (;;) {
        const qsizetype open = noFramesTagAt(html, pos);
        const qsizetype close = html.indexOf(kNoFramesClose, pos, ci);
        if (open < 0 && close < 0)
            break;
        qsizetype at = close;
        qsizetype end = close + kNoFramesClose.size();
        if (open >= 0 && (close < 0 || open < close)) {
            at = open;
            end = endOfTag(html, open);
            if (end < 0)
                break;
        }
        text += QStringView(html).sliced(pos, at - pos);
        text += commented(QStringView(html).sliced(at, end - at));
        pos = end;
    }
    text += QStringView(html).sliced(pos);
    return text;
}

// Comments that hold a NOFRAMES tag (a start tag with what was held after it) become what they
// hold again.
QString releaseNoFramesTags(const QString& html) {
    static const QRegularExpression marker(
        QStringLiteral(
            "<!-- (<noframes(?:[\\s/][^>]*)?>(?:(?!-->)[\\s\\S])*?|</noframes(?:[\\s/][^>]*)?>) -->"),
        QRegularExpression::CaseInsensitiveOption);
    if (!html.contains(QStringLiteral("noframes"), ci))
        return html;
    QString text;
    qsizetype pos = 0;
    for (auto matches = marker.globalMatch(html); matches.hasNext();) {
        const QRegularExpressionMatch match = matches.next();
        text += QStringView(html).sliced(pos, match.capturedStart() - pos);
        text += releasedText(match.capturedView(1));
        pos = match.capturedEnd();
    }
    text += QStringView(html).sliced(pos);
    return text;
}

// The comment at at, released, with at moved past it; nothing when no comment of the kind
// commented() writes stands there.
std::optional<QString> heldAt(const QString& html, qsizetype& at) {
    if (at < 0 || !QStringView(html).sliced(at).startsWith(kCommentOpen))
        return std::nullopt;
    const qsizetype close = html.indexOf(QStringLiteral("-->"), at + 4);
    if (close < 0)
        return std::nullopt;
    QStringView held = QStringView(html).sliced(at + kCommentOpen.size(),
                                                std::max<qsizetype>(0, close - at - kCommentOpen.size()));
    if (held.endsWith(QLatin1Char(' ')))
        held.chop(1);
    at = close + 3;
    return releasedText(held);
}

// The start and end of the first BODY start tag of the text (not one in a comment, a script or
// the like); nothing when it has none.
std::optional<std::pair<qsizetype, qsizetype>> bodyStartTag(QStringView text) {
    std::optional<std::pair<qsizetype, qsizetype>> found;
    cvSupp::TagScanner::Visit(text, [&](const cvSupp::ScannedTag& tag) {
        if (tag.closing || tag.name != QLatin1String("body"))
            return true;
        found = std::pair{tag.start, tag.end};
        return false;
    });
    return found;
}

// Whether the text holds a tag (text, blanks and comments are none).
bool holdsTag(QStringView text) {
    bool found = false;
    cvSupp::TagScanner::Visit(text, [&](const cvSupp::ScannedTag&) {
        found = true;
        return false;
    });
    return found;
}

// The editing form of a page whose FRAMESET ends at end: the FRAMESET held in a comment, and the
// content of the page's first NOFRAMES (the former BODY) left as it is, to be edited. Its start
// tag is held in a comment of its own; what follows the content (from the BODY's end tag, or from
// the end of the NOFRAMES, to the end of the page) is held in one last comment: the engine puts
// whatever follows a BODY's end into the BODY and writes the end tag last, so nothing of the
// page's own may stand there.
//
// The content is parsed inside a BODY that is open before it: until a BODY opens, the parser
// moves what belongs in a head (a refresh, a style sheet, a script, a title…) into the page's
// HEAD, where the page would keep it. Content without a BODY of its own gets one opened directly
// before the comment holding the NOFRAMES start tag (releasedPage takes it away again); content
// with one begins at it, and the tags that stand before it in the NOFRAMES are held with the
// start tag (text and comments there move nowhere and stay to be edited).
QString commentedPage(const QString& html, qsizetype open, qsizetype end) {
    const QStringView view(html);
    const qsizetype noFrames = noFramesTagAt(html, open);
    const qsizetype tagEnd = noFrames < 0 ? -1 : endOfTag(html, noFrames);
    const qsizetype close = tagEnd < 0 ? -1 : html.indexOf(kNoFramesClose, tagEnd, ci);
    if (close < 0)
        return html.left(open) + commented(view.sliced(open, end - open)) + html.mid(end);
    const auto body = bodyStartTag(view.sliced(tagEnd, close - tagEnd));
    qsizetype content = tagEnd;
    if (body && holdsTag(view.sliced(tagEnd, body->first)))
        content = tagEnd + body->first;
    const qsizetype bodyEnd = html.lastIndexOf(QStringLiteral("</body"), close, ci);
    const qsizetype tail = bodyEnd >= content ? bodyEnd : close;
    QString text = html.left(open);
    if (noFrames < end) {
        text += commented(view.sliced(open, noFrames - open));
    } else {
        text += commented(view.sliced(open, end - open));
        text += view.sliced(end, noFrames - end);
    }
    if (!body)
        text += kOpenedBody;
    text += commented(view.sliced(noFrames, content - noFrames));
    text += view.sliced(content, tail - content);
    text += commented(view.sliced(tail));
    return text;
}

// What the editor writes after a page's last comment: the end tags of BODY and HTML that it
// adds, and, before them, anything typed behind that comment.
QString typedAfterTail(QStringView suffix) {
    QString typed = suffix.toString();
    for (const QString& implied : {QStringLiteral("</html>"), QStringLiteral("</body>")}) {
        const qsizetype at = typed.lastIndexOf(implied, -1, ci);
        if (at >= 0 && typed.mid(at + implied.size()).trimmed().isEmpty())
            typed.truncate(at);
    }
    return typed;
}

// Where the BODY start tag that stands directly before the comment at noFrames (and at or after
// from) begins; noFrames when none does.
qsizetype bodyOpenedBefore(const QString& html, qsizetype from, qsizetype noFrames) {
    if (noFrames <= from)
        return noFrames;
    const qsizetype at = html.lastIndexOf(QStringLiteral("<body"), noFrames - 1, ci);
    if (at < from || endOfTag(html, at) != noFrames)
        return noFrames;
    const QChar after = html.at(at + 5);
    return after == QLatin1Char('>') || after == QLatin1Char('/') || after.isSpace() ? at : noFrames;
}

// The live form of the editing form that commentedPage made, the held FRAMESET starting at open;
// nothing when its comments are not all there. The BODY opened for content without one goes
// again; given attributes in the editor, it stays, as the content's first tag.
std::optional<QString> releasedPage(const QString& html, qsizetype open) {
    qsizetype pos = open;
    const std::optional<QString> frameset = heldAt(html, pos);
    if (!frameset)
        return std::nullopt;
    QString text = html.left(open) + *frameset;
    const bool framesetEnded = frameset->endsWith(kFramesetClose, ci);
    const qsizetype noFrames = html.indexOf(kCommentedNoFrames, pos, ci);
    if (noFrames < 0)
        return framesetEnded ? std::optional<QString>(text + html.mid(pos)) : std::nullopt;
    const qsizetype opened = bodyOpenedBefore(html, pos, noFrames);
    // Inside the FRAMESET nothing but the opened BODY stands between the two comments.
    if (!framesetEnded && opened != pos)
        return std::nullopt;
    text += QStringView(html).sliced(pos, opened - pos);
    const QString body = html.mid(opened, noFrames - opened);
    pos = noFrames;
    const std::optional<QString> noFramesTag = heldAt(html, pos);
    if (!noFramesTag || noFramesTagAt(*noFramesTag, 0) != 0)
        return std::nullopt;
    text += *noFramesTag;
    if (body.compare(kOpenedBody, ci) != 0)
        text += body;
    const qsizetype tailEnd = html.lastIndexOf(QStringLiteral("-->"));
    qsizetype tail = tailEnd < 0 ? -1 : html.lastIndexOf(kCommentOpen, tailEnd);
    if (tail < pos)
        return std::nullopt;
    const qsizetype contentEnd = tail;
    const std::optional<QString> rest = heldAt(html, tail);
    if (!rest || !(rest->startsWith(QStringLiteral("</body"), ci) || rest->startsWith(kNoFramesClose, ci)))
        return std::nullopt;
    text += QStringView(html).sliced(pos, contentEnd - pos);
    text += typedAfterTail(QStringView(html).sliced(tail));
    return text + *rest;
}

// Where the NOFRAMES content of an editing form that commentedPage made stands: from the end of
// the comment holding the NOFRAMES start tag to the start of the page's last comment; nothing
// when the text has no such content.
std::optional<std::pair<qsizetype, qsizetype>> noFramesContent(const QString& html) {
    qsizetype pos = html.indexOf(kCommentedFrameset, 0, ci);
    if (!heldAt(html, pos))
        return std::nullopt;
    qsizetype start = html.indexOf(kCommentedNoFrames, pos, ci);
    if (!heldAt(html, start))
        return std::nullopt;
    const qsizetype tailEnd = html.lastIndexOf(QStringLiteral("-->"));
    const qsizetype tail = tailEnd < 0 ? -1 : html.lastIndexOf(kCommentOpen, tailEnd);
    if (tail < start)
        return std::nullopt;
    return std::pair{start, tail};
}

QStringView partOf(const QString& html, std::pair<qsizetype, qsizetype> part) {
    return QStringView(html).sliced(part.first, part.second - part.first);
}

bool isAsciiOnly(QStringView text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// The content without the BODY start tag with no attributes that begins it after blanks (one the
// editor made up for content that had none); the content itself when there is none.
QString withoutMadeUpBody(QStringView content) {
    qsizetype at = 0;
    while (at < content.size() && content.at(at).isSpace())
        ++at;
    if (!content.sliced(at).startsWith(QLatin1String("<body>"), ci))
        return content.toString();
    return content.left(at).toString() + content.sliced(at + 6).toString();
}

// Whether the HTML shows nothing: no text but blanks, and no element but empty blocks, spans and
// line breaks (what the editor leaves where something was typed and taken away again).
bool bodyShowsNothing(QStringView html) {
    static const QRegularExpression emptyTag(QStringLiteral("</?(?:br|div|p|span)\\s*/?>"),
                                             QRegularExpression::CaseInsensitiveOption);
    QString rest = html.toString();
    rest.remove(emptyTag);
    return rest.trimmed().isEmpty();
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
    const qsizetype close = szHTML.lastIndexOf(kFramesetClose, -1, ci);
    if (close > open)
        return commentedPage(szHTML, open, close + kFramesetClose.size());
    // A FRAMESET that never ends: its start tag alone becomes the comment.
    const qsizetype tagEnd = endOfTag(szHTML, open);
    const qsizetype end = tagEnd < 0 ? szHTML.size() : tagEnd;
    return szHTML.left(open) + commented(QStringView(szHTML).sliced(open, end - open)) +
           commentNoFramesTags(szHTML.mid(end));
}

QString UncommentFrameset(const QString& szHTML) {
    const qsizetype open = szHTML.indexOf(kCommentedFrameset, 0, ci);
    if (open < 0)
        return szHTML;
    if (const std::optional<QString> live = releasedPage(szHTML, open))
        return *live;
    // A start tag commented alone (a FRAMESET that never ends), or comments that are not all
    // there: the first comment is released, the NOFRAMES tags after it too.
    const qsizetype close = szHTML.indexOf(QStringLiteral("-->"), open + 4);
    if (close < 0)
        return szHTML.left(open) + releasedText(QStringView(szHTML).sliced(open + kCommentOpen.size()));
    QStringView held =
        QStringView(szHTML).sliced(open + kCommentOpen.size(), close - open - kCommentOpen.size());
    if (held.endsWith(QLatin1Char(' ')))
        held.chop(1);
    return szHTML.left(open) + releasedText(held) + releaseNoFramesTags(szHTML.mid(close + 3));
}

QString LiveFramesPage(const QString& szHTML) {
    const QString live = UncommentFrameset(szHTML);
    if (!szHTML.contains(kCommentedFrameset, ci) || szHTML.contains(kCommentedNoFrames, ci))
        return live;
    // No NOFRAMES: the editor's BODY, which the page did not have, goes, or holds what was typed.
    const qsizetype frameset = live.lastIndexOf(kFramesetClose, -1, ci);
    const qsizetype b = live.indexOf(QStringLiteral("<body"), std::max<qsizetype>(0, frameset), ci);
    const qsizetype open = b < 0 ? -1 : endOfTag(live, b);
    const qsizetype close = open < 0 ? -1 : live.indexOf(QStringLiteral("</body>"), open, ci);
    if (close < 0)
        return live;
    const qsizetype end = close + QStringLiteral("</body>").size();
    const QStringView inside = QStringView(live).sliced(open, close - open);
    if (bodyShowsNothing(inside) && open - b == QStringLiteral("<body>").size())
        return live.left(b) + (inside.trimmed().isEmpty() ? inside.toString() : QString()) + live.mid(end);
    return live.left(b) + kCrLf + QStringLiteral("<noFrames>") + kCrLf + live.mid(b, end - b) + kCrLf +
           QStringLiteral("</noFrames>") + kCrLf + live.mid(end);
}

QString LiveFramesPage(const QString& szHTML, const QString& szSource, const QString& szSourceWritten) {
    const auto now = noFramesContent(szHTML);
    const auto given = noFramesContent(szSource);
    const auto was = noFramesContent(szSourceWritten);
    if (!now || !given || !was)
        return LiveFramesPage(szHTML);
    const QStringView content = partOf(szHTML, *now);
    const QStringView source = partOf(szSource, *given);
    // The source's characters may stand only where the page is in the source's character set.
    const bool sameContent = content == partOf(szSourceWritten, *was) &&
                             (isAsciiOnly(source) || QStringView(szHTML).left(now->first) ==
                                                         QStringView(szSourceWritten).left(was->first));
    QString kept = sameContent ? source.toString() : content.toString();
    if (!sameContent && !source.contains(QLatin1String("<body"), ci))
        kept = withoutMadeUpBody(content);
    return LiveFramesPage(szHTML.left(now->first) + kept + szHTML.mid(now->second));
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
