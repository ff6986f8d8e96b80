/*
 * Resolves textual item keys to objects of the project model, and from these derives folders, home
 * pages and disk paths. Keys are split into segments, and GetProjectItem walks them from a parent,
 * one collection lookup per segment; the typed getters narrow its result or give null. Errors
 * raised inside the walk end at the trap of the procedure that started it, so callers see an empty
 * result. The current page key is the one piece of state held here; open editors are found through
 * the program's document list.
 */
#include "ProjectItems.h"

#include "DocumentWindow.h"
#include "ErrorTrap.h"
#include "FunctionLibrary/PathFunctions.h"
#include "Platform/ComError.h"
#include "Platform/ErrorNumbers.h"
#include "Platform/PathConfinement.h"
#include "ProgramObjects.h"
#include "core/Settings.h"
#include "cvProj/Attachments.h"
#include "cvProj/Page.h"
#include "cvProj/Pages.h"
#include "cvProj/Project.h"
#include "cvProj/Section.h"
#include "cvProj/Sections.h"
#include "cvProj/WebSite.h"
#include "cvProj/WebSites.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QWidget>

namespace TamselProject {

using TamselCore::LogError;
using TamselCore::Settings;

namespace {

using Platform::ComError;
namespace Errors = Platform::ErrorNumbers;

// Shared by the setter and getter below; the key is stored as given and not checked against the
// project.
QString& currentPageKey() {
    static QString key;
    return key;
}

// Being noreturn lets lookup and as end in a call to it without a return value.
[[noreturn]] void raise(qint32 number, const QString& procedure) {
    throw ComError(number, QStringLiteral("Tamsel"), QStringLiteral("AppMain.") + procedure);
}

// The item under segment in the collection that the segment's letter selects on parent. An
// object without that collection raises 438, as a late-bound call would; a letter that names no
// collection gives nothing.
ProjectItem lookup(const ProjectItem& parent, const QString& segment, bool withAttachments,
                   const QString& procedure) {
    // Tested before the letter, so an empty parent raises even for a segment that names no
    // collection.
    if (std::holds_alternative<std::monostate>(parent))
        raise(Errors::ObjectVariableNotSet, procedure);
    const QChar letter = SegmentLetter(segment);
    // Turns a null pointer into the empty alternative, so callers have a single form of "nothing"
    // to test for.
    const auto result = [](const auto& item) -> ProjectItem {
        if (!item)
            return std::monostate();
        return item;
    };
    if (letter == QLatin1Char('W')) {
        if (auto* const* project = std::get_if<cvProj::Project*>(&parent))
            return result((*project)->WebSites()->Item(segment));
    } else if (letter == QLatin1Char('F')) {
        if (const auto* site = std::get_if<std::shared_ptr<cvProj::WebSite>>(&parent))
            return result((*site)->Sections()->Item(segment));
        if (const auto* section = std::get_if<std::shared_ptr<cvProj::Section>>(&parent))
            return result((*section)->Sections()->Item(segment));
    } else if (letter == QLatin1Char('P')) {
        if (const auto* site = std::get_if<std::shared_ptr<cvProj::WebSite>>(&parent))
            return result((*site)->Pages()->Item(segment));
        if (const auto* section = std::get_if<std::shared_ptr<cvProj::Section>>(&parent))
            return result((*section)->Pages()->Item(segment));
    } else if (letter == QLatin1Char('A') && withAttachments) {
        if (const auto* page = std::get_if<std::shared_ptr<cvProj::Page>>(&parent))
            return result((*page)->Attachments()->Item(segment));
        if (auto* const* project = std::get_if<cvProj::Project*>(&parent))
            return result((*project)->Attachments()->Item(segment));
    } else {
        return std::monostate();
    }
    // Reached when the letter is known but parent has no such collection, for example an F segment
    // below a page.
    raise(Errors::ObjectDoesNotSupportMember, procedure);
}

// Keeps "not there" apart from "another kind of item": the first gives null quietly, the second
// raises, so that the caller's trap logs it.
template <typename T> std::shared_ptr<T> as(const ProjectItem& item, const QString& procedure) {
    if (std::holds_alternative<std::monostate>(item))
        return nullptr;
    if (const auto* typed = std::get_if<std::shared_ptr<T>>(&item))
        return *typed;
    raise(Errors::TypeMismatch, procedure);
}

// The key without its last segment when that is a page segment.
QString withoutPageSegment(const QString& key) {
    // W0001F0002P0003 becomes W0001F0002, while a key ending in another letter comes back
    // unchanged.
    QStringList segments = KeySegments(key);
    if (!segments.isEmpty() && SegmentLetter(segments.last()) == QLatin1Char('P'))
        segments.removeLast();
    return segments.join(QString());
}

std::shared_ptr<cvProj::Page> firstDefaultPage(cvProj::Pages& pages) {
    for (const auto& page : pages)
        if (page->Default())
            return page;
    return nullptr;
}

} // namespace

QStringList KeySegments(const QString& key) {
    QStringList segments;
    QString segment;
    for (const QChar c : key) {
        // A letter closes the segment before it; the empty test stops the key's first letter from
        // adding an empty segment. In W0001F0002, reaching F stores W0001 and starts the next one,
        // which is stored after the loop.
        if (c.isLetter() && !segment.isEmpty()) {
            segments << segment;
            segment.clear();
        }
        segment += c;
    }
    if (!segment.isEmpty())
        segments << segment;
    return segments;
}

QChar SegmentLetter(const QString& segment) {
    return segment.isEmpty() ? QChar() : segment.at(0).toUpper();
}

ProjectItem GetChildItem(const ProjectItem& parent, const QString& key) {
    // An empty key gives an empty segment here, which names no collection and so yields nothing.
    return lookup(parent, KeySegments(key).value(0), false, QStringLiteral("GetChildItem"));
}

ProjectItem GetProjectItem(const QString& key, const ProjectItem& parent) {
    ProjectItem result;
    trapErrors(QStringLiteral("AppMain.GetProjectItem"), [&] {
        QStringList remaining = KeySegments(key);
        ProjectItem current = parent;
        // Stops one segment short, because an attachment is accepted only as the last one. For
        // W0001F0002P0003 the loop takes W0001 and F0002 and leaves P0003 to the lookup below. If
        // a step finds nothing while two or more segments remain, the next step raises error 91;
        // with one left, the test after the loop returns quietly.
        while (remaining.size() > 1) {
            current = GetChildItem(current, remaining.takeFirst());
        }
        if (remaining.isEmpty() || std::holds_alternative<std::monostate>(current))
            return;
        result = lookup(current, remaining.first(), true, QStringLiteral("GetProjectItem"));
    });
    return result;
}

std::shared_ptr<cvProj::WebSite> GetWebSite(const QString& key) {
    std::shared_ptr<cvProj::WebSite> result;
    trapErrors(QStringLiteral("AppMain.GetWebSite"), [&] {
        const QString first = KeySegments(key).value(0);
        if (SegmentLetter(first) != QLatin1Char('W'))
            return;
        bool ok = false;
        // The number is used as a position counted from 1, not as a collection key: W0002F0001
        // asks for Item(2). A number that does not parse or is out of range gives null without
        // raising.
        const int number = first.mid(1).toInt(&ok);
        const auto sites = TheProject().WebSites();
        if (ok && number >= 1 && number <= sites->Count())
            result = sites->Item(number);
    });
    return result;
}

std::shared_ptr<cvProj::Section> GetFolder(const QString& key) {
    std::shared_ptr<cvProj::Section> result;
    trapErrors(QStringLiteral("AppMain.GetFolder"), [&] {
        const QString folderKey = withoutPageSegment(key);
        // A single segment is a web site or an item of the project itself, so there is no folder
        // to look for.
        if (KeySegments(folderKey).size() <= 1)
            return;
        result = as<cvProj::Section>(GetProjectItem(folderKey, &TheProject()), QStringLiteral("GetFolder"));
    });
    return result;
}

std::shared_ptr<cvProj::Page> GetPage(const QString& key, cvProj::Project& project) {
    std::shared_ptr<cvProj::Page> result;
    trapErrors(QStringLiteral("AppMain.GetPage"),
               [&] { result = as<cvProj::Page>(GetProjectItem(key, &project), QStringLiteral("GetPage")); });
    return result;
}

std::shared_ptr<cvProj::Page> GetPage(const QString& key) {
    std::shared_ptr<cvProj::Page> result;
    // This trap also covers TheProject(), which is evaluated before the other overload sets up its
    // own.
    trapErrors(QStringLiteral("AppMain.GetPage"), [&] { result = GetPage(key, TheProject()); });
    return result;
}

std::shared_ptr<cvProj::Attachment> GetAttachment(const QString& key) {
    std::shared_ptr<cvProj::Attachment> result;
    trapErrors(QStringLiteral("AppMain.GetAttachment"), [&] {
        result = as<cvProj::Attachment>(GetProjectItem(key, &TheProject()), QStringLiteral("GetAttachment"));
    });
    return result;
}

QString GetTypeFromKey(const QString& key) {
    const QStringList segments = KeySegments(key);
    // Keeps the letter's case as written, unlike SegmentLetter, so "w0001p0003" gives "p".
    return segments.isEmpty() ? QString() : segments.last().left(1);
}

std::shared_ptr<cvProj::Page> GetDefaultPage(const QString& key) {
    std::shared_ptr<cvProj::Page> result;
    trapErrors(QStringLiteral("AppMain.GetDefaultPage"), [&] {
        // The folder must be tried first: GetWebSite reads just the first segment and would also
        // succeed for a folder's key. A folder without a default page gives null; the web site's
        // pages are not tried instead.
        if (const auto folder = GetFolder(key))
            result = firstDefaultPage(*folder->Pages());
        else if (const auto site = GetWebSite(key))
            result = firstDefaultPage(*site->Pages());
    });
    return result;
}

QString GetFolderPath(const QString& key) {
    const QString preview = Settings::instance().PreviewFolder;
    const auto folder = GetFolder(key);
    // Also taken when the key's folder cannot be found, so the preview folder does not prove that
    // the item lies directly in a web site.
    if (!folder)
        return preview;
    const auto path = Platform::confinedJoin(preview, folder->WorkingFolder());
    if (!path) {
        LogError(Errors::BadFileNameOrNumber, QStringLiteral("AppMain.GetFolderPath"),
                 QStringLiteral("The folder path \"%1\" leads outside the preview folder.")
                     .arg(folder->WorkingFolder()));
        return QString();
    }
    return *path;
}

QString GetMediaFolder(const QString& key) {
    const QString folder = GetFolderPath(key);
    // Passes the refusal on instead of building a path from an empty folder.
    return folder.isEmpty() ? QString() : FunctionLibrary::BuildPath(folder, QStringLiteral("media"));
}

void SetCurrentPageKey(const QString& key) {
    currentPageKey() = key;
}

QString GetCurrentPageKey() {
    return currentPageKey();
}

bool FindDocumentWindow(const QString& key) {
    const OpenDocuments& documents = ProgramObjects::instance().Documents();
    // Positions count from 1, and an empty one is skipped before its tag is read. The tag must
    // match exactly, including case.
    for (int i = 1; i <= documents.Count(); ++i)
        if (documents.Item(i) && documents.Item(i)->Tag() == key)
            return true;
    return false;
}

void CloseDocumentWindow(const QString& key) {
    try {
        if (!FindDocumentWindow(key))
            return;
        if (DocumentWindow* window = ProgramObjects::instance().Documents().Item(key))
            window->Unload();
    } catch (...) {
        // A window that fails to unload is left open; the item's removal goes on regardless.
    }
}

bool IsDialogOpen() {
    const auto widgets = QApplication::topLevelWidgets();
    for (const QWidget* widget : widgets) {
        // Both window-modal and application-modal widgets get past this test.
        if (!widget->isVisible() || widget->windowModality() == Qt::NonModal)
            continue;
        const QString name = widget->objectName();
        // These windows are recognised by object name, so renaming them would make them count as
        // dialogs whenever they are modal.
        if (name == QLatin1String("frmMDIMain") || name == QLatin1String("frmDocument"))
            continue;
        return true;
    }
    return false;
}

qint32 GetUniqueFileName(const QString& prefix, const QString& extension, const QString& folder) {
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return 0;
    // Gaps are filled: with page1.htm and page3.htm present, prefix "page" and extension "htm"
    // give 2. Nothing is created or reserved, so a second call returns the same number until the
    // caller has made the file.
    for (qint32 n = 1; n < std::numeric_limits<qint32>::max(); ++n) {
        const QString name = prefix + QString::number(n) + QLatin1Char('.') + extension;
        if (!QFileInfo::exists(FunctionLibrary::BuildPath(folder, name)))
            return n;
    }
    // Zero is never a valid number, so callers can take it as failure.
    return 0;
}

} // namespace TamselProject
