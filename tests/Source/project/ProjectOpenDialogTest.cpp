/*
 * Tests of the dialog frmProjectOpen, which lists projects to open, wizards for a new project or
 * page templates, and acts on the item chosen. A fixture installs a recording host in place of the
 * real one, so that each test can drive the dialog's own widgets and then compare the host's call
 * list, the global Settings and the current project with what is expected. The number given to
 * PopulateItems picks the list: 6 gives the Open Project list, 3 the New Project list and 2 the
 * Add Page list. Settings, project and host are shared by the dialogs of one test, so loops over
 * cases reset the parts they check. Modal forms and file choosers would block a click, so their
 * answers are set up before the click that opens them.
 */
#include "ProjectFixture.h"

#include "FunctionLibrary/FormatFunctions.h"
#include "Platform/PrivateTempFolder.h"
#include "Platform/Registry.h"
#include "Platform/Ui/TreeWidgetView.h"
#include "Shared/cvProj/FixtureWriter.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "core/SettingsValues.h"
#include "cvProj/Attachment.h"
#include "cvProj/Attachments.h"
#include "cvProj/Page.h"
#include "cvProj/Project.h"
#include "cvProj/Section.h"
#include "cvProj/Tasks.h"
#include "cvProj/Variables.h"
#include "cvProj/WHPEvents.h"
#include "cvProj/WebSite.h"
#include "cvProj/WebSites.h"
#include "project/ProjectLifeCycle.h"
#include "project/frmProject.h"
#include "project/frmProjectOpen.h"
#include "support/ActiveWindow.h"
#include "support/HelpRecorder.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidgetItemIterator>
#include <QUrl>
#include <gtest/gtest.h>

using Platform::Registry;
using TamselCore::Settings;
using TamselProject::frmProject;
using TamselProject::frmProjectOpen;
using TamselProject::InitNewProject;
using TamselTest::writeFile;
using Kind = Platform::Ui::Request::Kind;

