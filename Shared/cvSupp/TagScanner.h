#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <functional>

namespace cvSupp {

// One attribute of a scanned tag, with where its value lies in the scanned text.
struct ScannedAttribute {
    QString name;              // as written
    QString value;             // character references decoded; empty for a bare attribute
    qsizetype valueStart = -1; // offset of the raw value text (inside any quotes); -1 for a bare attribute
    qsizetype valueLength = 0; // length of the raw value text, without the quotes
    QChar quote;               // u'"', u'\'' or a null QChar for an unquoted value
};

// One start or end tag of the scanned text.
struct ScannedTag {
    QString name;         // lower case, without "/"
    bool closing = false; // an end tag ("</a>")
    qsizetype start = 0;  // offset of "<"
    qsizetype end = 0;    // offset just past ">"
    QList<ScannedAttribute> attributes;

    // The first attribute of that name, case ignored; nullptr when there is none.
    const ScannedAttribute* attribute(QStringView name) const;
};

// What a caller wants skipped beyond the scanner's own rules.
struct ScanOptions {
    // The body of NOFRAMES is skipped like SCRIPT text (its end tag is given), for readers of
    // a frameset, to whom the page shown without frames is no markup.
    bool skipNoFrames = false;
};

// Reads the tags of a page's text without a browser engine, so that a file can be changed in
// place: every byte outside what the caller replaces stays as it was.
class TagScanner {
public:
    // Every tag of the text in order. Comments, "<!...>" and "<?...>" give none; the text of
    // SCRIPT, STYLE, TITLE and TEXTAREA is skipped up to its end tag (which is given); a NOFRAMES
    // body is markup unless the options skip it. A "<" that starts no tag is text. An
    // unterminated tag at the end gives none. One pass over the text.
    static QList<ScannedTag> Scan(QStringView text, const ScanOptions& options = {});
    // The same tags one at a time, for a reader that needs no list of them all: a page's list
    // takes more memory than its text. The tag is valid during the call only; the visitor
    // returns false to stop the scan.
    static void Visit(QStringView text, const std::function<bool(const ScannedTag&)>& visitor,
                      const ScanOptions& options = {});
};

// Decodes the character references of a text: "&amp;", "&#10003;", "&#x2713;" and the common
// named ones. A reference that names nothing stays as written.
QString DecodeCharacterReferences(QStringView text);

} // namespace cvSupp
