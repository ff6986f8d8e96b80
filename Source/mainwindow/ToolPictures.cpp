#include "ToolPictures.h"

#include "Platform/Ui/ThemeIcon.h"

#include <QHash>

namespace TamselMainWindow {

namespace ToolPictures {
namespace {

const QHash<qint32, const char*>& names() {
    static const QHash<qint32, const char*> table{
        // File
        {1, "document-new"},
        {2, "document-new"},
        {3, "folder-new"},
        {4, "folder-new"},
        {5, "appointment-new"},
        {6, "document-open"},
        {7, "document-save"},
        {13, "send-to"},
        {14, "send-to"},
        {15, "network-server"},
        {16, "folder-remote"},
        {17, "text-html"},
        {18, "document-print"},
        // Edit
        {101, "edit-undo"},
        {102, "edit-redo"},
        {103, "edit-cut"},
        {104, "edit-copy"},
        {105, "edit-paste"},
        {106, "edit-delete"},
        {108, "edit-find"},
        // View
        {201, "document-properties"},
        {202, "text-html"},
        {203, "view-grid"},
        {204, "view-reveal"},
        {205, "view-refresh"},
        {207, "web-browser"},
        {208, "web-browser"},
        // Insert
        {301, "insert-image"},
        {302, "video-x-generic"},
        {303, "format-justify-fill"},
        {304, "media-seek-forward"},
        {306, "emblem-documents"},
        {307, "x-office-calendar"},
        {309, "x-office-document-template"},
        {310, "x-office-document"},
        {311, "insert-text"},
        {312, "format-text-plaintext"},
        {313, "object-select"},
        {314, "emblem-default"},
        {315, "view-list"},
        {316, "system-run"},
        {318, "application-x-executable"},
        {319, "application-x-sharedlib"},
        {320, "application-x-addon"},
        {321, "text-x-script"},
        {322, "text-html"},
        {323, "insert-object"},
        {324, "bookmark-new"},
        {325, "insert-link"},
        {326, "format-text-direction-ltr"},
        {327, "format-text-direction-ltr"},
        {331, "accessories-character-map"},
        {332, "document-edit"},
        {333, "view-list-ordered"},
        // Format and layering
        {404, "format-text-bold"},
        {405, "format-text-italic"},
        {406, "format-text-underline"},
        {407, "color-select"},
        {408, "preferences-color"},
        {409, "format-justify-left"},
        {410, "format-justify-center"},
        {411, "format-justify-right"},
        {412, "view-list-bullet"},
        {413, "view-list-ordered"},
        {414, "format-indent-less"},
        {415, "format-indent-more"},
        {416, "preferences-desktop-appearance"},
        {418, "selection-mode"},
        {419, "view-pin"},
        {420, "go-top"},
        {421, "go-bottom"},
        {422, "go-up"},
        {423, "go-down"},
        {424, "go-previous"},
        {425, "go-next"},
        // Tools
        {501, "tools-check-spelling"},
        {502, "emblem-ok"},
        {503, "system-search"},
        {504, "view-app-grid"},
        {505, "preferences-system"},
        // Table
        {601, "x-office-spreadsheet"},
        {602, "list-add"},
        {603, "list-remove"},
        {604, "value-increase"},
        {605, "value-decrease"},
        {606, "tab-new"},
        {607, "edit-clear"},
        {608, "view-restore"},
        {609, "view-dual"},
        // eServices, Window, Help
        {701, "system-software-install"},
        {901, "view-paged"},
        {902, "view-continuous"},
        {903, "view-dual"},
        {904, "process-stop"},
        {1001, "help-contents"},
        {1002, "help-faq"},
        {1006, "image-x-generic"},
        {1007, "mail-message-new"},
        {1008, "help-faq"},
        {1009, "mail-send"},
        {1010, "go-home"},
        // Context menu
        {1101, "document-properties"},
        {1102, "emblem-ok"},
        {1103, "edit-cut"},
        {1104, "edit-copy"},
        {1105, "edit-paste"},
        {1106, "edit-delete"},
        {1107, "document-properties"},
    };
    return table;
}

} // namespace

QString IconName(qint32 toolId) {
    const char* name = names().value(toolId, nullptr);
    return name ? QString::fromLatin1(name) : QString();
}

QIcon Picture(qint32 toolId) {
    return Platform::Ui::themeIcon(IconName(toolId));
}

} // namespace ToolPictures

} // namespace TamselMainWindow
