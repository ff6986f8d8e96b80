/*
 * Gives tools their pictures from the icon theme. IconName looks a tool up in one fixed table, and
 * Picture passes the name found there to themePicture, which decides which form of the icon is
 * returned. ImageKey stands apart: it builds its text from the tool's number and consults neither
 * the table nor the theme. The table is the only state kept here, and it does not change once it
 * is built.
 */
#include "ToolPictures.h"

#include "Platform/Ui/ThemeIcon.h"
#include "core/ToolIds.h"

#include <QHash>

namespace TamselMainWindow {

namespace Tool = TamselCore::Tool;

namespace ToolPictures {
namespace {

// The table is built on the first call and shared by later ones. Its values are string literals,
// which last as long as the program, so the stored pointers stay valid. Tools may share a name, as
// Cut and ContextCut both have "edit-cut", but each tool ID should be listed once: of two entries
// with the same ID, only the later one would remain.
const QHash<TamselCore::ToolId, const char*>& names() {
    static const QHash<TamselCore::ToolId, const char*> table{
        // File
        {Tool::FileNewMenu, "document-new"},
        {Tool::NewPage, "document-new"},
        {Tool::NewProject, "folder-new"},
        {Tool::NewFolder, "folder-new"},
        {Tool::NewTask, "appointment-new"},
        {Tool::OpenProject, "document-open"},
        {Tool::SaveProject, "document-save"},
        {Tool::PublishWebSite, "send-to"},
        {Tool::PublishTrialHost, "send-to"},
        {Tool::PublishViaProvider, "network-server"},
        {Tool::PublishViaFtp, "folder-remote"},
        {Tool::PublishAsHtml, "text-html"},
        {Tool::Print, "document-print"},
        // Edit
        {Tool::Undo, "edit-undo"},
        {Tool::Redo, "edit-redo"},
        {Tool::Cut, "edit-cut"},
        {Tool::Copy, "edit-copy"},
        {Tool::Paste, "edit-paste"},
        {Tool::Delete, "edit-delete"},
        {Tool::Find, "edit-find"},
        // View
        {Tool::Properties, "document-properties"},
        {Tool::ElementHtml, "text-html"},
        {Tool::ShowBorders, "view-grid"},
        {Tool::ShowTags, "view-reveal"},
        {Tool::Refresh, "view-refresh"},
        {Tool::PreviewWithFirstBrowser, "web-browser"},
        {Tool::PreviewWithSecondBrowser, "web-browser"},
        // Insert
        {Tool::InsertImage, "insert-image"},
        {Tool::InsertVideo, "video-x-generic"},
        {Tool::InsertLine, "format-justify-fill"},
        {Tool::InsertMarquee, "media-seek-forward"},
        {Tool::InsertCopyright, "emblem-documents"},
        {Tool::InsertDatestamp, "x-office-calendar"},
        {Tool::InsertAutoForm, "x-office-document-template"},
        {Tool::InsertForm, "x-office-document"},
        {Tool::InsertTextBox, "insert-text"},
        {Tool::InsertScrollingTextBox, "format-text-plaintext"},
        {Tool::InsertCheckBox, "object-select"},
        {Tool::InsertOptionButton, "emblem-default"},
        {Tool::InsertListBox, "view-list"},
        {Tool::InsertCommandButton, "system-run"},
        {Tool::InsertActiveX, "application-x-executable"},
        {Tool::InsertJavaApplet, "application-x-sharedlib"},
        {Tool::InsertPlugIn, "application-x-addon"},
        {Tool::InsertScript, "text-x-script"},
        {Tool::InsertHtml, "text-html"},
        {Tool::InsertMergeVariables, "insert-object"},
        {Tool::InsertBookmark, "bookmark-new"},
        {Tool::InsertLink, "insert-link"},
        {Tool::LineBreakMenu, "format-text-direction-ltr"},
        {Tool::InsertLineBreak, "format-text-direction-ltr"},
        {Tool::InsertSpecialCharacters, "accessories-character-map"},
        {Tool::InsertComment, "document-edit"},
        {Tool::InsertTableOfContents, "view-list-ordered"},
        // Format and layering
        {Tool::Bold, "format-text-bold"},
        {Tool::Italic, "format-text-italic"},
        {Tool::Underline, "format-text-underline"},
        {Tool::ForegroundColor, "color-select"},
        {Tool::BackgroundColor, "preferences-color"},
        {Tool::AlignLeft, "format-justify-left"},
        {Tool::Center, "format-justify-center"},
        {Tool::AlignRight, "format-justify-right"},
        {Tool::BulletedList, "view-list-bullet"},
        {Tool::NumberedList, "view-list-ordered"},
        {Tool::Outdent, "format-indent-less"},
        {Tool::Indent, "format-indent-more"},
        {Tool::Theme, "preferences-desktop-appearance"},
        {Tool::AbsolutePositioning, "selection-mode"},
        {Tool::LockPosition, "view-pin"},
        {Tool::BringToFront, "go-top"},
        {Tool::SendToBack, "go-bottom"},
        {Tool::BringForward, "go-up"},
        {Tool::SendBackward, "go-down"},
        {Tool::BehindText, "go-previous"},
        {Tool::FrontOfText, "go-next"},
        // Tools
        {Tool::Spelling, "tools-check-spelling"},
        {Tool::VerifyLinks, "emblem-ok"},
        {Tool::DomainName, "system-search"},
        {Tool::SnapToGrid, "view-app-grid"},
        {Tool::Options, "preferences-system"},
        // Table
        {Tool::InsertTable, "x-office-spreadsheet"},
        {Tool::InsertRow, "list-add"},
        {Tool::DeleteRow, "list-remove"},
        {Tool::InsertColumn, "value-increase"},
        {Tool::DeleteColumn, "value-decrease"},
        {Tool::InsertCell, "tab-new"},
        {Tool::DeleteCells, "edit-clear"},
        {Tool::MergeCells, "view-restore"},
        {Tool::SplitCell, "view-dual"},
        // eServices, Window, Help
        {Tool::GetMoreServices, "system-software-install"},
        {Tool::Cascade, "view-paged"},
        {Tool::TileHorizontally, "view-continuous"},
        {Tool::TileVertically, "view-dual"},
        {Tool::CloseAllPages, "process-stop"},
        {Tool::HelpContents, "help-contents"},
        {Tool::TipOfTheDay, "help-faq"},
        {Tool::MakerGallery, "image-x-generic"},
        {Tool::MakerNews, "mail-message-new"},
        {Tool::MakerQuestions, "help-faq"},
        {Tool::MakerFeedback, "mail-send"},
        {Tool::MakerHomePage, "go-home"},
        // Context menu
        {Tool::FormProperties, "document-properties"},
        {Tool::MarkTaskComplete, "emblem-ok"},
        {Tool::ContextCut, "edit-cut"},
        {Tool::ContextCopy, "edit-copy"},
        {Tool::ContextPaste, "edit-paste"},
        {Tool::ContextDelete, "edit-delete"},
        {Tool::ContextProperties, "document-properties"},
    };
    return table;
}

// The theme's picture of the name. A theme that has the name only as a symbolic picture may
// hold it twice: drawn at fixed sizes ("<name>-symbolic.symbolic", small PNG files) and as one
// scalable file, which is parsed anew for every size and state it is drawn in (one such file
// holds nine large bitmaps). The fixed-size drawing comes first: the tools show at 16 pixels,
// and a fixed-size file is read once however often and in whichever state it is drawn.
QIcon themePicture(const QString& name) {
    QIcon icon = Platform::Ui::themeIcon(name);
    // A null icon leaves nothing to choose from, and an icon that carries the plain name needs no
    // replacement. Asked for "edit-cut", a result named "edit-cut" is returned here, while one
    // named "edit-cut-symbolic" goes on to the search below.
    if (icon.isNull() || icon.name() == name)
        return icon;
    const QString drawn = name + QStringLiteral("-symbolic.symbolic");
    // There is no second lookup when the first already found the fixed-size drawing. The
    // hasThemeIcon test matters because a theme lookup can fall back to a shorter name, cut at a
    // dash; fromTheme alone might therefore return some other picture than the one named here.
    if (icon.name() != drawn && QIcon::hasThemeIcon(drawn)) {
        const QIcon fixedSizes = QIcon::fromTheme(drawn);
        // The drawing replaces the first icon only if it reports at least one size; otherwise the
        // icon found first is returned below.
        if (!fixedSizes.availableSizes().isEmpty())
            return fixedSizes;
    }
    return icon;
}

} // namespace

QString IconName(TamselCore::ToolId tool) {
    // The null default marks a tool without an entry, which the next line turns into an empty
    // string. value() also leaves the shared table as it is when the ID is absent.
    const char* name = names().value(tool, nullptr);
    return name ? QString::fromLatin1(name) : QString();
}

QIcon Picture(TamselCore::ToolId tool) {
    // A tool without an entry passes an empty name on, so themePicture has to accept one. No icon
    // is kept here, so each call goes through the choice of picture again.
    return themePicture(IconName(tool));
}

QString ImageKey(TamselCore::ToolId tool) {
    // A tool with the number 57 would get "I57". A tool missing from the table gets a key as well,
    // so having a key does not mean that a picture exists.
    return QLatin1Char('I') + QString::number(Tool::NumberOf(tool));
}

} // namespace ToolPictures

} // namespace TamselMainWindow
