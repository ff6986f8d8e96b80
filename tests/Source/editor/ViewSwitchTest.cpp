// The view tabs as a user clicks them: real clicks on the strip of a shown editor window.
#include "Platform/Html/Browser.h"
#include "Platform/Html/HtmlEditor.h"
#include "Platform/Html/RichTextBox.h"
#include "core/Settings.h"
#include "dialogs/options/frmOptions.h"
#include "editor/ViewTabStrip.h"
#include "editor/frmDocument.h"
#include "mainwindow/frmMDIMain.h"
#include "support/EditorFixture.h"

#include "Source/mainwindow/MenuClicks.h"
#include "startup/AppOptionsHost.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTextCursor>
#include <QTreeWidget>
#include <gtest/gtest.h>

using TamselCore::Settings;
using TamselEditor::frmDocument;

namespace {

class ViewSwitchTest : public EditorTesting::EditorTest {
protected:
    frmDocument& openPage() {
        addPage(QStringLiteral("W0001"), QStringLiteral("Home"), QStringLiteral("page_1.htm"),
                "<html><head><title>Home</title></head><body><p>Hello</p></body></html>");
        showProject();
        clickNode(QStringLiteral("W0001P0001"));
        frmDocument* window = document(QStringLiteral("W0001P0001"));
        EXPECT_NE(window, nullptr);
        return *window;
    }

    // The view the window shows, by which of its controls is not hidden.
    static qint32 shownView(const frmDocument& window) {
        if (!window.docDHTMLEditor->isHidden())
            return 1;
        if (!window.txtHTML->isHidden())
            return 2;
        if (!window.docBrowser->isHidden())
            return 3;
        return 0;
    }
};

TEST_F(ViewSwitchTest, AClickSwitchesToTheTabUnderIt) {
    frmDocument& window = openPage();
    QTreeWidget* pageExplorer = this->window->PageExplorerTree();
    // X in twips, at whole pixels (15 twips each): Normal 0 to 809, the second tab 944 to 1559,
    // the third 1560 to 2400.
    const struct {
        qint32 skill;
        qint32 from; // the view before the click
        int X;
        qint32 to;
        int picture;
    } cases[] = {
        {1, 1, 795, 1, 1},
        {1, 1, 810, 1, 1},
        {1, 1, 945, 2, 2},
        {1, 1, 1545, 2, 2},
        {1, 1, 1560, 3, 3},
        {1, 1, 2400, 3, 3},
        {1, 1, 2415, 1, 1},
        {1, 2, 1800, 3, 3},
        {1, 3, 1000, 2, 2},
        {1, 2, 0, 1, 1},
        {2, 2, 1200, 2, 2},
        {2, 3, 2000, 3, 3},
        // A beginner has no HTML view: the second tab is the Preview.
        {0, 1, 945, 3, 5},
        {0, 1, 1800, 1, 4},
        {0, 3, 1000, 3, 5},
        {0, 3, 300, 1, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "skill " << c.skill << ", view " << c.from << ", X " << c.X);
        Settings::instance().SkillLevel = c.skill;
        window.UpdatePicViewTab();
        if (window.CurrentViewState() != c.from)
            clickTab(window, c.from == 1 ? 0 : c.from == 2 ? 1200 : (c.skill == 0 ? 1200 : 2000));
        ASSERT_EQ(window.CurrentViewState(), c.from);
        pageExplorer->clear();
        pageExplorer->addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("BODY")}));
        pageExplorer->setCurrentItem(pageExplorer->topLevelItem(0));

        clickTab(window, c.X);
        EXPECT_EQ(window.CurrentViewState(), c.to);
        EXPECT_EQ(shownView(window), c.to);
        EXPECT_EQ(window.picViewTab->Picture(), c.picture);
        // A click right of the Normal tab takes the page explorer's selection away.
        EXPECT_EQ(pageExplorer->currentItem() == nullptr, c.X >= 809);
    }
}

TEST_F(ViewSwitchTest, TheSkillLevelChoosesTheTabsOfEveryWindow) {
    frmDocument& window = openPage();
    Settings::instance().SkillLevel = 0;
    this->window->SetupToolbars(); // the Options dialog's way after the skill level changed
    EXPECT_EQ(window.picViewTab->Picture(), 4);
    clickTab(window, 1000);
    EXPECT_EQ(window.picViewTab->Picture(), 5);
    Settings::instance().SkillLevel = 2;
    this->window->SetupToolbars();
    EXPECT_EQ(window.picViewTab->Picture(), 3);
}

// Switching to Beginner in the Options dialog while a page shows its source: the HTML view is
// gone with its tab, so the window shows the Normal view, with what was typed into the source.
TEST_F(ViewSwitchTest, BecomingABeginnerInTheHtmlViewShowsTheNormalViewWithTheEdits) {
    Settings& settings = Settings::instance();
    settings.SkillLevel = 1;
    // What the program's settings hold, so that the dialog's OK takes them.
    settings.AutoSaveFrequency = 10;
    settings.DownloadTime = 30;
    settings.GridHorizontal = 10;
    settings.GridVertical = 10;
    frmDocument& window = openPage();
    window.docDHTMLEditor->waitWhileBusy();
    clickTab(window, 1200);
    ASSERT_EQ(shownView(window), 2);
    Platform::Html::RichTextBox& box = *window.txtHTML;
    const int hello = int(box.toPlainText().indexOf(QStringLiteral("Hello")));
    ASSERT_GE(hello, 0);
    QTextCursor before(box.document());
    before.setPosition(hello);
    QTest::mouseClick(box.viewport(), Qt::LeftButton, {}, box.cursorRect(before).center());
    QTest::keyClicks(&box, QStringLiteral("Say "));
    ASSERT_TRUE(box.toPlainText().contains(QStringLiteral("Say Hello")));

    // The Options dialog as the program shows it over the main window (Tools > Options needs the
    // program's colour picker, which this fixture has not made).
    TamselStartup::AppOptionsHost host(*this->window);
    TamselDialogs::frmOptions dialog(host);
    MenuClicks::WhenModal<TamselDialogs::frmOptions> options([](TamselDialogs::frmOptions& shown) {
        shown.tabMain->setCurrentIndex(0);
        QRadioButton* beginner = shown.optSkillLevel[0];
        QTest::mouseClick(beginner, Qt::LeftButton, {}, QPoint(6, beginner->height() / 2));
        EXPECT_TRUE(beginner->isChecked());
        QTest::mouseClick(shown.cmdOK[0], Qt::LeftButton);
    });
    dialog.exec();
    ASSERT_TRUE(options.acted());
    ASSERT_EQ(Settings::instance().SkillLevel, 0);

    EXPECT_EQ(window.CurrentViewState(), 1);
    EXPECT_EQ(shownView(window), 1);
    EXPECT_EQ(window.picViewTab->Picture(), 4) << "Normal and Preview, Normal selected";
    EXPECT_TRUE(window.docDHTMLEditor->DocumentHTML().contains(QStringLiteral("Say Hello")));
}

} // namespace
