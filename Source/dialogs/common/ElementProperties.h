#pragma once

#include "Platform/Html/HtmlTypes.h"
#include "core/ToolIds.h"

#include <QString>
#include <functional>
#include <optional>

namespace TamselDialogs {

// The Properties command for the page editor: the dialog of the selected element, chosen by its
// tag and shown in edit mode. Each dialog is reached through an entry point that its own code
// installs; while an entry point has no handler, Properties on such an element does nothing.

// The entry points, by the tags that reach them.
enum class PropertiesEntry {
    Link,          // A with an address
    MergeVariable, // A of type "cvMerge" (any letter case)
    Bookmark,      // any other A
    Page,          // BODY, HTML
    Form,          // FORM
    Line,          // HR
    Image,         // IMG
    FormField,     // INPUT, SELECT, TEXTAREA
    Marquee,       // MARQUEE
    Table,         // TABLE, TD, TH
    Applet,        // APPLET
    ActiveX,       // OBJECT
};

// What a handler is given.
struct PropertiesRequest {
    // The element the dialog acts on and its tag in upper case.
    Platform::Html::ElementPtr element;
    QString tag;
    // Image: Insert > Image for an image (it has a source), Insert > Video for a video. FormField:
    // the Insert > Forms tool of the field's kind (text box, scrolling text box, check box, option
    // button, list box, command button), none for a kind that has none.
    std::optional<TamselCore::ToolId> tool;
    // The current page's media folder ("" when it has none).
    QString mediaFolder;
    // Bookmark: the element's name ("" when it has none).
    QString name;
};

using PropertiesHandler = std::function<void(const PropertiesRequest&)>;

// Installs the handler of an entry point (an empty one removes it); gives back the handler it
// replaced.
PropertiesHandler SetPropertiesHandler(PropertiesEntry entry, PropertiesHandler handler);

// Opens the dialog of the element the properties dialogs act on (TamselEditor::GetValidElement of
// the selected element). Without such an element or a current page nothing happens; otherwise
// the dialog mode becomes 2 before the tag is looked at, also for a tag that opens nothing.
// Errors, the handlers' included, are logged as "AppMain.ShowElementDialog".
void ShowElementDialog();

} // namespace TamselDialogs
