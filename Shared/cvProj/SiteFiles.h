#pragma once

#include <QList>
#include <QString>

namespace cvProj {

class Project;

// One file of a published site: where it lies on this computer, and its path in the site
// ("news/story.htm", "media/logo.gif"), "/"-separated and relative to the site's top folder.
struct SiteFile {
    QString localPath;
    QString sitePath;

    bool operator==(const SiteFile&) const = default;
};

// What a published site is, in the one place that says it: the page files of every web site of
// the project, and the files those pages use (their attachments, and the pictures, frames,
// style sheets and other files their HTML names), each in its folder below the working folder.
// Nothing else of the working folder belongs to it: the program's own files there (the
// quick-start wizard's notification, the project's thumbnail, the default template and its
// picture) never leave the computer, and neither does anything outside the working folder.
class SiteFiles {
public:
    // Every file once, in the order the web sites, their folders and pages come, each page
    // before the files it uses; names of missing files are left out.
    static QList<SiteFile> List(Project& project);

    // The files the HTML of a page names (src, href, background and the like, and "url(...)"
    // in style text), as local paths of existing files inside root; pageFolder is the folder
    // relative names start from. Addresses of other computers, fragments and folders name none.
    static QStringList ReferencedFiles(const QByteArray& html, const QString& pageFolder,
                                       const QString& root);

    // The largest page file whose references are read; a larger one is still published.
    static constexpr qint64 MaxScannedPageBytes = 16 * 1024 * 1024;
};

} // namespace cvProj
