#pragma once

#include "support/HtmlTestSupport.h"
#include "support/TestResponder.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

class QTreeWidgetItem;

namespace cvProj {
class Page;
class Project;
} // namespace cvProj
namespace TamselMainWindow {
class frmMDIMain;
}
namespace TamselStartup {
class AppEditorHost;
class AppServices;
} // namespace TamselStartup
namespace TamselEditor {
class frmDocument;
}

namespace EditorTesting {

// The key of the first page a test adds to the project's first web site.
inline const QString kHome = QStringLiteral("W0001P0001");

// The program's project and settings in the test's own environment, the working folders made,
// and no main window: the editor works on its own.
class ProjectTest : public TamselTest::GuiTest {
protected:
    void SetUp() override;
    void TearDown() override;

    cvProj::Project& project();
    QString preview() const;
    // A page of the web site or folder of parentKey, its file (relative to the preview folder)
    // written with the HTML; an empty HTML writes no file.
    std::shared_ptr<cvProj::Page> addPage(const QString& parentKey, const QString& name, const QString& file,
                                          const QByteArray& html);
    // A folder below the web site or folder of parentKey, stored as "\" and its name.
    void addFolder(const QString& parentKey, const QString& name);
    // The text of the error log, "" when there is none.
    QString errorLog() const;
};

// The real main window with the program's services, shown, and a created project named "Bakery"
// whose pages are added by the test and then shown in the project explorer.
class EditorTest : public ProjectTest {
protected:
    EditorTest();
    ~EditorTest() override;
    void SetUp() override;
    void TearDown() override;

    // The program's services the window is given; a test may give one that records.
    virtual std::unique_ptr<TamselStartup::AppServices> makeServices();

    // The project explorer shows the project's pages.
    void showProject();
    QTreeWidgetItem* node(const QString& key) const;
    // A real mouse click on the project explorer's node.
    void clickNode(const QString& key);
    // The page's editor window, or nullptr.
    TamselEditor::frmDocument* document(const QString& key) const;
    // Opens the page with a real click on its node and waits until its editor has loaded it;
    // nullptr (and a failure) when no window opened.
    TamselEditor::frmDocument* openByClick(const QString& key);
    // A real mouse click on the window's tab strip, X in twips.
    void clickTab(TamselEditor::frmDocument& window, int twips);
    // Closes the window as the user does, through its frame.
    void closeWindow(TamselEditor::frmDocument& window);
    // Lets the windows that closed go.
    void deleteClosedWindows();
    // The state of every tool of the main window's bar, one line a tool: band, number, enabled,
    // checked, visible, text and list entry.
    QStringList toolStates() const;

    std::unique_ptr<TamselStartup::AppServices> services;
    std::unique_ptr<TamselMainWindow::frmMDIMain> window;
    std::unique_ptr<TamselStartup::AppEditorHost> editorHost;
};

// A file's text.
QString textOf(const QString& path);

} // namespace EditorTesting
