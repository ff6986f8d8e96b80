#pragma once

#include <QList>
#include <QString>

namespace TamselCore {

// One line of the help's contents: a topic's title, its page (a file name of the help folder)
// and its depth (0 at the top).
struct HelpContentsEntry {
    QString title;
    QString page;
    int level = 0;

    bool operator==(const HelpContentsEntry&) const = default;
};

// Reads the contents of the help: the file "contents.txt" of the help folder, one topic a line,
// "title|page", indented by two blanks a level; blank lines and lines that start with "#" are
// notes. A line that is not "title|page", or whose page is no file of the help folder itself, is
// left out; a line indented more than one level below the line before it is taken as one level
// below it. A missing or unreadable file gives no contents.
QList<HelpContentsEntry> ReadHelpContents(const QString& folder);

// The name of the contents file.
inline constexpr char16_t HelpContentsFile[] = u"contents.txt";

} // namespace TamselCore
