#pragma once

#include <QString>
#include <QStringList>
#include <memory>

namespace cvProj {
class Page;
class Project;
} // namespace cvProj
namespace Platform::Html {
class Document;
class HtmlEditor;
} // namespace Platform::Html

namespace TamselProject {

// What project management uses of the page editor, which lies above it: showing a page, writing
// the open pages back, the page's explorer, statistics, merge variables and links, and the page
// properties dialog. Every member does nothing by default.
class PageEditorHost {
public:
    virtual ~PageEditorHost() = default;

    // Shows the page in its editor window (opening one when needed); it becomes the current page.
    virtual void ShowPage(const QString& /*key*/, const QString& /*name*/, const QString& /*filename*/,
                          qint32 /*style*/) {}
    // Every open editor window writes its page back into the project. Gives one line for each
    // page that could not be written (its name, file and why); empty when all were written.
    virtual QStringList UpdateOpenPageProperties() { return {}; }
    // Whether an open window's page was lost with the engine's process that showed it: it is not
    // written until the user loads it again, so a save cannot succeed by trying again.
    virtual bool AnyOpenPageLost() { return false; }
    // Makes the project's thumbnail picture; true when it was written.
    virtual bool CreateThumbnail() { return false; }
    // Rebuilds the page explorer from the page's document.
    virtual void UpdatePageExplorer(const QString& /*pageKey*/) {}
    // Puts the project's merge variable values into a page's document.
    virtual void UpdateMergeVariablesOnThisPage(const std::shared_ptr<Platform::Html::Document>& /*document*/,
                                                cvProj::Project& /*project*/) {}
    // The page properties dialog for the current page, modal over the main window.
    virtual void ShowPageProperties() {}
    // The same dialog with only its Attachments tab enabled (after an applet is inserted).
    virtual void ShowPageAttachments() {}
    // Rewrites the links to a moved page file (old and new full path) in every page of the
    // project, with progress in the status bar.
    virtual void UpdateLinksInProject(const QString& /*oldPath*/, const QString& /*newPath*/) {}
    // Counts the words, characters and elements of the editor's document into the page.
    virtual void UpdatePageStatistics(Platform::Html::HtmlEditor* /*editor*/,
                                      const std::shared_ptr<cvProj::Page>& /*page*/) {}
};

// The page editor of the host in use (see setProjectHost).
PageEditorHost& pageEditorHost();

} // namespace TamselProject
