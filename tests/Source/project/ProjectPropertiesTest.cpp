/*
 * Drives the project properties dialog through its own widgets and checks what reaches the shared
 * project, the host's caption and the project tree. Each case builds a frmProject on the stack,
 * edits its fields and presses cmdOK[0] to store or cmdOK[1] to cancel, without running a modal
 * loop. The form copies the project into its fields while it is constructed, so a case that needs
 * filled fields changes the project first. Messages are answered by the responder, which must be
 * told of them before the click that raises them.
 */
#include "ProjectFixture.h"

#include "Platform/Ui/ModalDialogs.h"
#include "Platform/Ui/TreeWidgetView.h"
#include "core/Settings.h"
#include "cvProj/Page.h"
#include "cvProj/Project.h"
#include "project/ProjectLifeCycle.h"
#include "project/frmProject.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using TamselCore::Settings;
using TamselProject::frmProject;
using TamselProject::InitNewProject;
using TamselProject::RefreshProjectExplorer;
using namespace ProjectFixture;

namespace {

class ProjectPropertiesTest : public ProjectTest {
protected:
    // The base class prepares the environment first. InitNewProject then gives the project its
    // starting values, such as major version 1 and automatic versioning switched on, which the
    // last case reads back from the form.
    void SetUp() override {
        ProjectTest::SetUp();
        InitNewProject(&project());
    }
};

// OK depends on the trimmed name: a single space leaves it disabled, and adding "a" enables it.
// The default button moves along with it, so Enter means Cancel until there is a name to store.
TEST_F(ProjectPropertiesTest, OkNeedsAName) {
    frmProject form;
    EXPECT_FALSE(form.cmdOK[0]->isEnabled());
    EXPECT_TRUE(form.cmdOK[1]->isDefault());

    QTest::keyClicks(form.txtProjectName, QStringLiteral(" "));
    EXPECT_FALSE(form.cmdOK[0]->isEnabled());
    QTest::keyClicks(form.txtProjectName, QStringLiteral("a"));
    EXPECT_TRUE(form.cmdOK[0]->isEnabled());
    EXPECT_TRUE(form.cmdOK[0]->isDefault());
    EXPECT_FALSE(form.cmdOK[1]->isDefault());
}

// keyClicks sends one key event per character, so the fields filter as they would for a user.
// Rejected characters are dropped and typing goes on: the name keeps the six letters of "Bakery",
// and "2x3" leaves "23".
TEST_F(ProjectPropertiesTest, FileNameAndNumberKeysAreFiltered) {
    frmProject form;
    QTest::keyClicks(form.txtProjectName, QStringLiteral("Ba:k?e*r<y|/\\\""));
    EXPECT_EQ(form.txtProjectName->text(), QStringLiteral("Bakery"));
    form.txtVersion[0]->clear();
    QTest::keyClicks(form.txtVersion[0], QStringLiteral("2x3"));
    EXPECT_EQ(form.txtVersion[0]->text(), QStringLiteral("23"));
    form.txtVersion[1]->clear();
    QTest::keyClicks(form.txtVersion[1], QStringLiteral("99999"));
    // The check is on the bound, not on an exact text: whatever part of "99999" the field accepts
    // must fit a signed 16-bit number. An empty field would read as 0 and pass too.
    EXPECT_LE(form.txtVersion[1]->text().toInt(), 32767);
}

// The name is trimmed on the way into the project, while the description keeps its outer spaces.
// An empty version field is stored as 0, here the minor number between 2 and 17. OK also marks the
// project as created and dirty and puts the trimmed name in the caption.
TEST_F(ProjectPropertiesTest, OkStoresTheFieldsAndCreatesTheProject) {
    frmProject form;
    form.txtProjectName->setText(QStringLiteral("  Bakery  "));
    form.txtProjectDesc->setText(QStringLiteral(" Bread "));
    form.txtAuthorLocation->setText(QStringLiteral("Harbour Town"));
    form.txtVersion[0]->setText(QStringLiteral("2"));
    form.txtVersion[1]->clear();
    form.txtVersion[2]->setText(QStringLiteral("17"));
    form.chkAutoVer->setChecked(false);
    form.txtCompanyName->setText(QStringLiteral("Crumb Ltd"));
    form.txtCompanyWeb->setText(QStringLiteral("http://crumb.example"));
    form.txtCompanyFax->setText(QStringLiteral("555-0101"));
    form.cmdOK[0]->click();

    EXPECT_EQ(form.result(), QDialog::Accepted);
    const cvProj::Project& p = project();
    EXPECT_EQ(p.Name(), QStringLiteral("Bakery"));
    EXPECT_EQ(p.Description(), QStringLiteral(" Bread "));
    EXPECT_EQ(p.AuthorLocation(), QStringLiteral("Harbour Town"));
    EXPECT_EQ(p.VersionMajor(), 2);
    EXPECT_EQ(p.VersionMinor(), 0);
    EXPECT_EQ(p.VersionRevision(), 17);
    EXPECT_FALSE(p.VersionAuto());
    EXPECT_EQ(p.CompanyName(), QStringLiteral("Crumb Ltd"));
    EXPECT_EQ(p.CompanyWeb(), QStringLiteral("http://crumb.example"));
    EXPECT_EQ(p.CompanyFax(), QStringLiteral("555-0101"));
    EXPECT_TRUE(p.IsCreated());
    EXPECT_TRUE(p.IsDirty());
    EXPECT_EQ(host.caption, QStringLiteral("Corvana Tamsel - Bakery"));
}

// Text the project file cannot keep is never replaced silently: OK names the characters and
// the field, stores nothing and leaves the dialog open with the focus in that field.
TEST_F(ProjectPropertiesTest, TextTheProjectFileCannotKeepIsNamedAndNothingIsStored) {
    // OK stays disabled without a name, so one is set before the form reads the project.
    project().setName(QStringLiteral("Bakery"));
    frmProject form;
    // The form has to be shown, or the later check that it stayed open would mean nothing.
    form.show();
    // Every character here exists in Windows-1252, including the dash and the euro sign. The
    // description is therefore valid, and its absence from the project later shows that one bad
    // field holds back the good ones too.
    form.txtProjectDesc->setText(QStringLiteral("Caf\u00E9 \u2013 \u20AC"));
    form.txtCompanyCity->setText(QStringLiteral("Caf\u00E9 \u2013 \u65E5\u672C \u20AC"));
    responder.expectMessage(Platform::Ui::vbOK);
    QTest::keyClick(form.cmdOK[0], Qt::Key_Space);

    // An assertion that stops the test, because first() on an empty list is undefined.
    ASSERT_EQ(responder.asked().size(), 1);
    EXPECT_EQ(responder.asked().first().title.toStdString(), "Project Properties");
    EXPECT_EQ(
        responder.asked().first().text.toStdString(),
        "The field 'City' holds characters that cannot be stored: \u65E5 (U+65E5), \u672C (U+672C).\r\n\r\n"
        "Please replace them and try again.");
    EXPECT_EQ(responder.asked().first().detail.toStdString(),
              "Only the characters of the Western European (Windows-1252) character set can be stored.");
    EXPECT_TRUE(form.isVisible());
    // QDialog::Rejected is 0 as well, so this value alone cannot tell an open dialog from a
    // cancelled one. The visibility check before it makes the difference.
    EXPECT_EQ(form.result(), 0);
    EXPECT_EQ(form.tabMain->currentIndex(), 1);
    // focusWidget() names the child that holds the focus within the form even when the window
    // system has not activated the window, which hasFocus() would require.
    EXPECT_EQ(form.focusWidget(), form.txtCompanyCity);
    EXPECT_EQ(project().Description(), QString());
    EXPECT_EQ(project().CompanyCity(), QString());
    EXPECT_FALSE(project().IsCreated());
    EXPECT_EQ(host.caption, QString());

    // Once the field holds text the file can keep, OK stores everything as typed.
    form.txtCompanyCity->setText(QStringLiteral("Caf\u00E9 \u2013 Nihon \u20AC"));
    form.cmdOK[0]->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(project().CompanyCity(), QStringLiteral("Caf\u00E9 \u2013 Nihon \u20AC"));
    EXPECT_EQ(project().Description(), QStringLiteral("Caf\u00E9 \u2013 \u20AC"));
}

// The tree is filled once by hand, then the rename goes through the dialog. The case does not
// refresh again after the click, so the new text must come from OK itself.
TEST_F(ProjectPropertiesTest, ARenameShowsAtOnceInTheExplorerAndTheTitle) {
    project().setName(QStringLiteral("Bakery"));
    project().setIsCreated(true);
    RefreshProjectExplorer();
    // topLevelItem(0) returns null for an empty tree, and the next lines dereference it.
    ASSERT_GE(host.projectTree.topLevelItemCount(), 1);
    QTreeWidgetItem* root = host.projectTree.topLevelItem(0);
    ASSERT_EQ(root->data(0, Platform::Ui::TreeWidgetView::KeyRole).toString(), QStringLiteral("R0000"));
    EXPECT_EQ(root->text(0), QStringLiteral("Bakery"));

    frmProject form;
    form.txtProjectName->setText(QStringLiteral("  Patisserie "));
    form.cmdOK[0]->click();
    // The item is fetched again instead of using root, so the check holds even if the refresh
    // replaced the tree's items.
    EXPECT_EQ(host.projectTree.topLevelItem(0)->text(0), QStringLiteral("Patisserie"));
    EXPECT_EQ(host.caption, QStringLiteral("Corvana Tamsel - Patisserie"));
}

TEST_F(ProjectPropertiesTest, CancelStoresNothing) {
    frmProject form;
    form.txtProjectName->setText(QStringLiteral("Bakery"));
    form.cmdOK[1]->click();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_FALSE(project().IsCreated());
    EXPECT_EQ(project().Name(), QString());
    EXPECT_EQ(host.caption, QString());
}

// Covers the opposite direction, from project to fields, and then the help topic. The tabs are
// visited as 2 and then 1, which shows that the topic follows the tab's index and not the order of
// visits.
TEST_F(ProjectPropertiesTest, FillsFromTheProjectAndFollowsTheTabs) {
    project().setName(QStringLiteral("Bakery"));
    project().setCompanyTagLine(QStringLiteral("Fresh daily"));
    addPage(project(), QStringLiteral("W0001"), QStringLiteral("home"), Settings::instance().PreviewFolder);
    frmProject form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Project Properties"));
    EXPECT_EQ(form.txtProjectName->text(), QStringLiteral("Bakery"));
    EXPECT_EQ(form.txtCompanyTagLine->text(), QStringLiteral("Fresh daily"));
    EXPECT_EQ(form.txtVersion[0]->text(), QStringLiteral("1"));
    EXPECT_TRUE(form.chkAutoVer->isChecked());
    EXPECT_EQ(form.lblSummaryVal[4]->text(), QStringLiteral("1"));
    EXPECT_FALSE(form.lblSummaryVal[0]->text().isEmpty());
    EXPECT_EQ(form.lblSummaryVal[1]->text(), project().CreatedBy());
    EXPECT_TRUE(form.cmdOK[0]->isEnabled());

    EXPECT_EQ(form.HelpContextID(), frmProject::HelpGeneral);
    form.tabMain->setCurrentIndex(2);
    EXPECT_EQ(form.HelpContextID(), frmProject::HelpSummary);
    form.tabMain->setCurrentIndex(1);
    EXPECT_EQ(form.HelpContextID(), frmProject::HelpCompany);
}

} // namespace
