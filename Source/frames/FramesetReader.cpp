/*
 * Reads a frameset page's text into the frame records and collects notices about what could not be
 * read. The text is scanned into tags, the names of the FRAMESETs give the styles to read, and a
 * Reader then walks the tags once for each style. A recipe per style tells which entry of a rows
 * or cols list sizes which frame. The passes write to the same records, so a later style
 * overwrites an earlier one, and the last one read becomes the resulting style.
 */
#include "FramesetReader.h"

#include "FrameNumber.h"
#include "FrameStyles.h"

#include "cvSupp/TagScanner.h"

#include <QList>

using cvSupp::ScannedAttribute;
using cvSupp::ScannedTag;
using cvSupp::ScanOptions;
using cvSupp::TagScanner;

namespace TamselFrames {

namespace {

// Where a frame's size comes from: the list attribute and its entry (1 to 3).
struct SizeSource {
    int frame;
    const char16_t* list;
    int entry;
};

struct Recipe {
    QList<SizeSource> outer;
    QList<SizeSource> inner; // empty for styles without a nested FRAMESET
};

// Frames are numbered in the order of their FRAME tags, which need not match the list entries. In
// style 6 the second outer row holds the nested FRAMESET with frames 2 and 3, so frame 4 takes
// rows entry 3. The default case serves the plain two-row styles 3, 4, 5 and 7.
Recipe RecipeOf(int style) {
    switch (style) {
    case 1:
        return {{{1, u"rows", 1}}, {{2, u"cols", 1}, {3, u"cols", 2}}};
    case 2:
    case 10:
        return {{{1, u"cols", 1}, {2, u"cols", 2}}, {}};
    case 6:
        return {{{1, u"rows", 1}, {4, u"rows", 3}}, {{2, u"cols", 1}, {3, u"cols", 2}}};
    case 8:
        return {{{1, u"cols", 1}}, {{2, u"rows", 1}, {3, u"rows", 2}}};
    case 9:
        return {{{1, u"rows", 1}, {2, u"rows", 2}, {3, u"rows", 3}}, {}};
    default:
        return {{{1, u"rows", 1}, {2, u"rows", 2}}, {}};
    }
}

// A text from the page as a notice shows it: quoted, a long one cut short.
QString QuotedExcerpt(const QString& text) {
    constexpr qsizetype kShown = 40;
    return u'"' + (text.size() > kShown ? text.left(kShown) + QStringLiteral("...") : text) + u'"';
}

// Holds references only, so the tags, the records and the problem list must outlive it.
class Reader {
public:
    Reader(const QList<ScannedTag>& tags, FrameRecords& records, QStringList& problems)
        : m_tags(tags), m_records(records), m_problems(problems) {}

    // Fills the records for the style from the document's first FRAMESET on.
    void ReadFramesetStyle(int style) {
        // FindNext looks after the given position, so -1 lets it reach the first tag. The first
        // FRAMESET is used even when another one carried the style's name. For style 0 the records
        // stay untouched.
        qsizetype position = FindNext(-1, u"frameset");
        if (position < 0 || !IsFrameStyle(style))
            return;
        const Recipe recipe = RecipeOf(style);
        ReadSizesAndBorders(m_tags.at(position), recipe.outer);
        for (int frame = 1; frame <= FrameCount(style); ++frame) {
            position = FindNext(position, u"frame");
            // Stopping here leaves the name, source, margins and scrolling of this and later
            // frames as they were, though sizes and borders from the FRAMESETs already passed have
            // been set.
            if (position < 0) {
                m_problems.append(QStringLiteral("The FRAME of frame %1 is missing.").arg(frame));
                return;
            }
            ReadFrame(m_tags.at(position), frame);
            // The search position moves on to the nested FRAMESET, so frame 2 is the first FRAME
            // after that tag.
            if (frame == 1 && !recipe.inner.isEmpty()) {
                position = FindNext(position, u"frameset");
                if (position < 0) {
                    m_problems.append(QStringLiteral("The nested FRAMESET after frame 1 is missing."));
                    return;
                }
                ReadSizesAndBorders(m_tags.at(position), recipe.inner);
            }
        }
        reportExtraFrames(position);
    }

private:
    qsizetype FindNext(qsizetype from, QStringView name) const {
        for (qsizetype at = from + 1; at < m_tags.size(); ++at) {
            if (!m_tags.at(at).closing && m_tags.at(at).name == name)
                return at;
        }
        return -1;
    }

    // A missing attribute and an empty one both read as an empty text. Number turns that into 0,
    // so a FRAME without marginwidth gets 0 and not the record's initial 10.
    static QString Value(const ScannedTag& tag, QStringView name) {
        const ScannedAttribute* attribute = tag.attribute(name);
        return attribute ? attribute->value : QString();
    }

    qint16 Number(const QString& text) {
        const FrameNumber number = ReadFrameNumber(text);
        if (number.clamped) {
            m_problems.append(QStringLiteral("The number %1 lies beyond -32768 to 32767; %2 is used.")
                                  .arg(QuotedExcerpt(text))
                                  .arg(number.value));
        }
        return number.value;
    }

    FrameRecord& record(int frame) { return m_records.at(frame - 1); }

    void ReadSizesAndBorders(const ScannedTag& frameset, const QList<SizeSource>& sources) {
        for (const SizeSource& each : sources)
            ParseFrameSize(Value(frameset, each.list), each.entry, record(each.frame));
        for (const SizeSource& each : sources)
            ParseFrameBorder(Value(frameset, u"frameborder"), Value(frameset, u"framespacing"),
                             record(each.frame));
    }

