// The wizard's template lists over template trees written by the real project writer: their
// order, what is left out, the loaded template's description and custom information, and the
// open project that browsing must leave alone.
#include "Source/project/ProjectFixture.h"
#include "StartwellFixture.h"
#include "core/ImageList.h"
#include "core/Settings.h"
#include "cvProj/Project.h"
#include "cvProj/Variable.h"
#include "cvProj/Variables.h"
#include "cvProj/WebSites.h"
#include "project/ProgramObjects.h"
#include "project/WorkingFolders.h"
#include "startwell/frmStartwell.h"
#include "support/TestEnvironment.h"

#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

using TamselCore::ImageList;
using TamselCore::Settings;
using TamselStartwell::frmStartwell;
using TamselTest::writeFile;

namespace {

using StartwellTemplatesTest = StartwellTesting::StartwellFixture;
using StartwellTesting::TemplateSpec;

// Writes small template trees to disk, opens the wizard on them and reads the result back from its
// widgets and its project. A template's path has three folder levels, type, category and
// sub-category, which feed the combo boxes in turn, and the chosen file is loaded into the
// wizard's own project. The tree has to exist before openWizard, because the lists are checked
// straight after it. Later steps of the wizard are reached through sknMain_Click, and the last
// test compares the open project's state before and after browsing.
TEST_F(StartwellTemplatesTest, ListsFoldersAndTemplatesInNameOrder) {
    const QString shop = subCategory(QStringLiteral("business/Retail/Small"));
    writeTemplate(shop + QStringLiteral("/A.ctp"),
                  {QStringLiteral("Zeta"), QStringLiteral("first file"), {}, {}});
    // The title sorts before "Zeta" but the file name sorts after "A.ctp", which tells the two
    // possible orders apart. The upper-case extension must still count as a template.
    writeTemplate(shop + QStringLiteral("/b.CTP"),
                  {QStringLiteral("Alpha"), QStringLiteral("second file"), {}, {}});
    // Two files share one title, so a choice has to be resolved by its position in the list; a
    // lookup by title would load the same file for both.
    writeTemplate(shop + QStringLiteral("/c.ctp"),
                  {QStringLiteral("Twin"), QStringLiteral("twin c"), {}, {}});
    writeTemplate(shop + QStringLiteral("/d.ctp"),
                  {QStringLiteral("Twin"), QStringLiteral("twin d"), {}, {}});
    writeFile(shop + QStringLiteral("/notes.txt"), "not a template");
    // The right extension is not enough: a file that can't be read as a project is left out of the
    // list, just like the text file.
    writeFile(shop + QStringLiteral("/broken.ctp"), "not a project file");
    QDir().mkpath(subCategory(QStringLiteral("Personal/Family/Home")));
    QDir().mkpath(subCategory(QStringLiteral("business/Arts/Painting")));

    openWizard();
    // Folder order ignores case. A plain character comparison would put "Personal" before
    // "business", since capitals have lower codes.
    EXPECT_EQ(items(wizard->cboWebSiteType),
              (QStringList{QStringLiteral("business"), QStringLiteral("Personal")}));
    EXPECT_EQ(items(wizard->cboCategories), (QStringList{QStringLiteral("Arts"), QStringLiteral("Retail")}));
    EXPECT_TRUE(items(wizard->cboProjectTemplates).isEmpty()) << "Arts has no templates";

    wizard->cboCategories->setCurrentIndex(1);
    // The order follows the file names A, b, c, d and not the titles, so "Zeta" comes first. Its
    // description is already shown below, without a choice being made in this box.
    EXPECT_EQ(items(wizard->cboProjectTemplates),
              (QStringList{QStringLiteral("Zeta"), QStringLiteral("Alpha"), QStringLiteral("Twin"),
                           QStringLiteral("Twin")}));
    EXPECT_TRUE(wizard->txtTemplateDesc->toPlainText().startsWith(QStringLiteral("first file")));
    for (const auto& [index, description] : {std::pair{2, "twin c"}, std::pair{3, "twin d"}}) {
        wizard->cboProjectTemplates->setCurrentIndex(index);
        EXPECT_TRUE(wizard->txtTemplateDesc->toPlainText().startsWith(QLatin1String(description)))
            << wizard->txtTemplateDesc->toPlainText().toStdString();
        EXPECT_EQ(wizard->txtProjectName->text(), QStringLiteral("Twin"));
        EXPECT_TRUE(wizard->m_objProject->IsCreatedByStartwell());
    }
}

TEST_F(StartwellTemplatesTest, WithoutTheProjectsFolderAllListsAreEmpty) {
    // The templates folder itself exists, with only a "pages" folder in it, so the case tested is
    // the missing "projects" branch and not a missing root.
    QDir().mkpath(env->path(QStringLiteral("templates/pages")));
    openWizard();
    for (const QComboBox* box : {wizard->cboWebSiteType, wizard->cboCategories, wizard->cboSubCategories,
                                 wizard->cboProjectTemplates})
        EXPECT_EQ(box->count(), 0) << box->objectName().toStdString();
    EXPECT_FALSE(wizard->m_bTemplateLoaded);
    EXPECT_TRUE(!wizard->txtThumbnail->isHidden());
}

TEST_F(StartwellTemplatesTest, DescriptionNamesThePages) {
    const struct {
        const char* name;
        TemplateSpec spec;
        const char* text;
        bool thumbnail;
    } cases[] = {
        {"no description",
         {QStringLiteral("Shop"), QString(), {QStringLiteral("home"), QStringLiteral("story")}, {}, true},
         "No description is available.\r\n\r\nIncludes pages: \r\n  1. home\r\n  2. story",
         true},
        {"no pages",
         {QStringLiteral("Empty"), QStringLiteral("A bare site."), {}, {}},
         "A bare site.\r\n\r\nIncludes pages: unknown",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases write the same path, so the tree is emptied first; nothing of the first case
        // can then reach the second.
        QDir(env->path(QStringLiteral("templates"))).removeRecursively();
        writeTemplate(subCategory(QStringLiteral("t/c/s/one.ctp")), c.spec);
        openWizard();
        // The box shows each CR LF as one line break.
        EXPECT_EQ(wizard->txtTemplateDesc->toPlainText(),
                  QString::fromLatin1(c.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        EXPECT_EQ(wizard->picThumbnail->pixmap().isNull(), !c.thumbnail);
        // isHidden reports the label's own state. isVisible would also be false whenever the page
        // holding the label is not the one on show.
        EXPECT_EQ(!wizard->txtThumbnail->isHidden(), !c.thumbnail);
        EXPECT_EQ(wizard->cboServicePages->count(), c.spec.pages.size());
        // Step 2 takes the description and shows it from its start, not from its end.
        EXPECT_EQ(wizard->txtProjectDesc->text(), c.spec.description);
        // QLineEdit::setText leaves the cursor at the end, which scrolls a long text to its tail,
        // so the position has to be reset after the text is set.
        EXPECT_EQ(wizard->txtProjectDesc->cursorPosition(), 0);
    }
}

// Entries marked "S" are left out of the list and those marked "C" are shown. The row's tag keeps
// the 1-based position among all the variables: with two "S" entries first, "Zoo" is 3 and "Area"
// is 4. Those numbers, not the row numbers, lead back to the project's variables.
TEST_F(StartwellTemplatesTest, OnlyCustomVariablesAreListedAndKeepTheirPosition) {
    writeTemplate(subCategory(QStringLiteral("t/c/s/one.ctp")),
                  {QStringLiteral("Shop"),
                   QString(),
                   {QStringLiteral("home")},
                   {QStringLiteral("S|Company Name|"), QStringLiteral("S|Phone|"),
                    QStringLiteral("C|Zoo|z value"), QStringLiteral("C|Area|a value")}});
    openWizard();
    QTreeWidget* list = wizard->lvwVariables;
    ASSERT_EQ(list->topLevelItemCount(), 2);
    // Rows are looked up by name because sorting moves them. The result is null when the name is
    // missing, and the callers use it unchecked, relying on the two rows being present.
    auto rowOf = [list](const char* name) {
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(0) == QLatin1String(name))
                return list->topLevelItem(i);
        return static_cast<QTreeWidgetItem*>(nullptr);
    };
    EXPECT_EQ(rowOf("Zoo")->data(0, frmStartwell::TagRole).toString(), QStringLiteral("3"));
    EXPECT_EQ(rowOf("Area")->data(0, frmStartwell::TagRole).toString(), QStringLiteral("4"));
    // The merge-variable picture, though no main window lends its pictures here.
    const QIcon picture = ImageList::Various16().Item(20);
    // Without this check two empty pictures would compare equal and the next expectation would
    // prove nothing.
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(rowOf("Zoo")->icon(0).pixmap(16).toImage(), picture.pixmap(16).toImage());

    // StepByStep opens step 1 and two Forwards lead to step 3. They get past the checks for a
    // template and a project name because loading the template supplied both.
    wizard->sknMain_Click(QStringLiteral("StepByStep"));
    wizard->sknMain_Click(QStringLiteral("Forward"));
    wizard->sknMain_Click(QStringLiteral("Forward"));
    ASSERT_TRUE(list->isEnabled());
    // Reverse the order by a real header click, then choose "Zoo" and type a value.
    list->header()->setSectionsClickable(true);
    // The click lands five pixels inside the first column's header, at half its height. "Zoo" on
    // top afterwards means the names now run in descending order.
    QTest::mouseClick(list->header()->viewport(), Qt::LeftButton, {},
                      QPoint(list->header()->sectionViewportPosition(0) + 5, list->header()->height() / 2));
    EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("Zoo"));
    // The row's rectangle is taken after the sort, so the click hits "Area" at its new place. Its
    // own value must appear, which shows that the tag still leads to variable 4 after the rows
    // have moved.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(rowOf("Area")).center());
    EXPECT_EQ(wizard->txtVariableContent->toPlainText(), QStringLiteral("a value"));
    EXPECT_TRUE(list->hasFocus());
    wizard->txtVariableContent->setFocus();
    // Selecting the old text first makes the typed word replace "a value" instead of being added
    // to it.
    wizard->txtVariableContent->selectAll();
    QTest::keyClicks(wizard->txtVariableContent, QStringLiteral("Beach"));
    // Focus is moved off the text box before the row and the project are checked, as when a user
    // goes on to another control.
    wizard->cboServicesCategories->setFocus();
    EXPECT_EQ(rowOf("Area")->text(1), QStringLiteral("Yes"));
    // "Zoo" already holds "z value" and still reads "No", so the second column tells whether a
    // value was entered in the wizard, not whether there is one.
    EXPECT_EQ(rowOf("Zoo")->text(1), QStringLiteral("No"));
    EXPECT_EQ(wizard->m_objProject->Variables()->Item(4)->Value(), QStringLiteral("Beach"));

    // A value typed just before moving on is kept.
    list->setCurrentItem(rowOf("Zoo"));
    wizard->txtVariableContent->setPlainText(QStringLiteral("Lions"));
    // The handler is called directly, so no mouse click takes the focus from the text box
    // beforehand. Going forward has to store the pending text in variable 3 by itself.
    wizard->sknMain_Click(QStringLiteral("Forward"));
    EXPECT_EQ(wizard->m_objProject->Variables()->Item(3)->Value(), QStringLiteral("Lions"));
    EXPECT_EQ(rowOf("Zoo")->text(1), QStringLiteral("Yes"));
}

// The only variable is an "S" entry, so the list stays empty. Step 3 is still passed through, but
// its list, text box and label are disabled.
TEST_F(StartwellTemplatesTest, WithoutCustomVariablesStepThreeIsDisabled) {
    writeTemplate(
        subCategory(QStringLiteral("t/c/s/one.ctp")),
        {QStringLiteral("Shop"), QString(), {QStringLiteral("home")}, {QStringLiteral("S|Phone|1")}});
    openWizard();
    wizard->sknMain_Click(QStringLiteral("StepByStep"));
    wizard->sknMain_Click(QStringLiteral("Forward"));
    wizard->sknMain_Click(QStringLiteral("Forward"));
    EXPECT_EQ(wizard->lvwVariables->topLevelItemCount(), 0);
    EXPECT_FALSE(wizard->lvwVariables->isEnabled());
    EXPECT_FALSE(wizard->txtVariableContent->isEnabled());
    EXPECT_FALSE(wizard->lblWizardInfo8->isEnabled());
}

// Browsing templates works in the wizard's own folder: the open project's file name, its
// unpacked files (also a folder named like one of a template's) and its dirty flag stay, and the
// wizard's folder is gone once it closes.
TEST_F(StartwellTemplatesTest, BrowsingLeavesTheOpenProjectAlone) {
    const QString sub = subCategory(QStringLiteral("t/c/s"));
    writeTemplate(sub + QStringLiteral("/a.ctp"),
                  {QStringLiteral("One"), QString(), {QStringLiteral("home")}, {}});
    // The page names "home" and "index" match the open project's home.htm and index.htm written
    // below, so unpacking a template into the preview folder would collide with them.
    writeTemplate(sub + QStringLiteral("/b.ctp"),
                  {QStringLiteral("Two"), QString(), {QStringLiteral("index")}, {}});
    const QString preview = Settings::instance().PreviewFolder;
    project().setName(QStringLiteral("Open"));
    project().setIsCreated(true);
    project().setIsDirty(true);
    Settings::instance().ProjectFilename = env->projectsDir() + QStringLiteral("/open.ctp");
    writeFile(preview + QStringLiteral("/home.htm"), "the open project's page");
    writeFile(preview + QStringLiteral("/index.htm"), "another page of it");
    // The listing is taken before the wizard opens, so anything that browsing adds to or removes
    // from the preview folder shows up as a difference.
    const QStringList before = ProjectFixture::entriesBelow(preview);

    openWizard();
    // The box starts at index 0, and setCurrentIndex signals only a real change. The order 1, 0, 1
    // therefore makes three changes and returns to a template that was already loaded once.
    for (int i : {1, 0, 1})
        wizard->cboProjectTemplates->setCurrentIndex(i);
    wizard->sknMain_Click(QStringLiteral("StepByStep"));
    for (int step = 0; step < 4; ++step)
        wizard->sknMain_Click(QStringLiteral("Forward"));
    // Checked while the wizard is still open; otherwise the folder's absence at the end could
    // simply mean that it was never created.
    EXPECT_TRUE(QDir(frmStartwell::ScratchFolder()).exists());
    wizard->sknMain_Click(QStringLiteral("OnYourOwn"));

    EXPECT_EQ(Settings::instance().ProjectFilename, env->projectsDir() + QStringLiteral("/open.ctp"));
    EXPECT_EQ(ProjectFixture::entriesBelow(preview), before);
    EXPECT_TRUE(project().IsDirty());
    EXPECT_EQ(project().Name(), QStringLiteral("Open"));
    EXPECT_FALSE(QDir(frmStartwell::ScratchFolder()).exists());
    EXPECT_EQ(errorLog(), QString());
}

} // namespace
