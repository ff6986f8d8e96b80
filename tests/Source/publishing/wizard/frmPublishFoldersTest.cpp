// The folder browser of the wizard's folder step: the node chosen with the keyboard, and names of
// the server that would hide or mislead.
#include "Source/publishing/wizard/PublishWizardFixture.h"

#include "Platform/Ui/ModalDialogs.h"
#include "cvProj/WHPEvent.h"
#include "support/TestEnvironment.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace Tool = TamselCore::Tool;
using PublishWizardTesting::childTexts;
using PublishWizardTesting::filesBelow;
using PublishWizardTesting::openWebRoot;
using PublishWizardTesting::PublishWizardTest;
using TamselPublishing::frmPublish;

// The tree's current node, however it became current, is what Rename, Delete and Publish act
// on. Rename starts with the item's name and never replaces another item; Delete empties a
// folder whatever the tree shows of it.
TEST_F(PublishWizardTest, TheNodeChosenWithTheKeyboardIsRenamedDeletedAndPublishedTo) {
    // "b" gets a file and a subfolder with a file of its own, so the later delete meets contents
    // on two levels. They must be on the server before the wizard lists it.
    TamselTest::writeFile(m_customerRoot + QStringLiteral("/user/www/b/old.htm"), "old");
    TamselTest::writeFile(m_customerRoot + QStringLiteral("/user/www/b/deep/older.htm"), "older");
    const QString host = m_customerFtp.host();
    runWizard(Tool::PublishViaFtp, [&](frmPublish& wizard) {
        openWebRoot(*this, wizard);
        QTreeWidget* tree = wizard.tvwFolders;
        const auto press = [tree](Qt::Key key) { QTest::keyClick(tree, key); };
        // The top item is looked up on each call, so the helper still works after a rename or
        // delete has rebuilt the tree.
        const auto webRoot = [tree] { return childTexts(tree->topLevelItem(0)); };

        // No mouse click is involved here: the path and the enabled buttons must follow the tree's
        // current item alone.
        press(Qt::Key_Down);
        ASSERT_EQ(tree->currentItem()->text(0), QStringLiteral("a"));
        EXPECT_EQ(wizard.txtFolderPathTag, host + QStringLiteral("/user/www/a"));
        ASSERT_TRUE(wizard.cmdFolders[1]->isEnabled());
        ASSERT_TRUE(wizard.cmdFolders[2]->isEnabled());

        // The typed name and the expected message are set before the click, because the prompt and
        // the message both run inside click().
        nextFolderName = QStringLiteral("index.htm");
        responder.expectMessage(Platform::Ui::vbOK,
                                QStringLiteral("The folder already holds an item named 'index.htm'"));
        wizard.cmdFolders[1]->click();
        EXPECT_EQ(askedNames.last(), QStringLiteral("Rename Folder"));
        EXPECT_EQ(startNames.last(), QStringLiteral("a"));
        // The refused rename leaves "a" chosen, so the second click acts on it again without
        // another key press.
        nextFolderName = QStringLiteral("aa");
        wizard.cmdFolders[1]->click();
        EXPECT_EQ(webRoot(),
                  (QStringList{QStringLiteral("aa"), QStringLiteral("b"), QStringLiteral("index.htm")}));

        tree->setFocus();
        // End goes to the last row shown, which is "index.htm" as the names are listed in order.
        press(Qt::Key_End);
        ASSERT_EQ(tree->currentItem()->text(0), QStringLiteral("index.htm"));
        EXPECT_EQ(wizard.txtFolderPathTag, host + QStringLiteral("/user/www")) << "a file's folder is chosen";
        // This is the reverse clash, a file renamed to the name of a folder. The prompt's title
        // changes from "Rename Folder" to "Rename File" with the kind of node.
        nextFolderName = QStringLiteral("b");
        responder.expectMessage(Platform::Ui::vbOK, QStringLiteral("already holds an item named 'b'"));
        wizard.cmdFolders[1]->click();
        EXPECT_EQ(askedNames.last(), QStringLiteral("Rename File"));
        EXPECT_EQ(startNames.last(), QStringLiteral("index.htm"));

        // "b" holds a file and a folder that the tree does not show.
        wizard.chkShowFiles->click();
        // Hiding the files takes "index.htm" out of the tree but leaves it on the server, so End
        // now lands on "b".
        ASSERT_EQ(webRoot(), (QStringList{QStringLiteral("aa"), QStringLiteral("b")}));
        tree->setFocus();
        press(Qt::Key_End);
        ASSERT_EQ(tree->currentItem()->text(0), QStringLiteral("b"));
        responder.expectMessage(
            Platform::Ui::vbYes,
            QStringLiteral("Are you sure you want to delete folder 'b' and all of its contents?"));
        // The delete can't rely on the tree's rows for the contents, since "old.htm" is hidden at
        // this point. A folder that still held it would not go away.
        wizard.cmdFolders[2]->click();
        EXPECT_EQ(webRoot(), QStringList{QStringLiteral("aa")});

        tree->setFocus();
        press(Qt::Key_Down);
        ASSERT_EQ(tree->currentItem()->text(0), QStringLiteral("aa"));
        wizard.cmdPublish[0]->click();
        EXPECT_FALSE(wizard.isVisible());
    });
    // The server's own folder is read here, not the tree: "b" is gone with its contents, and the
    // hidden "index.htm" is still there.
    EXPECT_EQ(serverEntries(m_customerRoot, QStringLiteral("user/www")),
              (QStringList{QStringLiteral("aa"), QStringLiteral("index.htm")}));
    // Both sides map relative paths to contents, so a missing, extra or altered file fails the
    // comparison.
    EXPECT_EQ(filesBelow(m_customerRoot + QStringLiteral("/user/www/aa")), filesBelow(preview()));
    // The site has an "index.htm" too. A publication into "www" instead of "www/aa" would have
    // replaced this one, and so would a rename that overwrote it.
    EXPECT_EQ(TamselTest::readFile(m_customerRoot + QStringLiteral("/user/www/index.htm")),
              QByteArray("old"));
    const auto record = savedRecord(1);
    ASSERT_NE(record, nullptr);
    // The record keeps the folder without host or leading slash: "user/www/aa", where the wizard's
    // tag has the host, a slash and then the path.
    EXPECT_EQ(record->CustomerFolder(), QStringLiteral("user/www/aa"));
}

