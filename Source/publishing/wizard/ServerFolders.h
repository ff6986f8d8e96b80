#pragma once

#include <QString>
#include <QtGlobal>

// The folders and files on the FTP server that the publishing wizard lists and changes: their
// paths, the names the user may give them, and how their names are shown.
namespace TamselPublishing::ServerFolders {

// What a listing gives when a folder has no more entries: the listing is complete.
constexpr qint32 NoMoreFiles = static_cast<qint32>(0x80070012);

// A path with every run of "/" made one.
QString collapseSlashes(QString path);
QString withoutLeadingSlash(const QString& path);
// The path of a name inside a folder.
QString joinPath(const QString& folder, const QString& name);

// A name typed for a new or renamed server item: one plain name, nothing that leaves the folder.
bool isPlainName(const QString& name);

// A server name as the user sees it: each hidden character as its name or code in brackets
// ("[ESC]", "[BEL]", "[U+202E]"), which every font can show.
QString visibleName(const QString& name);

// The program's FTP session is closed when the operation ends, however it ends.
struct SessionCloser {
    SessionCloser() = default;
    SessionCloser(const SessionCloser&) = delete;
    SessionCloser& operator=(const SessionCloser&) = delete;
    ~SessionCloser();
};

} // namespace TamselPublishing::ServerFolders