namespace {

// Registry key, below the current user's hive, in which the wizard test makes one subkey per
// wizard. The subkey's name is the text listed, and its value "Object" holds the ProgID.
const QString kWizards = QStringLiteral("Software\\Corvana\\Tamsel\\2.0\\AddIns\\Project");

// The host as the dialog sees it: what it was asked to do, in order.
class DialogHost : public ProjectFixture::RecordingHost {
public:
    void LoadAddIn(const QString& progId, const QString& pageKey) override {
        // The page key stands in brackets so that an empty one still shows in the record, as in
        // "LoadAddIn TamselTestAddIn.Wizard []".
        calls << QStringLiteral("LoadAddIn %1 [%2]").arg(progId, pageKey);
    }
    void LoadTaskList() override { calls << QStringLiteral("LoadTaskList"); }
    void ResetUI() override { calls << QStringLiteral("ResetUI"); }
    // The bool is written as a number, so hiding the panel reads "ShowProgressPanel 0" and showing
    // it "ShowProgressPanel 1". The expected strings depend on this form.
    void ShowProgressPanel(bool show) override { calls << QStringLiteral("ShowProgressPanel %1").arg(show); }
    void CreateBlankPageTemplate() override {
        // Answers the request by pointing the setting at the page file written in SetUp. The tests
        // later look for this same path in the tag of "Blank Page" and in the InsertPage record.
        Settings::instance().HTMLTemplateFilename = blankTemplate;
        calls << QStringLiteral("CreateBlankPageTemplate");
    }
    qint32 InsertPage(const QString& file, bool blank, bool show, TamselProject::PageParent& parent, QString&,
                      QString&) override {
        // Puts the whole request into one string, for example "InsertPage /x/page.html blank=0
        // show=1 folder=none", so that a test can pick the insertions with filter() and compare
        // file, flags and target at once.
        calls << QStringLiteral("InsertPage %1 blank=%2 show=%3 %4")
                     .arg(file)
                     .arg(blank)
                     .arg(show)
                     .arg(where(parent));
        return insertResult;
    }
    // Turns the parent variant into text. get_if gives null when the variant holds another
    // alternative, so the folder is tried first, then the web site, and what is left reads
    // "folder=none".
    static QString where(const TamselProject::PageParent& parent) {
        if (const auto* folder = std::get_if<std::shared_ptr<cvProj::Section>>(&parent))
            return QStringLiteral("folder=") + (*folder)->Name();
        if (const auto* site = std::get_if<std::shared_ptr<cvProj::WebSite>>(&parent))
            return QStringLiteral("site=") + (*site)->Name();
        return QStringLiteral("folder=none");
    }
    QString blankTemplate;
    // What InsertPage hands back to the dialog. 0 counts as success; the blank project test sets
    // 53 to play a failed insertion.
    qint32 insertResult = 0;
    // Grows for the whole test, the dialog's constructor included. Tests that check one step clear
    // it first or filter it by call name.
    QStringList calls;
};

class ProjectOpenDialogTest : public ProjectFixture::ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        // The host is set before InitNewProject, so that whatever this and later project code asks
        // of the host reaches the recorder.
        TamselProject::setProjectHost(&dialogHost);
        InitNewProject(&project());
        dialogHost.blankTemplate = env->path(QStringLiteral("blank/blank.htm"));
        // The blank template is a real file on disk, not just a path in the settings.
        writeFile(dialogHost.blankTemplate, "<html><body></body></html>");
    }

    QString preview() const { return Settings::instance().PreviewFolder; }
    QString projectFile(const QString& name) const { return env->projectsDir() + QLatin1Char('/') + name; }

    // A project saved by the program itself: two pages, a thumbnail picture, version 1.0.12.
    void saveSiteProject(const QString& file) {
        InitNewProject(&project());
        cvProj::Project& p = project();
        p.setName(QStringLiteral("Site"));
        p.setAuthorName(QStringLiteral("Ann Author"));
        // The project must count as created with its pages, as the open test expects IsCreated()
        // to be true after the file is loaded again.
        p.setIsCreated(true);
        // Automatic versioning is switched off and the three parts are set by hand, because the
        // details list is later compared with exactly "1.0.12".
        p.setVersionAuto(false);
        p.setVersionMajor(1);
        p.setVersionMinor(0);
        p.setVersionRevision(12);
        ProjectFixture::addPage(p, QStringLiteral("W0001"), QStringLiteral("home"), preview());
        ProjectFixture::addPage(p, QStringLiteral("W0001"), QStringLiteral("more"), preview());
        const QString thumbnail = preview() + QStringLiteral("/thumb.png");
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        ASSERT_TRUE(picture.save(thumbnail));
        p.setThumbnailFilename(thumbnail);
        Settings::instance().ProjectFilename = file;
        // A failed ASSERT leaves just this helper, not the calling test, and it needs a function
        // that returns void. The error log is added to the message to show why saving failed.
        ASSERT_TRUE(TamselProject::SaveProject(true, true)) << errorLog().toStdString();
        // Blanks the project in memory again, so that the name, pages or version a test finds
        // afterwards must have come from the file.
        InitNewProject(&project());
    }

    // Site.CTP, an older 2.2 file, a damaged copy of Site.CTP and a file that is no project.
    void makeProjectsFolder() {
        // Must come first, since the damaged file is cut from this one. The capital extension here
        // and the small one of the other files also check that both spellings are listed.
        saveSiteProject(projectFile(QStringLiteral("Site.CTP")));
        ::ProjectTest::FixtureOptions old;
        old.major = 2;
        old.minor = 2;
        ::ProjectTest::writeFixture(projectFile(QStringLiteral("Old.ctp")), old);
        const QByteArray site = TamselTest::readFile(projectFile(QStringLiteral("Site.CTP")));
        // Keeps the first half of the bytes. The information block at the front survives, so the
        // version can still be shown, while loading the project for the preview fails.
        writeFile(projectFile(QStringLiteral("Damaged.ctp")), site.left(site.size() / 2));
        writeFile(projectFile(QStringLiteral("notes.txt")), "not a project");
    }

    // Finds an item by its visible text, so that tests don't depend on row numbers. Gives -1 when
    // the text is not listed.
    static int rowOf(const frmProjectOpen& dialog, const QString& text) {
        for (int row = 0; row < dialog.ItemCount(); ++row)
            if (dialog.ItemText(row) == text)
                return row;
        return -1;
    }
    // All item texts from the first row to the last, so a comparison checks the order as well as
    // the content.
    static QStringList texts(const frmProjectOpen& dialog) {
        QStringList all;
        for (int row = 0; row < dialog.ItemCount(); ++row)
            all << dialog.ItemText(row);
        return all;
    }

    // Answers the project properties dialog when it shows: a name and OK, or Cancel.
    void answerProjectProperties(const QString& name) {
        // Has to be called before the click that opens the form. That click does not return while
        // the modal form runs, but the form's own event loop still fires this timer, which then
        // presses the button from inside.
        auto* timer = new QTimer(qApp);
        timer->setInterval(10);
        // The lambda holds copies of the timer pointer and the name, because this function has
        // returned long before the first tick. The timer is also the context object, so the
        // connection ends with it.
        QObject::connect(timer, &QTimer::timeout, timer, [timer, name] {
            auto* form = qobject_cast<frmProject*>(QApplication::activeModalWidget());
            // Another modal window, or none yet, means the form has not come up. The next tick, 10
            // ms later, looks again.
            if (!form)
                return;
            timer->deleteLater();
            // deleteLater only takes effect back in the event loop, so the timer is stopped as
            // well before the click. No second tick can then answer another form.
            timer->stop();
            // An empty name stands for Cancel, which is the second button of the cmdOK pair; the
            // first one is OK.
            if (name.isEmpty()) {
                form->cmdOK[1]->click();
                return;
            }
            form->txtProjectName->setText(name);
            form->cmdOK[0]->click();
        });
        timer->start();
    }

    // The last three calls the host gets when the dialog ends, in this order. They are expected
    // after opening, after a cancelled template or properties form, and after Cancel in the dialog
    // itself.
    QStringList commonEnd() const {
        return {QStringLiteral("LoadTaskList"), QStringLiteral("ResetUI"),
                QStringLiteral("ShowProgressPanel 1")};
    }

    // A member rather than a local of SetUp, because setProjectHost is given its address and the
    // dialogs reach it during the whole test.
    DialogHost dialogHost;
};

