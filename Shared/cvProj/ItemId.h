#pragma once

#include <QString>

// Item IDs of web sites, folders and pages: one segment per level, each a letter and a number
// of at least four digits (W0001F0002P0003). Numbers from 10000 on have more digits, so IDs are
// split at their letters, never at fixed widths.
namespace cvProj::ItemId {

// The letter and the number with at least four digits: W0001, P10000.
inline QString segment(QChar letter, qint32 number) {
    return letter + QStringLiteral("%1").arg(number, 4, 10, QLatin1Char('0'));
}

// Position of the last segment's letter, or -1 when the ID has none.
inline qsizetype lastSegmentStart(const QString& id) {
    for (qsizetype i = id.size() - 1; i >= 0; --i)
        if (id.at(i).isLetter())
            return i;
    return -1;
}

// The last segment (W0001F0002P0003 gives P0003); the whole ID when it has no letter.
inline QString lastSegment(const QString& id) {
    const qsizetype start = lastSegmentStart(id);
    return start < 0 ? id : id.mid(start);
}

// Whether the ID ends in a segment: a letter followed by at least four digits.
inline bool hasSegment(const QString& id) {
    const qsizetype start = lastSegmentStart(id);
    if (start < 0 || id.size() - start < 5)
        return false;
    for (qsizetype i = start + 1; i < id.size(); ++i)
        if (!id.at(i).isDigit())
            return false;
    return true;
}

// The ID without its last segment (W0001F0002P0003 gives W0001F0002).
inline QString parentPart(const QString& id) {
    const qsizetype start = lastSegmentStart(id);
    return start < 0 ? QString() : id.left(start);
}

} // namespace cvProj::ItemId
