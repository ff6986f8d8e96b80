#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace Platform::Html {

// The subset of Rich Text Format that the source view uses: plain text in runs of one colour
// (a colour table and \cf switches), paragraphs, tabs and the escapes for "\", "{", "}" and
// characters outside ASCII. Everything else in a document read is skipped.
namespace RtfText {

// A colour as 0xRRGGBB; Auto stands for the reader's default colour (an empty table entry).
constexpr quint32 Auto = 0xFFFFFFFFu;

struct Run {
    QString text; // "\n" separates paragraphs
    quint32 colour = Auto;
    bool operator==(const Run&) const = default;
};

// Writes the runs as RTF. The colour table always starts with black and lists each colour the
// runs use; a run's colour is switched on with \cfN where it changes.
QByteArray write(const QList<Run>& runs, const QString& fontFamily = QStringLiteral("Courier New"),
                 int pointSize = 10);

// Reads RTF into runs of one colour each (adjacent runs of the same colour are joined). Text
// outside any group, a missing closing brace or an unknown control word is tolerated.
QList<Run> read(const QByteArray& rtf);

} // namespace RtfText
} // namespace Platform::Html