TEST_F(ProjectOpenDialogTest, OpenListsProjectFilesAndRefusesOldAndDamagedOnes) {
    makeProjectsFolder();
    // Remembered before the dialog exists, so the comparison further down shows that previewing
    // projects leaves the current project's preview folder as it was.
    const QStringList previewBefore = ProjectFixture::entriesBelow(preview());
    frmProjectOpen dialog;
    dialog.PopulateItems(6);

    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Open Project"));
    // The names come sorted and without extension, and notes.txt is left out. Old and damaged
    // projects are listed all the same; they are refused only when selected.
    EXPECT_EQ(texts(dialog),
              (QStringList{QStringLiteral("Damaged"), QStringLiteral("Old"), QStringLiteral("Site")}));
    EXPECT_EQ(dialog.SelectedRow(), 0);
    EXPECT_FALSE(dialog.chkUseAsTemplate->isHidden());

    struct Case {
        const char* item;
        const char* description;
        bool open;
        bool picture;
    };
    // "Damaged" comes a second time after "Site" to check that the picture, the empty description
    // and the enabled button of a good project do not stay behind.
    const Case cases[] = {
        {"Damaged", "Information can not be retrieved for this project.", false, false},
        {"Old",
         "This an older format project and can not be opened. Please use the project converter utility to "
         "convert this project to the latest format so that it may be opened.",
         false, false},
        {"Site", "", true, true},
        {"Damaged", "Information can not be retrieved for this project.", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        dialog.ClickItem(rowOf(dialog, QString::fromLatin1(c.item)));
        EXPECT_EQ(dialog.lblDesc->text(), QString::fromLatin1(c.description));
        EXPECT_EQ(dialog.cmdOK[0]->isEnabled(), c.open);
        // The default button follows the selection: Open while the project can be opened,
        // otherwise Cancel, so that Enter never lands on a disabled button.
        EXPECT_EQ(dialog.cmdOK[0]->isDefault(), c.open);
        EXPECT_EQ(dialog.cmdOK[1]->isDefault(), !c.open);
        EXPECT_EQ(dialog.HasPicture(), c.picture);
        // The picture and the text box share the preview area: exactly one of them is expected to
        // show.
        EXPECT_EQ(dialog.txtThumbnail->isHidden(), c.picture);
    }
    // The thumbnails were unpacked elsewhere and that folder is gone again.
    EXPECT_EQ(ProjectFixture::entriesBelow(preview()), previewBefore);
    EXPECT_TRUE(QDir(Platform::privateTempFolder())
                    .entryList({QStringLiteral("preview-*")}, QDir::AllEntries)
                    .isEmpty());

    // Switches to the details view, where the columns from 1 on are filled: page count, file size,
    // author, version and two more that are only checked for having some text.
    dialog.optView[2]->click();
    const int site = rowOf(dialog, QStringLiteral("Site"));
    EXPECT_EQ(dialog.ItemColumn(site, 1), QStringLiteral("2"));
    // The expected size is taken from the file just written and put through the same formatting
    // function, so the test does not depend on how many bytes a save produces.
    EXPECT_EQ(dialog.ItemColumn(site, 2), FunctionLibrary::FormatByteSize(static_cast<float>(
                                              QFileInfo(projectFile(QStringLiteral("Site.CTP"))).size())));
    EXPECT_EQ(dialog.ItemColumn(site, 3), QStringLiteral("Ann Author"));
    EXPECT_EQ(dialog.ItemColumn(site, 4), QStringLiteral("1.0.12"));
    EXPECT_FALSE(dialog.ItemColumn(site, 5).isEmpty());
    EXPECT_FALSE(dialog.ItemColumn(site, 6).isEmpty());
    // The older file has no readable information block; the damage of the other lies behind it.
    for (int column = 1; column < 7; ++column)
        EXPECT_EQ(dialog.ItemColumn(rowOf(dialog, QStringLiteral("Old")), column), QString());
    EXPECT_EQ(dialog.ItemColumn(rowOf(dialog, QStringLiteral("Damaged")), 4), QStringLiteral("1.0.12"));
}

// Nothing is saved into the projects folder here. The dialog must then offer neither an enabled
// nor a default Open button and show its text in place of a picture.
TEST_F(ProjectOpenDialogTest, EmptyFolderGivesNoItemAndNoOpen) {
    frmProjectOpen dialog;
    dialog.PopulateItems(6);
    EXPECT_EQ(dialog.ItemCount(), 0);
    EXPECT_FALSE(dialog.cmdOK[0]->isEnabled());
    EXPECT_FALSE(dialog.cmdOK[0]->isDefault());
    EXPECT_FALSE(dialog.txtThumbnail->isHidden());
    EXPECT_EQ(dialog.txtThumbnail->text(), QStringLiteral("No preview available."));
}

TEST_F(ProjectOpenDialogTest, OpeningAProjectFileEndsAsAskedFor) {
    struct Case {
        const char* name;
        bool asTemplate;
        const char* givenName; // "" cancels the project properties
        const char* projectName;
        bool created;
    };
    // The last case matters most: cancelling the properties form of a template must leave an
    // unnamed project that is not created, not the half loaded "Site".
    const Case cases[] = {
        {"plain open", false, "", "Site", true},
        {"template named", true, "Copy Shop", "Copy Shop", true},
        {"template cancelled", true, "", "", false},
    };
    saveSiteProject(projectFile(QStringLiteral("Site.ctp")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each pass starts from a blank project, an empty call list and no file name, so that
        // nothing checked below can be left over from the pass before.
        InitNewProject(&project());
        dialogHost.calls.clear();
        Settings::instance().ProjectFilename.clear();
        frmProjectOpen dialog;
        dialog.PopulateItems(6);
        dialog.chkUseAsTemplate->setChecked(c.asTemplate);
        // A plain open shows no properties form, so the answer is only prepared when the project
        // is used as a template.
        if (c.asTemplate)
            answerProjectProperties(QString::fromLatin1(c.givenName));
        // No item is clicked first: the only file in the folder is already selected once the list
        // is filled.
        dialog.cmdOK[0]->click();

        cvProj::Project& p = project();
        EXPECT_EQ(p.Name(), QString::fromLatin1(c.projectName));
        EXPECT_EQ(p.IsCreated(), c.created);
        // Holds for the cancelled template too. Cancelling the properties form does not bring the
        // user back to the dialog, which closes as accepted in all three cases.
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_TRUE(dialog.isHidden());
        EXPECT_EQ(dialogHost.calls.mid(dialogHost.calls.size() - 3), commonEnd());
        EXPECT_TRUE(dialogHost.statusTexts.contains(QStringLiteral("Opening 'Site.ctp'... [1]")));
        EXPECT_EQ(dialogHost.statusTexts.last(), QStringLiteral("For Help, press F1 [0]"));
        if (!c.asTemplate) {
            // Loading fills the project through many changes, yet a freshly opened one must not
            // count as changed.
            EXPECT_FALSE(p.IsDirty());
            EXPECT_EQ(Settings::instance().ProjectFilename, projectFile(QStringLiteral("Site.ctp")));
            EXPECT_TRUE(dialogHost.caption.endsWith(QStringLiteral(" - Site")));
            continue;
        }
        // A template keeps its pages but gets a new identity and no file of its own.
        EXPECT_EQ(Settings::instance().ProjectFilename, QString());
        // Counts can't be negative, so a sum of 0 proves that tasks, variables and events are each
        // empty.
        EXPECT_EQ(p.Tasks()->Count() + p.Variables()->Count() + p.WHPEvents()->Count(), 0);
        if (c.created) {
            EXPECT_EQ(p.PageCount(), 2);
            ASSERT_GT(dialogHost.projectTree.topLevelItemCount(), 0);
            // The tree must show the name typed into the properties form, not the "Site" stored in
            // the file.
            EXPECT_EQ(dialogHost.projectTree.topLevelItem(0)->text(0), QStringLiteral("Copy Shop"));
        } else {
            EXPECT_EQ(dialogHost.projectTree.topLevelItemCount(), 0);
        }
    }
}

TEST_F(ProjectOpenDialogTest, AddPageListsDefaultBlankAndValidTemplates) {
    const QString pages = env->path(QStringLiteral("templates/pages"));
    Settings::instance().TemplatesFolder = env->root() + QStringLiteral("/templates");
    // Builds the description file of a template folder: an [info] section with title and
    // description, in lines ending with CR LF.
    const auto inf = [](const char* title, const char* description) {
        return QByteArray("[info]\r\ntitle=") + title + "\r\ndescription=" + description + "\r\n";
    };
    // Each folder from here on tests one rule. Shop is complete, Loud has a capital extension and
    // no picture, NoInf lacks the description file, Untitled has an empty title and Plain is not
    // named .tem. Only Shop and Loud may be listed.
    writeFile(pages + QStringLiteral("/Shop.tem/Shop.inf"), inf("Shop", "A shop window."));
    writeFile(pages + QStringLiteral("/Shop.tem/Shop.htm"), "<html><title>[%#TITLE#%]</title></html>");
    QImage dib(20, 10, QImage::Format_RGB32);
    dib.fill(Qt::blue);
    // The format is named because save() would otherwise choose it by the file suffix.
    ASSERT_TRUE(dib.save(pages + QStringLiteral("/Shop.tem/Shop.dib"), "BMP"));
    writeFile(pages + QStringLiteral("/Loud.TEM/Loud.inf"), inf("Loud", "Capital extension."));
    writeFile(pages + QStringLiteral("/NoInf.tem/NoInf.htm"), "<html></html>");
    writeFile(pages + QStringLiteral("/Untitled.tem/Untitled.inf"), inf("", "No title."));
    writeFile(pages + QStringLiteral("/Plain/Plain.inf"), inf("Plain", "Not a template folder."));

    // The project's default template is listed only while its page file exists.
    const auto page = project().NewDefaultTemplate();
    page->setName(QStringLiteral("House Style"));
    page->setFilename(preview() + QStringLiteral("/house.htm"));
    // Gives the default template a picture. This is why HasPicture is expected in the first case,
    // where House Style is the selected item, and not in the second, where Blank Page is.
    page->Attachments()->Add()->setFilename(pages + QStringLiteral("/Shop.tem/Shop.dib"));

    struct Case {
        const char* name;
        bool pageFile;
        QStringList items;
        const char* selected;
    };
    const Case cases[] = {
        {"default template",
         true,
         {QStringLiteral("Blank Page"), QStringLiteral("House Style"), QStringLiteral("Loud"),
          QStringLiteral("Shop")},
         "House Style"},
        {"its file missing",
         false,
         {QStringLiteral("Blank Page"), QStringLiteral("Loud"), QStringLiteral("Shop")},
         "Blank Page"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The project keeps its default template in both cases; only the page file on disk comes
        // and goes.
        if (c.pageFile)
            writeFile(page->Filename(), "<html></html>");
        else
            QFile::remove(page->Filename());
        frmProjectOpen dialog;
        dialog.PopulateItems(2);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Add Page"));
        EXPECT_EQ(dialog.cmdOK[0]->text(), QStringLiteral("OK"));
        EXPECT_EQ(texts(dialog), c.items);
        // The default template is selected ahead of Blank Page although it stands below it in the
        // list. Without its file the selection falls back to Blank Page.
        EXPECT_EQ(dialog.ItemText(dialog.SelectedRow()), QString::fromLatin1(c.selected));
        EXPECT_FALSE(dialog.cmdOK[1]->isEnabled()) << "a project without pages must get one";
        EXPECT_TRUE(dialog.chkUseAsTemplate->isHidden());
        // A tag has three parts divided by bars: the page file, a middle part that is empty here,
        // and the description shown below the list.
        EXPECT_EQ(dialog.ItemTag(rowOf(dialog, QStringLiteral("Blank Page"))),
                  dialogHost.blankTemplate + QStringLiteral("||Inserts a blank page."));
        EXPECT_EQ(dialog.HasPicture(), c.pageFile);
    }

    frmProjectOpen dialog;
    dialog.PopulateItems(2);
    dialog.ClickItem(rowOf(dialog, QStringLiteral("Shop")));
    EXPECT_EQ(dialog.lblDesc->text(), QStringLiteral("A shop window."));
    EXPECT_TRUE(dialog.HasPicture());
    // Loud is clicked straight after Shop, so this also checks that Shop's picture is taken away
    // again.
    dialog.ClickItem(rowOf(dialog, QStringLiteral("Loud")));
    EXPECT_FALSE(dialog.HasPicture());
    EXPECT_FALSE(dialog.txtThumbnail->isHidden());
}

TEST_F(ProjectOpenDialogTest, ShippedPageTemplatesAreListedWithTheirPictures) {
    Settings::instance().TemplatesFolder = TamselTest::dataDir() + QStringLiteral("/templates");
    frmProjectOpen dialog;
    dialog.PopulateItems(2);
    ASSERT_GE(dialog.ItemCount(), 3);
    for (int row = 0; row < dialog.ItemCount(); ++row) {
        // Blank Page is the one item here without a picture, so it is left out of the checks.
        if (dialog.ItemText(row) == QStringLiteral("Blank Page"))
            continue;
        SCOPED_TRACE(dialog.ItemText(row).toStdString());
        dialog.ClickItem(row);
        EXPECT_TRUE(dialog.HasPicture());
        EXPECT_FALSE(dialog.lblDesc->text().isEmpty());
        // The part of the tag before the first bar is the page file that would be inserted, so it
        // has to exist.
        EXPECT_TRUE(QFile::exists(dialog.ItemTag(row).section(QLatin1Char('|'), 0, 0)));
    }
}

TEST_F(ProjectOpenDialogTest, AddPageInsertsTheChosenTemplateOrBrowsedFile) {
    Settings::instance().TemplatesFolder = TamselTest::dataDir() + QStringLiteral("/templates");
    ProjectFixture::addFolder(project(), QStringLiteral("W0001"), QStringLiteral("news"),
                              QStringLiteral("\\news"));
    project().setIsCreated(true);
    // Fills the tree from the project. The folder just added has no node to select before this.
    TamselProject::RefreshProjectExplorer();
    const QString browsed = env->path(QStringLiteral("mine/page.html"));
    writeFile(browsed, "<html></html>");

    // A template into the folder chosen in the project explorer.
    {
        // Nodes are found by their key, not their text. The key joins the web site's ID and the
        // item's own, so W0001F0001 is the first folder of site W0001.
        for (QTreeWidgetItemIterator it(&dialogHost.projectTree); *it; ++it)
            if ((*it)->data(0, Platform::Ui::TreeWidgetView::KeyRole).toString() ==
                QStringLiteral("W0001F0001"))
                dialogHost.projectTree.setCurrentItem(*it);
        frmProjectOpen dialog;
        dialog.PopulateItems(2);
        dialog.ClickItem(rowOf(dialog, QStringLiteral("Business")));
        dialog.cmdOK[0]->click();
        EXPECT_EQ(dialogHost.calls.filter(QStringLiteral("InsertPage")),
                  QStringList{QStringLiteral("InsertPage %1 blank=0 show=1 folder=news")
                                  .arg(TamselTest::dataDir() +
                                       QStringLiteral("/templates/pages/Business.tem/Business.htm"))});
        // One insertion is expected to write the open page back exactly once.
        EXPECT_EQ(dialogHost.pageWriteBacks, 1);
    }
    // A page of the second web site chosen: the page goes to that web site, not to the first.
    {
        dialogHost.calls.clear();
        const auto second = project().WebSites()->Add();
        second->setName(QStringLiteral("Second"));
        ProjectFixture::addPage(project(), second->ID(), QStringLiteral("Start"),
                                env->path(QStringLiteral("second")));
        // The second site and its page were added after the last refresh, so the tree has to be
        // filled again before the page can be selected.
        TamselProject::RefreshProjectExplorer();
        for (QTreeWidgetItemIterator it(&dialogHost.projectTree); *it; ++it)
            if ((*it)->data(0, Platform::Ui::TreeWidgetView::KeyRole).toString() ==
                second->ID() + QStringLiteral("P0001"))
                dialogHost.projectTree.setCurrentItem(*it);
        frmProjectOpen dialog;
        dialog.PopulateItems(2);
        dialog.ClickItem(rowOf(dialog, QStringLiteral("Business")));
        dialog.cmdOK[0]->click();
        EXPECT_EQ(dialogHost.calls.filter(QStringLiteral("InsertPage")),
                  QStringList{QStringLiteral("InsertPage %1 blank=0 show=1 site=Second")
                                  .arg(TamselTest::dataDir() +
                                       QStringLiteral("/templates/pages/Business.tem/Business.htm"))});
    }
    // Browse: the file chosen is added at once; a cancelled choice changes nothing.
    dialogHost.calls.clear();
    // With no node selected there is no parent to insert into, so the record is expected to end in
    // "folder=none".
    dialogHost.projectTree.setCurrentItem(nullptr);
    // A made-up folder that serves as a marker: still finding it after the cancelled choice shows
    // that the setting was not touched.
    Settings::instance().HTMLPageFolder = QStringLiteral("/before");
    frmProjectOpen dialog;
    dialog.PopulateItems(2);
    // An empty file name plays the cancelled chooser. The same dialog is then used again, so
    // cancelling must not close it.
    responder.expectFileName(Kind::OpenFile, QString());
    dialog.cmdBrowse->click();
    EXPECT_EQ(Settings::instance().HTMLPageFolder, QStringLiteral("/before"));
    EXPECT_TRUE(dialogHost.calls.filter(QStringLiteral("InsertPage")).isEmpty());
    responder.expectFileName(Kind::OpenFile, browsed);
    dialog.cmdBrowse->click();
    // The folder of the file chosen is remembered, here "mine" below the test root, and the dialog
    // closes without a click on OK.
    EXPECT_EQ(Settings::instance().HTMLPageFolder, env->root() + QStringLiteral("/mine"));
    EXPECT_EQ(dialogHost.calls.filter(QStringLiteral("InsertPage")),
              QStringList{QStringLiteral("InsertPage %1 blank=0 show=1 folder=none").arg(browsed)});
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(ProjectOpenDialogTest, NewProjectListsRegisteredWizardsAndStartsTheChosenOne) {
    Registry& reg = Registry::instance();
    // Ties the ProgID to the test plugin, so that the wizards naming it can really be created and
    // asked for their description.
    reg.registerClass(QStringLiteral("TamselTestAddIn.Wizard"), QStringLiteral("{T1}"),
                      QStringLiteral(TEST_ADDIN_PLUGIN));
    const auto wizard = [&](const QString& name, const QString& progId) {
        reg.createKey(Platform::Hive::CurrentUser, kWizards + QLatin1Char('\\') + name);
        // Tests for a null string, not an empty one: QString() makes the key without any "Object"
        // value.
        if (!progId.isNull())
            reg.setValue(Platform::Hive::CurrentUser, kWizards + QLatin1Char('\\') + name,
                         QStringLiteral("Object"), Platform::RegValue::fromString(progId));
    };
    // This ProgID is not registered, and the next wizard has no ProgID at all. Both must be left
    // out of the list without an entry in the error log.
    wizard(QStringLiteral("A Ghost"), QStringLiteral("Nowhere.Wizard"));
    wizard(QStringLiteral("No Object"), QString());
    wizard(QStringLiteral("Test Wizard"), QStringLiteral("TamselTestAddIn.Wizard"));
    // Uses the ProgID of the wizard above. Items go by key name, so both are listed.
    wizard(QStringLiteral("Twice"), QStringLiteral("TamselTestAddIn.Wizard"));
    // A name longer than 79 characters ends the listing.
    wizard(QStringLiteral("V") + QString(79, QLatin1Char('v')), QStringLiteral("TamselTestAddIn.Wizard"));
    // Valid in itself, but it follows the name of 1 + 79 = 80 characters. Its absence from the
    // list shows that the listing stops there instead of skipping one entry.
    wizard(QStringLiteral("Wizard After"), QStringLiteral("TamselTestAddIn.Wizard"));

    frmProjectOpen dialog;
    dialog.PopulateItems(3);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("New Project"));
    EXPECT_EQ(texts(dialog), (QStringList{QStringLiteral("Blank Project"), QStringLiteral("Test Wizard"),
                                          QStringLiteral("Twice")}));
    EXPECT_EQ(dialog.ItemText(dialog.SelectedRow()), QStringLiteral("Blank Project"));
    EXPECT_TRUE(dialog.lblDesc->text().startsWith(
        QStringLiteral("Creates a blank project. Recommended for users familiar with ")));
    EXPECT_TRUE(dialog.chkUseAsTemplate->isHidden());
    // For a wizard the first part of the tag is ".sai" and the middle part the ProgID that is
    // later passed to LoadAddIn. The description comes from the wizard itself, as the registry
    // entries made above hold none.
    EXPECT_EQ(dialog.ItemTag(rowOf(dialog, QStringLiteral("Test Wizard"))),
              QStringLiteral(".sai|TamselTestAddIn.Wizard|Builds a small test site."));
    EXPECT_EQ(errorLog(), QString());

    // Details outside the Open mode leave the columns empty.
    dialog.optView[2]->click();
    EXPECT_EQ(dialog.ItemColumn(0, 1), QString());

    dialog.ClickItem(rowOf(dialog, QStringLiteral("Test Wizard")));
    EXPECT_EQ(dialog.lblDesc->text(), QStringLiteral("Builds a small test site."));
    dialog.cmdOK[0]->click();
    EXPECT_EQ(dialogHost.calls.filter(QStringLiteral("LoadAddIn")),
              QStringList{QStringLiteral("LoadAddIn TamselTestAddIn.Wizard []")});
}

TEST_F(ProjectOpenDialogTest, BlankProjectGetsItsFirstPageOnlyWhenNamed) {
    struct Case {
        const char* name;
        const char* givenName;
        qint32 insertResult;
        bool inserted;
        bool created;
    };
    // The number is what InsertPage returns. With 53 the insertion is tried but the project must
    // not end up as created; after a cancelled form it must not even be tried.
    const Case cases[] = {
        {"named", "Bakery", 0, true, true},
        {"page failed", "Bakery", 53, true, false},
        {"cancelled", "", 0, false, false},
    };
    // The project is not blanked between passes. The first one leaves it created, so the false
    // expected in the second also shows that the dialog resets this mark.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogHost.calls.clear();
        dialogHost.insertResult = c.insertResult;
        frmProjectOpen dialog;
        dialog.PopulateItems(3);
        answerProjectProperties(QString::fromLatin1(c.givenName));
        dialog.cmdOK[0]->click();
        const QStringList inserted = dialogHost.calls.filter(QStringLiteral("InsertPage"));
        if (c.inserted)
            EXPECT_EQ(inserted, QStringList{QStringLiteral("InsertPage %1 blank=1 show=1 folder=none")
                                                .arg(dialogHost.blankTemplate)});
        else
            EXPECT_TRUE(inserted.isEmpty());
        EXPECT_EQ(project().IsCreated(), c.created);
        EXPECT_EQ(dialogHost.calls.mid(dialogHost.calls.size() - 3), commonEnd());
    }
}

// Browse outside the page mode lists the chosen folder's projects under the tab shown, and the
// folder becomes the projects folder, also for the next start.
TEST_F(ProjectOpenDialogTest, BrowsedFolderBecomesTheProjectsFolder) {
    const QString other = env->path(QStringLiteral("elsewhere/Shop.ctp"));
    saveSiteProject(other);
    frmProjectOpen dialog;
    dialog.PopulateItems(3);
    dialog.show();
    // An empty folder name is a cancelled choice: mode and projects folder must stay as they were.
    responder.expectFileName(Kind::Folder, QString());
    dialog.cmdBrowse->click();
    EXPECT_EQ(dialog.Mode(), 3);
    EXPECT_EQ(Settings::instance().ProjectsFolder, env->projectsDir());

    responder.expectFileName(Kind::Folder, env->root() + QStringLiteral("/elsewhere"));
    dialog.cmdBrowse->click();
    // The mode goes from 3 to 6 because projects are now listed, while the caption and the tab
    // shown stay those of New Project.
    EXPECT_EQ(dialog.Mode(), 6);
    EXPECT_EQ(texts(dialog), QStringList{QStringLiteral("Shop")});
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("New Project"));
    EXPECT_EQ(dialog.tabMain->currentIndex(), 0);
    EXPECT_EQ(Settings::instance().ProjectsFolder, env->root() + QStringLiteral("/elsewhere"));
    // Reads the stored value itself and not the Settings object, since the store is what outlasts
    // the running program.
    EXPECT_EQ(TamselCore::SettingsStore::readText(TamselCore::SettingsValues::ProjectsFolder),
              env->root() + QStringLiteral("/elsewhere"));
    // The listed project can be opened right away, without a click on it first.
    EXPECT_TRUE(dialog.cmdOK[0]->isEnabled());
}

// F1 pressed anywhere in the dialog and the Help button open the topic of the mode shown.
TEST_F(ProjectOpenDialogTest, HelpShowsTheTopicOfTheMode) {
    Settings::instance().HelpFile = TamselTest::dataDir() + QStringLiteral("/help/index.htm");
    project().setIsCreated(true);
    ProjectFixture::addPage(project(), QStringLiteral("W0001"), QStringLiteral("home"), preview());
    // Made before the first F1, so that every topic opened in this test is recorded.
    TamselTest::HelpRecorder recorder;
    frmProjectOpen dialog;
    dialog.PopulateItems(3);
    dialog.show();
    // Qt gives the keyboard focus to the active window. Without this step focusWidget() could be
    // null and the key press would have no target.
    ASSERT_TRUE(TamselTest::makeActiveWindow(&dialog));
    dialog.lvwIcons->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    dialog.tabMain_Click(1);
    dialog.cmdHelp->click();
    // Sets the topic directly and leaves the list in mode 6. The last F1 must therefore follow the
    // help context and not the mode.
    dialog.setHelpContextID(frmProjectOpen::HelpAddPage);
    // The help window came up in front; back in the dialog, F1 opens the dialog's topic again.
    EXPECT_TRUE(recorder.shown());
    ASSERT_TRUE(TamselTest::makeActiveWindow(&dialog));
    dialog.lvwIcons->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    // One topic for each request, in order: 10010 for F1 in the New Project list, 10030 for the
    // Help button after the change of tab, and 10150 for the context set by hand.
    EXPECT_EQ(recorder.fileNames(), (QStringList{QStringLiteral("10010.htm"), QStringLiteral("10030.htm"),
                                                 QStringLiteral("10150.htm")}));
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(ProjectOpenDialogTest, TabsSwitchModesOnlyWhileBothAreThere) {
    frmProjectOpen dialog;
    // PopulateItems has not run yet, so hiding the progress panel is done by the constructor. The
    // common end shows the panel again.
    EXPECT_TRUE(dialogHost.calls.contains(QStringLiteral("ShowProgressPanel 0")));
    dialog.PopulateItems(3);
    dialog.show();
    dialog.tabMain_Click(1);
    EXPECT_EQ(dialog.Mode(), 6);
    EXPECT_EQ(dialog.HelpContextID(), frmProjectOpen::HelpOpenProject);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("New Project")) << "the caption is kept";
    // With one tab left, a click on tab 0 must be ignored. Otherwise the mode would go back from 6
    // to 3.
    dialog.tabMain->removeTab(1);
    dialog.tabMain_Click(0);
    EXPECT_EQ(dialog.Mode(), 6);

    // Cancel has to run the same closing calls as a successful end, or the progress panel hidden
    // at the start would stay hidden.
    dialog.cmdOK[1]->click();
    EXPECT_EQ(dialogHost.calls.mid(dialogHost.calls.size() - 3), commonEnd());
    EXPECT_EQ(project().IsCreated(), false);
}

} // namespace
