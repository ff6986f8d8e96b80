#pragma once

#include <QString>

namespace Platform::Html {
class HtmlEditor;
}

namespace TamselProject {

// What project management uses of a page's editor window. The editor window of a page
// implements it; the open-documents collection holds the open ones by page key.
class DocumentWindow {
public:
    virtual ~DocumentWindow() = default;

    // The page key of the page the window shows.
    virtual QString Tag() const = 0;
    virtual void Hide() = 0;
    // Gives the editing control a new empty document.
    virtual void NewDocument() = 0;
    // Whether the editing control is still busy with a document.
    virtual bool Busy() const = 0;
    // Closes the window: it writes its page back and leaves the open-documents collection.
    virtual void Unload() = 0;
    // The window's edit-mode editing control; nullptr when it has none.
    virtual Platform::Html::HtmlEditor* DHTMLEditor() { return nullptr; }
    // The view the window shows: 1 Normal, 2 HTML, 3 Preview.
    virtual qint32 CurrentViewState() const { return 1; }
    // Shows the Normal view, carrying edits of the HTML view into the editor first.
    virtual void SetToNormalEditMode() {}
    // The window's title.
    virtual void setCaption(const QString& /*caption*/) {}
};

} // namespace TamselProject
