#pragma once

#include "core/ToolIds.h"
#include "project/ProjectHost.h"
#include "support/TestResponder.h"
#include "support/ToolPrinting.h"

#include <QProgressBar>
#include <QString>
#include <QStringList>
#include <QTreeWidget>
#include <functional>
#include <memory>

namespace cvProj {
class Page;
class Project;
class Section;
} // namespace cvProj

namespace ProjectFixture {

// A main window as project management sees it, recording what is asked of it.
class RecordingHost : public TamselProject::ProjectHost {
public:
    QTreeWidget* ProjectExplorer() override { return &projectTree; }
    QTreeWidget* PageExplorer() override { return &pageTree; }
    QObject* ProgressBar() override { return &progress; }
    void PlaceProgressBar() override {
        if (onPlaceProgressBar)
            onPlaceProgressBar();
    }
    void SetStatusText(const QString& text, qint16 icon) override {
        statusTexts << text + QStringLiteral(" [%1]").arg(icon);
    }
    void SetPageSizeText(const QString& text) override { pageSizeText = text; }
    void SetProjectExplorerTag(const QString& tag) override { explorerTag = tag; }
    void ResetAutoSaveCounter() override { ++autoSaveResets; }
    void ClearPendingClipboardItem() override { ++clipboardClears; }
    void SetMainCaption(const QString& text) override { caption = text; }
    void ShowPage(const QString& key, const QString& name, const QString& filename, qint32 style) override {
        shownPages << QStringList{key, name, filename, QString::number(style)}.join(QLatin1Char('|'));
    }
    QStringList UpdateOpenPageProperties() override {
        ++pageWriteBacks;
        return unwrittenPages;
    }
    bool CreateThumbnail() override {
        ++thumbnails;
        return true;
    }
    void UpdatePageExplorer(const QString& key) override { pageExplorerUpdates << key; }
    void SetToolText(const QString& band, TamselCore::ToolId tool, const QString& text) override {
        toolTexts << QStringLiteral("%1 %2 %3").arg(band, TamselTest::toolText(tool), text);
    }
    void MenuFormat(TamselCore::ToolId tool) override { formatCommands << tool; }
    void MenuFile(TamselCore::ToolId tool) override { fileCommands << tool; }
    void UpdateDownloadTimePanel() override { ++downloadTimeUpdates; }
    void ShowPageProperties() override { ++pagePropertyDialogs; }

    // Node keys of the project explorer in collection order.
    QStringList nodeKeys() const;

    QTreeWidget projectTree;
    QTreeWidget pageTree;
    QProgressBar progress;
    std::function<void()> onPlaceProgressBar;
    QStringList statusTexts;
    QString pageSizeText = QStringLiteral("unset");
    QString explorerTag = QStringLiteral("unset");
    int autoSaveResets = 0;
    int clipboardClears = 0;
    QString caption;
    QStringList shownPages;
    int pageWriteBacks = 0;
    // What the write-back of the open pages reports as not written.
    QStringList unwrittenPages;
    int thumbnails = 0;
    QStringList pageExplorerUpdates;
    QStringList toolTexts;
    QList<TamselCore::ToolId> formatCommands;
    QList<TamselCore::ToolId> fileCommands;
    int downloadTimeUpdates = 0;
    int pagePropertyDialogs = 0;
};

// A widget test with the program's project and provider profile created, the settings reset
// (projects folder in the test's environment) and the working folders made.
class ProjectTest : public TamselTest::GuiTest {
protected:
    void SetUp() override;
    void TearDown() override;

    cvProj::Project& project();
    RecordingHost host;
    // The text of the error log, "" when there is none.
    QString errorLog() const;
};

// A page added to a web site's or folder's pages, its file written into folder.
std::shared_ptr<cvProj::Page> addPage(cvProj::Project& project, const QString& parentKey, const QString& name,
                                      const QString& folder);

// A folder added below the web site or folder of parentKey, with the stored working folder.
std::shared_ptr<cvProj::Section> addFolder(cvProj::Project& project, const QString& parentKey,
                                           const QString& name, const QString& storedFolder);

// The files and folders below a folder, relative to it, sorted ("a/", "a/b.htm").
QStringList entriesBelow(const QString& folder);

} // namespace ProjectFixture
