/*
 * Turns frame records into the HTML frame block of a page. GetHtml puts the two markers around
 * what Builder::body returns, and body picks the layout of the style and joins it from outer,
 * nested, frameLine and close. Frames are numbered from 1 everywhere except in frame(), which
 * turns the number into a list position. The records are read through a reference and are not
 * changed.
 */
#include "FramesetWriter.h"

#include "FrameStyles.h"

namespace TamselFrames {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kStartMarker =
    QStringLiteral("<!-- Modifying the HTML contained within this block may cause the Frame Properties "
                   "Dialog to misinterpret the current settings -->");
const QString kEndMarker = QStringLiteral("<!-- End of Frame block -->");

QString Quoted(const QString& text) {
    return u'"' + text + u'"';
}

QString Quoted(int number) {
    return Quoted(QString::number(number));
}

// A name or source as an attribute value: the characters that would end it, or end the
// comment of the editing form, are written as references.
QString QuotedValue(const QString& text) {
    QString escaped;
    escaped.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        // Each character is read once, so the ampersand of a reference just appended is not
        // escaped again. Text that already holds a reference is: R&amp;D in a record comes out as
        // R&amp;amp;D, so the records must hold plain, decoded text.
        case u'&':
            escaped.append(u"&amp;"_qs);
            break;
        case u'"':
            escaped.append(u"&quot;"_qs);
            break;
        case u'<':
            escaped.append(u"&lt;"_qs);
            break;
        case u'>':
            escaped.append(u"&gt;"_qs);
            break;
        default:
            escaped += c;
        }
    }
    return Quoted(escaped);
}

class Builder {
public:
    explicit Builder(const FrameRecords& records) : m_records(records) {}

    // k counts from 1. Style 6 goes up to frame 4, so the list must hold at least as many records
    // as its style uses.
    const FrameRecord& frame(int k) const { return m_records.at(k - 1); }

    // A size of -1 stands for the rest of the space. With the unit added by S, size 30 gives 30%
    // for unit 1 and plain 30 for unit 0.
    QString GetFrameSize(int k) const {
        return frame(k).size == -1 ? QStringLiteral("*") : QString::number(frame(k).size);
    }
    // "*" stays "*" whatever the unit.
    QString GetFrameSizeUnit(int k) const {
        return frame(k).unit != 0 && frame(k).size != -1 ? QStringLiteral("%") : QString();
    }
    QString S(int k) const { return GetFrameSize(k) + GetFrameSizeUnit(k); }

    // Width 2 gives borders 2, frameborder yes and framespacing 2; width 0 gives borders 0 and
    // frameborder no, with no framespacing.
    QString GetFrameBorders(int k) const {
        const int width = frame(k).borderWidth;
        QString text = QStringLiteral(" borders=") + Quoted(width);
        if (width >= 1)
            return text + QStringLiteral(" frameborder=") + Quoted(QStringLiteral("yes")) +
                   QStringLiteral(" framespacing=") + Quoted(width);
        return text + QStringLiteral(" frameborder=") + Quoted(QStringLiteral("no"));
    }
    QString GetFrameScrolling(int k) const {
        switch (frame(k).scrolling) {
        case 0:
            return QStringLiteral("yes");
        case 1:
            return QStringLiteral("no");
        default:
            return QStringLiteral("auto");
        }
    }
    QString GetFrameNoResize(int k) const {
        return frame(k).resizable ? QString() : QStringLiteral(" NORESIZE");
    }
    QString GetFrameMargins(int k) const {
        return QStringLiteral(" marginheight=") + Quoted(frame(k).marginHeight) +
               QStringLiteral(" marginwidth=") + Quoted(frame(k).marginWidth) + u' ';
    }

    QString outer(int style, const QString& list) const {
        return QStringLiteral("<frameset name=") + QuotedValue(FrameStyleName(style)) + GetFrameBorders(1) +
               list + u'>' + kCrLf;
    }
    // Carries no name, because the reader takes the style from the last named FRAMESET, which must
    // stay the outer one. Its borders come from frame 2, as the outer ones come from frame 1.
    QString nested(const QString& list) const {
        return QStringLiteral("<frameset ") + GetFrameBorders(2) + list + u'>' + kCrLf;
    }
    QString frameLine(int k) const {
        return QStringLiteral("<frame src=") + QuotedValue(frame(k).source) + QStringLiteral(" name=") +
               QuotedValue(frame(k).name) + QStringLiteral(" scrolling=") + Quoted(GetFrameScrolling(k)) +
               GetFrameNoResize(k) + GetFrameMargins(k) + u'>' + kCrLf;
    }
    static QString close() { return QStringLiteral("</frameset>") + kCrLf; }
    static QString rows(const QString& list) { return QStringLiteral(" rows=") + Quoted(list); }
    static QString cols(const QString& list) { return QStringLiteral(" cols=") + Quoted(list); }

    // Style 1 with sizes 20% and 30% gives rows 20%,* outside and cols 30%,* inside; the size of
    // frame 3 is not written. Each outer or nested call needs its own close, and the frames must
    // follow in the order of the size list.
    QString body(int style) const {
        const QString comma = QStringLiteral(",");
        switch (style) {
        case 1:
            return outer(1, rows(S(1) + u",*"_qs)) + frameLine(1) + nested(cols(S(2) + u",*"_qs)) +
                   frameLine(2) + frameLine(3) + close() + close();
        case 2:
            return outer(2, cols(S(1) + u",*"_qs)) + frameLine(1) + frameLine(2) + close();
        case 3:
        // Both styles share one layout and differ only in the name written by outer; the sized
        // frame is the second one.
        case 4:
            return outer(style, rows(u"*,"_qs + S(2))) + frameLine(1) + frameLine(2) + close();
        case 5:
            return outer(5, rows(S(1) + u",*"_qs)) + frameLine(1) + frameLine(2) + close();
        case 6:
            return outer(6, rows(S(1) + u",*,"_qs + S(4))) + frameLine(1) +
                   nested(u' ' + cols(S(2) + u",*"_qs)) + frameLine(2) + frameLine(3) + close() +
                   frameLine(4) + close();
        case 7:
            return outer(7, rows(S(1) + comma + S(2))) + frameLine(1) + frameLine(2) + close();
        case 8:
            return outer(8, cols(S(1) + u",*"_qs)) + frameLine(1) + nested(rows(S(2) + u",*"_qs)) +
                   frameLine(2) + frameLine(3) + close() + close();
        case 9:
            return outer(9, rows(S(1) + comma + S(2) + u",*"_qs)) + frameLine(1) + frameLine(2) +
                   frameLine(3) + close();
        case 10:
            return outer(10, cols(S(1) + comma + S(2))) + frameLine(1) + frameLine(2) + close();
        default:
            return QString();
        }
    }

private:
    const FrameRecords& m_records;
};

} // namespace

QString GetHtml(const FrameRecords& records, int style) {
    return kStartMarker + kCrLf + Builder(records).body(style) + kEndMarker + kCrLf;
}

} // namespace TamselFrames