    // For "20%,*" entry 1 is "20%", entry 2 is "*" and entry 3 is missing. A missing entry still
    // returns the whole list, so the caller must check the flag before using the text. Entry 1
    // never counts as missing, even in an empty list.
    static QString Entry(const QString& list, int entry, bool& missing) {
        const qsizetype c1 = list.indexOf(u',');
        const qsizetype c2 = c1 < 0 ? -1 : list.indexOf(u',', c1 + 1);
        missing = false;
        switch (entry) {
        case 1:
            return c1 < 0 ? list : list.left(c1);
        case 2:
            missing = c1 < 0;
            return c2 < 0 ? list.mid(c1 + 1) : list.mid(c1 + 1, c2 - c1 - 1);
        default:
            missing = c2 < 0;
            return list.mid(c2 + 1);
        }
    }

    void ParseFrameSize(const QString& list, int entry, FrameRecord& frame) {
        // These 10 percent stand only when the list is too short for the entry. Otherwise "30%"
        // gives 30 with unit 1, "120" gives 120 with unit 0, and "*" gives -1 with unit 0.
        frame.size = 10;
        frame.unit = 1;
        bool missing = false;
        const QString text = Entry(list, entry, missing);
        if (missing)
            return;
        frame.size = text == u"*" ? qint16(-1) : Number(text);
        frame.unit = text.endsWith(u'%') ? 1 : 0;
    }

    // The framespacing counts only when frameborder is "yes" in upper or lower case; any other
    // value, or none, gives 0, which means no border.
    void ParseFrameBorder(const QString& frameborder, const QString& framespacing, FrameRecord& frame) {
        frame.borderWidth = frameborder.compare(u"yes", Qt::CaseInsensitive) == 0 ? Number(framespacing) : 0;
    }

    // A missing or unknown value matches no branch, so the frame keeps the scrolling it had
    // before.
    static void ParseScrolling(const QString& text, FrameRecord& frame) {
        if (text.compare(u"no", Qt::CaseInsensitive) == 0)
            frame.scrolling = 1;
        else if (text.compare(u"yes", Qt::CaseInsensitive) == 0)
            frame.scrolling = 0;
        else if (text.compare(u"auto", Qt::CaseInsensitive) == 0)
            frame.scrolling = 2;
    }

    // The mere presence of noresize fixes the frame, whatever its value. The record's inUse and
    // orientation are not set by reading.
    void ReadFrame(const ScannedTag& tag, int k) {
        FrameRecord& frame = record(k);
        frame.source = Value(tag, u"src");
        frame.name = Value(tag, u"name");
        ParseScrolling(Value(tag, u"scrolling"), frame);
        frame.resizable = tag.attribute(u"noresize") == nullptr;
        frame.marginHeight = Number(Value(tag, u"marginheight"));
        frame.marginWidth = Number(Value(tag, u"marginwidth"));
    }

    // Starts after the last tag that was read, so the style's own frames are not counted.
    void reportExtraFrames(qsizetype position) {
        int extra = 0;
        for (qsizetype at = FindNext(position, u"frame"); at >= 0; at = FindNext(at, u"frame"))
            ++extra;
        if (extra == 1)
            m_problems.append(QStringLiteral("1 FRAME beyond the style's frames is left out."));
        else if (extra > 1)
            m_problems.append(QStringLiteral("%1 FRAMEs beyond the style's frames are left out.").arg(extra));
    }

    const QList<ScannedTag>& m_tags;
    FrameRecords& m_records;
    QStringList& m_problems;
};

// The styles of the named FRAMESETs in the order in which they are read: each style once, at
// its last occurrence, since reading a style again writes the same values again.
QList<int> NamedStyles(const QList<ScannedTag>& tags, QString& lastName) {
    QList<int> styles;
    for (const ScannedTag& tag : tags) {
        if (tag.closing || tag.name != u"frameset")
            continue;
        const ScannedAttribute* name = tag.attribute(u"name");
        if (!name || name->value.isEmpty())
            continue;
        const int style = GetStyleFromName(name->value);
        // An unknown name gives 0 and is listed like a style. Names of styles 2, 5 and 2 again
        // leave the order 5, 2, so the last name in the text is also the last one read.
        styles.removeOne(style);
        styles.append(style);
        lastName = name->value;
    }
    return styles;
}

} // namespace

FramesetReading ReadFrameset(const QString& text, FrameRecords& records) {
    const QList<ScannedTag> tags = TagScanner::Scan(text, ScanOptions{.skipNoFrames = true});
    FramesetReading reading;
    QString lastName;
    const QList<int> styles = NamedStyles(tags, lastName);
    if (styles.isEmpty()) {
        reading.problems.append(QStringLiteral("No FRAMESET carries the name of a frame style."));
        return reading;
    }
    for (int style : styles) {
        // Only the notices of the last pass survive. When the last name is unknown, its pass reads
        // nothing and the records keep what earlier named styles wrote.
        reading.problems.clear();
        Reader(tags, records, reading.problems).ReadFramesetStyle(style);
    }
    reading.style = styles.last();
    if (reading.style == 0)
        reading.problems.prepend(QStringLiteral("The FRAMESET name %1 is not the name of a frame style.")
                                     .arg(QuotedExcerpt(lastName)));
    return reading;
}

} // namespace TamselFrames