// A server's names are carried exactly: shown with their control characters visible, and acted
// on by the name the server has.
TEST_F(PublishWizardTest, HostileNamesAreShownVisiblyAndRenamedByTheirOwnName) {
    // The escape character followed by "[31m" is the terminal sequence for red text; shown raw,
    // the name would lose its visible form.
    const QString escape = QStringLiteral("red") + QChar(0x1B) + QStringLiteral("[31m.htm");
    // The other names cover a second control character, the characters that markup and
    // accelerators treat specially, and a letter outside ASCII.
    const QString names[] = {escape, QStringLiteral("bell") + QChar(0x07) + QStringLiteral(".htm"),
                             QStringLiteral("a&b<c>\"d\".htm"), QStringLiteral("caf\u00e9.htm")};
    for (const QString& name : names)
        TamselTest::writeFile(m_customerRoot + QStringLiteral("/user/www/") + name, "x");
    runWizard(Tool::PublishViaFtp, [&](frmPublish& wizard) {
        openWebRoot(*this, wizard);
        // Only the control characters are replaced: "bell", 0x07, ".htm" becomes "bell[BEL].htm".
        // The ampersand, angle brackets, quotes and the accented letter stay as they are.
        EXPECT_EQ(childTexts(wizard.tvwFolders->topLevelItem(0)),
                  (QStringList{QStringLiteral("a"), QStringLiteral("a&b<c>\"d\".htm"), QStringLiteral("b"),
                               QStringLiteral("bell[BEL].htm"), QStringLiteral("caf\u00e9.htm"),
                               QStringLiteral("index.htm"), QStringLiteral("red[ESC][31m.htm")}));
        // The item is found by its shown text. Choosing it must not open the name prompt, hence
        // the empty list.
        clickFolder(wizard, QStringLiteral("red[ESC][31m.htm"));
        EXPECT_EQ(startNames.size(), 0);
        nextFolderName = QStringLiteral("red.htm");
        wizard.cmdFolders[1]->click();
        // The prompt starts with the server's name, with the real 0x1B in it. The shown text
        // "red[ESC][31m.htm" names no file on the server, so a rename built from it would find
        // nothing.
        EXPECT_EQ(startNames, QStringList{escape});
    });
    // Both checks are needed: the new name alone would also be there if the file had been copied.
    const QStringList onServer = serverEntries(m_customerRoot, QStringLiteral("user/www"));
    EXPECT_TRUE(onServer.contains(QStringLiteral("red.htm")));
    EXPECT_FALSE(onServer.contains(escape));
}
