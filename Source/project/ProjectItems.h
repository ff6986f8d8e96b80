#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <variant>

namespace cvProj {
class Attachment;
class Page;
class Project;
class Section;
class WebSite;
} // namespace cvProj

namespace TamselProject {

// Project item keys and what they name. A key is one segment per level, outermost first, each
// a letter (W web site, F folder, P page, A attachment) and a number of at least four digits:
// W0001F0002P0003. A segment is also the item's key in its parent's collection. Numbers from
// 10000 on have more digits, so keys are split at their letters.
//
// The procedures without an object argument work on the program's project. None of them shows
// a message; those that trap their errors log them as "AppMain." and the procedure's name.

// An item of the project model that a key names, the project itself, or nothing.
using ProjectItem = std::variant<std::monostate, cvProj::Project*, std::shared_ptr<cvProj::WebSite>,
                                 std::shared_ptr<cvProj::Section>, std::shared_ptr<cvProj::Page>,
                                 std::shared_ptr<cvProj::Attachment>>;

// The key's segments: W0001F10002P0003 gives W0001, F10002, P0003. Text before the first
// letter is a segment of its own.
QStringList KeySegments(const QString& key);

// The first character of a segment in capitals, its letter (W, F, P or A); none for an empty
// segment.
QChar SegmentLetter(const QString& segment);

// Walks the key segment by segment from parent (callers pass the project); nothing when a
// segment is not there or its letter is none of W, F, P and A. Trapped.
ProjectItem GetProjectItem(const QString& key, const ProjectItem& parent);
// One step of the walk: the item under the key's first segment in the web sites (W), folders
// (F) or pages (P) of parent; nothing for any other letter. Raises error 91 for an empty parent.
ProjectItem GetChildItem(const ProjectItem& parent, const QString& key);

// The web site whose position in the project's web sites is the number of the key's first
// segment, when that segment is a W segment. Trapped.
std::shared_ptr<cvProj::WebSite> GetWebSite(const QString& key);
// The folder that holds the item (a trailing page segment is dropped); a folder key gives the
// folder itself; nothing for a web site's key or a page directly in a web site. Trapped.
std::shared_ptr<cvProj::Section> GetFolder(const QString& key);
// The page the key names in the project; nothing (and a log entry) when it names another kind
// of item. Trapped.
std::shared_ptr<cvProj::Page> GetPage(const QString& key, cvProj::Project& project);
std::shared_ptr<cvProj::Page> GetPage(const QString& key);
// The attachment the key names. Trapped.
std::shared_ptr<cvProj::Attachment> GetAttachment(const QString& key);
// The letter of the key's last segment ("P" for W0001P0003); empty for an empty key.
QString GetTypeFromKey(const QString& key);
// The home page of the folder or web site of the key, or nothing. Trapped.
std::shared_ptr<cvProj::Page> GetDefaultPage(const QString& key);

// The disk folder of the item's folder: the preview folder joined with the folder's stored
// working folder, or the preview folder itself for items directly in a web site. A stored
// folder that would lead outside the preview folder gives "" (and a log entry).
QString GetFolderPath(const QString& key);
// "media" in GetFolderPath of the key; "" when that is "".
QString GetMediaFolder(const QString& key);

// The page key of the active editor window; empty until a page is shown.
void SetCurrentPageKey(const QString& key);
QString GetCurrentPageKey();

// Whether an editor window with that page key is open.
bool FindDocumentWindow(const QString& key);
// Closes the editor window of that page key, if one is open; errors are ignored.
void CloseDocumentWindow(const QString& key);

// Whether a modal dialog of the program is shown. Hidden windows, the main window and the
// editor windows do not count.
bool IsDialogOpen();

// The smallest n from 1 for which prefix + n + "." + extension does not exist in the folder;
// 0 when the folder does not exist.
qint32 GetUniqueFileName(const QString& prefix, const QString& extension, const QString& folder);

} // namespace TamselProject
