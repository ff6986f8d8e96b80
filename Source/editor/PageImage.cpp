/*
 * Takes a picture of the current page's window and writes it as a JPEG file. CreateThumbnail
 * settles the file name and hands it to CreatePageImage, which finds the shown view, waits for it
 * to load, grabs the part inside its edges and scroll bars and writes that. Results are 0 for a
 * written picture, kNothingDone when there was no view to take, and otherwise an error number.
 */
#include "PageImage.h"

#include "FunctionLibrary/FileFunctions.h"
#include "FunctionLibrary/PathFunctions.h"
#include "FunctionLibrary/WindowFunctions.h"
#include "PageDocuments.h"
#include "Platform/ComError.h"
#include "Platform/ErrorNumbers.h"
#include "Platform/Html/Browser.h"
#include "Platform/Html/HtmlEditor.h"
#include "Platform/Html/RichTextBox.h"
#include "core/Settings.h"
#include "cvProj/Project.h"
#include "frmDocument.h"
#include "project/ErrorTrap.h"
#include "project/JpegFile.h"
#include "project/ProgramObjects.h"
#include "project/ProjectItems.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>

namespace TamselEditor {

using FunctionLibrary::BuildPath;
using FunctionLibrary::GetSystemMetric;
using Platform::ComError;
using TamselProject::trapErrors;

namespace {

// Tells callers that no window or no visible view was found, which is not logged as an error.
constexpr qint32 kNothingDone = -2;
constexpr qint32 kVerticalScrollBarWidth = 2;    // system metric
constexpr qint32 kHorizontalScrollBarHeight = 3; // system metric

// The part of the shown view that makes the picture, in the view's own logical pixels; an empty
// rectangle when the window shows no view.
struct Capture {
    QWidget* view = nullptr;
    QRect rect;
};

// The first visible view wins, in the order editor, source box, preview. With scroll bars 17
// pixels thick, an 800 by 600 editor gives a rectangle at 2,2 of 779 by 579. The source box has a
// wider edge of 4 and loses only the vertical bar, giving 775 by 592. A view smaller than its
// margins ends up with a width or height of 0, which CreatePageImage turns into an error.
Capture captureOf(frmDocument& window) {
    const qint32 s = GetSystemMetric(kVerticalScrollBarWidth);
    const qint32 t = GetSystemMetric(kHorizontalScrollBarHeight);
    const auto inset = [](QWidget* view, int edge, int width, int height) {
        return Capture{view, QRect(edge, edge, std::max(width, 0), std::max(height, 0))};
    };
    if (window.docDHTMLEditor->isVisible()) {
        QWidget* view = window.docDHTMLEditor;
        return inset(view, 2, view->width() - s - 4, view->height() - t - 4);
    }
    if (window.txtHTML->isVisible()) {
        QWidget* view = window.txtHTML;
        return inset(view, 4, view->width() - s - 8, view->height() - 8);
    }
    if (window.docBrowser->isVisible()) {
        QWidget* view = window.docBrowser;
        return inset(view, 2, view->width() - s - 4, view->height() - t - 4);
    }
    return {};
}

// Waits for a load of the shown browser view to end, so that the picture shows its page.
void waitForView(frmDocument& window, QWidget* view) {
    // The source box loads no page, so it needs no wait.
    if (view == window.docDHTMLEditor)
        window.docDHTMLEditor->waitWhileBusy();
    else if (view == window.docBrowser)
        window.docBrowser->waitWhileBusy();
}

// Called inside CreatePageImage's trap, so the error reaches its caller as a number.
[[noreturn]] void raiseUnwritten(const QString& file, const QString& why) {
    throw ComError(Platform::ErrorNumbers::PathFileAccessError, QStringLiteral("Tamsel"),
                   QStringLiteral("The picture \"%1\" could not be written: %2")
                       .arg(QDir::toNativeSeparators(file), why));
}

} // namespace

qint32 CreatePageImage(const QString& file) {
    qint32 result = kNothingDone;
    const qint32 error = trapErrors(QStringLiteral("AppMain.CreatePageImage"), [&] {
        frmDocument* window = FindDocument(TamselProject::GetCurrentPageKey());
        if (!window)
            return;
        const Capture capture = captureOf(*window);
        if (!capture.view)
            return;
        // Must come before the grab, which would otherwise show a half-loaded page.
        waitForView(*window, capture.view);
        if (capture.rect.isEmpty())
            raiseUnwritten(file, QStringLiteral("the view is too small for a picture."));
        const QPixmap picture = capture.view->grab(capture.rect);
        if (picture.isNull())
            raiseUnwritten(file, QStringLiteral("the view gave no picture."));
        TamselProject::WriteJpegFile(picture.toImage(), file);
        // Set only once the file is written; each earlier return leaves kNothingDone in place.
        result = 0;
    });
    return error != 0 ? error : result;
}

qint32 CreateThumbnail() {
    qint32 result = 0;
    const qint32 error = trapErrors(QStringLiteral("AppMain.CreateThumbnail"), [&] {
        cvProj::Project& project = TamselProject::TheProject();
        QString name = project.ThumbnailFilename();
        // A remembered thumbnail is overwritten as long as its file exists; otherwise a name is
        // built from the project's Guid, which keeps projects apart in the shared preview folder.
        if (name.isEmpty() || !FunctionLibrary::FileExists(name)) {
            name = BuildPath(TamselCore::Settings::instance().PreviewFolder,
                             QStringLiteral("~ct") + project.Guid() + QStringLiteral(".jpg"));
            // Stored before the picture exists. If taking it fails, the next call finds no file
            // and builds the name again.
            project.setThumbnailFilename(name);
        }
        result = CreatePageImage(name);
    });
    // CreatePageImage traps its own errors, so its failures arrive through the result; the outer
    // number covers the steps that settle the name.
    return error != 0 ? error : result;
}

} // namespace TamselEditor
