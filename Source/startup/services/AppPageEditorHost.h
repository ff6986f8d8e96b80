#pragma once

#include "project/PageEditorHost.h"

namespace TamselStartup {

// The page editor as project management uses it: showing a page, writing the open pages back,
// the page explorer, statistics, merge variables and links of pages, and the page properties
// dialog.
class AppPageEditorHost : public TamselProject::PageEditorHost {
public:
    void ShowPage(const QString& key, const QString& name, const QString& filename, qint32 style) override;
    QStringList UpdateOpenPageProperties() override;
    bool AnyOpenPageLost() override;
    bool CreateThumbnail() override;
    void UpdatePageExplorer(const QString& pageKey) override;
    void UpdateMergeVariablesOnThisPage(const std::shared_ptr<Platform::Html::Document>& document,
                                        cvProj::Project& project) override;
    // The page properties dialog of the current page; the same with only its Attachments tab.
    void ShowPageProperties() override;
    void ShowPageAttachments() override;
    // The links of every page follow a page file that got a new name.
    void UpdateLinksInProject(const QString& oldPath, const QString& newPath) override;
    void UpdatePageStatistics(Platform::Html::HtmlEditor* editor,
                              const std::shared_ptr<cvProj::Page>& page) override;
};

} // namespace TamselStartup
