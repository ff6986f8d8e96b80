#pragma once

#include <QString>

namespace TamselDialogs {

// What a media source (an image's or a video's file, as a dialog holds it) names.
enum class MediaSourceKind {
    None,         // empty or blank
    WebAddress,   // an address with a scheme other than "file" ("https://x.test/a.gif", "data:...")
    FileAddress,  // a "file:" address of a local file
    LocalPath,    // an absolute path on this computer
    PageRelative, // a path relative to the page's folder ("media/a.gif", "a.gif")
};

MediaSourceKind ClassifyMediaSource(const QString& source);

// Whether the source names a file on this computer that a page does not reach yet: a file
// address or an absolute path. Only such files are copied into a page's media folder.
bool IsLocalMediaFile(const QString& source);

// The disk path of the file the source names: a file address as a path, an absolute path as it
// is, a page-relative path joined to the page's folder (never to the working directory); "" for
// a web address or an empty source. The file need not exist.
QString MediaSourcePath(const QString& source, const QString& pageFolder);

// The default caption of a media file: the file name of the path in lower case, followed by
// " (" + its size as FormatByteSize writes it + ")" when the file exists and is not empty.
QString GetMediaInfoCaption(const QString& szPath);

} // namespace TamselDialogs
