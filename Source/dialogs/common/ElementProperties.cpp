/*
 * Opens the properties dialog that fits the selected element. ShowElementDialog gathers the
 * element, its tag and the media folder into a request, entryOf picks the entry point and adds the
 * details that depend on the tag, and the handler installed for that entry receives the result.
 * Handlers live in one table shared by SetPropertiesHandler and ShowElementDialog, so this code
 * needs no knowledge of the dialogs themselves.
 */
#include "ElementProperties.h"

#include "Platform/Html/Element.h"
#include "core/ToolIds.h"
#include "editor/SelectedElement.h"
#include "project/ErrorTrap.h"
#include "project/ProjectItems.h"

#include <QHash>
#include <map>
#include <optional>

using Platform::Html::ElementPtr;

namespace TamselDialogs {

namespace Tool = TamselCore::Tool;

namespace {

std::map<PropertiesEntry, PropertiesHandler>& handlers() {
    // Being local to the function, the table is built on first use, so a handler can be installed
    // even while other static objects are still being initialised.
    static std::map<PropertiesEntry, PropertiesHandler> table;
    return table;
}

QString textOf(const ElementPtr& element, const QString& property) {
    // An absent property and an empty one both come back as an empty string, which is how the
    // callers test for either.
    const QVariant value = element->property(property);
    return value.isValid() ? value.toString() : QString();
}

// The Insert > Forms tool of an INPUT's type; none for a type that has no dialog.
std::optional<TamselCore::ToolId> formToolOfInput(const QString& type) {
    static const QHash<QString, TamselCore::ToolId> tools{
        {QStringLiteral("CHECKBOX"), Tool::InsertCheckBox},
        {QStringLiteral("FILE"), Tool::InsertTextBox},
        {QStringLiteral("HIDDEN"), Tool::InsertTextBox},
        {QStringLiteral("PASSWORD"), Tool::InsertTextBox},
        {QStringLiteral("TEXT"), Tool::InsertTextBox},
        {QStringLiteral("RADIO"), Tool::InsertOptionButton},
        {QStringLiteral("RESET"), Tool::InsertCommandButton},
        {QStringLiteral("SUBMIT"), Tool::InsertCommandButton},
    };
    // The keys are in capitals, so raising the type makes the lookup ignore case: "radio" finds
    // RADIO.
    const auto found = tools.constFind(type.toUpper());
    return found != tools.constEnd() ? std::optional(*found) : std::nullopt;
}

PropertiesEntry linkEntryOf(const ElementPtr& element) {
    const std::optional<QString> type = element->getAttribute(QStringLiteral("type"));
    const bool isMerge = type && type->compare(QLatin1String("cvMerge"), Qt::CaseInsensitive) == 0;
    // The merge type is decided first and wins over an address: an A with type "CVMERGE" and an
    // href is still a merge variable. An A with neither ends up as a bookmark.
    if (!isMerge && !textOf(element, QStringLiteral("href")).isEmpty())
        return PropertiesEntry::Link;
    return isMerge ? PropertiesEntry::MergeVariable : PropertiesEntry::Bookmark;
}

// The entry point of the tag and what the dispatch tells it; the page's for a tag without a
// dialog of its own.
std::optional<PropertiesEntry> entryOf(PropertiesRequest& request) {
    // The comparisons below are exact, so the tag must already be in upper case, as
    // ShowElementDialog makes it.
    const QString& tag = request.tag;
    const ElementPtr& element = request.element;
    if (tag == QLatin1String("A")) {
        const PropertiesEntry entry = linkEntryOf(element);
        if (entry == PropertiesEntry::Bookmark)
            request.name = element->getAttribute(QStringLiteral("name")).value_or(QString());
        return entry;
    }
    if (tag == QLatin1String("BODY") || tag == QLatin1String("HTML"))
        return PropertiesEntry::Page;
    if (tag == QLatin1String("FORM"))
        return PropertiesEntry::Form;
    if (tag == QLatin1String("HR"))
        return PropertiesEntry::Line;
    if (tag == QLatin1String("IMG")) {
        // Both kinds share the Image entry; only the tool tells the handler whether the element
        // has a source.
        request.tool =
            textOf(element, QStringLiteral("Src")).isEmpty() ? Tool::InsertVideo : Tool::InsertImage;
        return PropertiesEntry::Image;
    }
    if (tag == QLatin1String("INPUT")) {
        // An INPUT type outside the table still reaches the FormField handler, but with no tool
        // set.
        request.tool = formToolOfInput(textOf(element, QStringLiteral("Type")));
        return PropertiesEntry::FormField;
    }
    if (tag == QLatin1String("MARQUEE"))
        return PropertiesEntry::Marquee;
    if (tag == QLatin1String("SELECT") || tag == QLatin1String("TEXTAREA")) {
        request.tool = tag == QLatin1String("SELECT") ? Tool::InsertListBox : Tool::InsertScrollingTextBox;
        return PropertiesEntry::FormField;
    }
    if (tag == QLatin1String("TABLE") || tag == QLatin1String("TD") || tag == QLatin1String("TH"))
        return PropertiesEntry::Table;
    if (tag == QLatin1String("APPLET"))
        return PropertiesEntry::Applet;
    if (tag == QLatin1String("OBJECT"))
        return PropertiesEntry::ActiveX;
    // An element without a dialog of its own (a DIV, a list item, a heading) stands in the page:
    // Properties there are the page's.
    return PropertiesEntry::Page;
}

} // namespace

PropertiesHandler SetPropertiesHandler(PropertiesEntry entry, PropertiesHandler handler) {
    // The old handler is moved out before the slot is overwritten. For an entry never set,
    // operator[] creates an empty handler, so the caller gets an empty one back and can pass it in
    // again to restore that state.
    PropertiesHandler previous = std::move(handlers()[entry]);
    handlers()[entry] = std::move(handler);
    return previous;
}

void ShowElementDialog() {
    TamselProject::trapErrors(QStringLiteral("AppMain.ShowElementDialog"), [] {
        const ElementPtr element = TamselEditor::GetValidElement(TamselEditor::SelectedElement());
        const QString pageKey = TamselProject::GetCurrentPageKey();
        if (!element || pageKey.isEmpty())
            return;
        // Commit in the element dialogs reads this mode when OK is pressed. A 1 left from an
        // earlier insertion would make OK insert a new element instead of rewriting this one.
        TamselEditor::SetDialogMode(2);
        PropertiesRequest request;
        request.element = element;
        request.tag = element->tagName().toUpper();
        request.mediaFolder = TamselProject::GetMediaFolder(pageKey);
        // entryOf reads the element and tag and may fill in the tool or name, so it must run after
        // those are set and before the handler is called.
        const std::optional<PropertiesEntry> entry = entryOf(request);
        if (!entry)
            return;
        // A copy: the handler may install another while it runs.
        const PropertiesHandler handler = handlers()[*entry];
        // Calling an empty std::function throws, so an entry without a handler is passed over.
        if (handler)
            handler(request);
    });
}

} // namespace TamselDialogs
