// The provider wizard's publication in its variants, each from the folder step of an activated
// provider: declined terms, a refused upload, to disk, a newer profile, a silent server, a plan
// that changed, and the folder buttons.
#include "Source/publishing/wizard/PublishWizardFixture.h"

#include "Platform/Ui/ModalDialogs.h"
#include "cvProj/Project.h"
#include "cvProj/WHPEvent.h"
#include "cvProj/WHPEvents.h"
#include "cvWHP/WHP.h"
#include "project/ProgramObjects.h"

#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>

namespace Tool = TamselCore::Tool;
using PublishWizardTesting::activate;
using PublishWizardTesting::childTexts;
using PublishWizardTesting::chooseZeta;
using PublishWizardTesting::kAlpha;
using PublishWizardTesting::kZeta;
using PublishWizardTesting::PublishWizardTest;
using TamselPublishing::frmPublish;
using TamselTest::TestResponder;

namespace {

// The four hooks run in the order they are declared: configure, before, script, after. The test
// fixture skips configure and before when they are empty, which is what {} in a row means. It
// calls script and after without such a check, so each row has to supply both; an empty one would
// throw std::bad_function_call.
struct Variant {
    // Becomes the last part of the test's name, so it has to be unique in the table and made of
    // letters and digits, as GoogleTest demands of parameter names.
    const char* name;
    // Changes to the fixture before the servers start (the customer interface's answers).
    std::function<void(PublishWizardTest&)> configure;
    // Changes after they started (profiles, history, folders).
    std::function<void(PublishWizardTest&)> before;
    // In the wizard, once the provider is chosen.
    std::function<void(PublishWizardTest&, frmPublish&)> script;
    // Called once runWizard has returned, for what the run left behind in the project and on the
    // servers.
    std::function<void(PublishWizardTest&)> after;
};

// The check for runs that must leave no trace: no event in the open project and nothing under
// "incoming" on the publishing server. The 0 handed to savedRecord matches the 1 that the
// successful run to disk hands over.
void noRecord(PublishWizardTest& t) {
    EXPECT_EQ(t.project().WHPEvents()->Count(), 0);
    t.savedRecord(0);
    EXPECT_TRUE(t.serverEntries(t.m_publishingRoot, QStringLiteral("incoming")).isEmpty());
}

// Publishes and expects the run to stop with a message that contains text.
void publishStops(PublishWizardTest& t, frmPublish& wizard, const QString& text) {
    // The answer has to be queued before the click. The whole run, with its modal message, happens
    // inside click(), which is also why the state of the wizard can be checked on the very next
    // line.
    t.responder.expectMessage(Platform::Ui::vbOK, text);
    wizard.cmdPublish[0]->click();
    EXPECT_TRUE(wizard.isVisible()) << "a failed run leaves the wizard open";
    EXPECT_FALSE(wizard.fraWaiting->isVisible()) << "nor is it locked";
    EXPECT_TRUE(wizard.cmdPublish[0]->isEnabled());
    EXPECT_TRUE(wizard.cmdPublish[1]->isEnabled());
}

// Seeds one earlier publication. The events it adds share one date, so only the order of the calls
// tells an older publication from a newer one. A GUID other than kZeta gets Alpha's name.
void addHistory(PublishWizardTest& t, const QString& guid, const QString& plan) {
    const auto event = t.project().WHPEvents()->Add();
    event->setWHPGUID(guid);
    event->setWHPName(guid == kZeta ? QStringLiteral("Zeta Hosting") : QStringLiteral("Alpha Hosting"));
    event->setPlan(plan);
    event->setPublished(46000.5);
}

// Each row is a test of its own with a fresh fixture, so rows may change profiles, folders and
// history without regard for each other.
const Variant kVariants[] = {
    {"TermsDeclined",
     {},
     [](PublishWizardTest& t) { t.acceptTerms = false; },
     [](PublishWizardTest& t, frmPublish& wizard) {
         // The provider has to be activated first; publishStops then presses the publish button
         // from the folder step that follows.
         activate(t, wizard);
         publishStops(
             t, wizard,
             QStringLiteral("Publishing has been stopped because the terms & conditions of 'Zeta Hosting' "
                            "were not accepted."));
     },
     noRecord},
    {"UploadRefused",
     {},
     [](PublishWizardTest& t) {
         // Only the password in the customer's copy of the profile is changed; the server keeps
         // its own. Activation therefore still works and the failure comes at the upload, which is
         // the case wanted here.
         t.writeProfile(kZeta, QStringLiteral("Zeta Hosting"), QString(),
                        [](cvWHP::WHP& whp) { whp.setPublishingFTPPassword(QStringLiteral("wrong")); });
     },
     [](PublishWizardTest& t, frmPublish& wizard) {
         activate(t, wizard);
         publishStops(t, wizard, QStringLiteral("Your Web site project could not be published."));
     },
     noRecord},
    {"ToDisk",
     {},
     {},
     [](PublishWizardTest& t, frmPublish& wizard) {
         activate(t, wizard);
         wizard.picStep[7]->click();
         wizard.chkSaveToDisk->click();
         // Saving to disk is expected to leave the status e-mail unticked.
         EXPECT_FALSE(wizard.chkEmailStatus->isChecked());
         const QString disk = t.env->path(QStringLiteral("disk"));
         QDir().mkpath(disk);
         // The folder dialog is modal and opens inside the click on cmdBrowse, so its answer is
         // queued beforehand, and the folder already exists when it is chosen.
         t.responder.expectFileName(TestResponder::Kind::Folder, disk);
         wizard.cmdBrowse->click();
         wizard.cmdPublish[0]->click();
         // A run that succeeds closes the wizard, the opposite of what publishStops checks.
         EXPECT_FALSE(wizard.isVisible());
     },
     [](PublishWizardTest& t) {
         // QDir::Files leaves folders out, so this counts the three files that lie directly in the
         // chosen folder.
         EXPECT_EQ(QDir(t.env->path(QStringLiteral("disk"))).entryList(QDir::Files).size(), 3);
         EXPECT_TRUE(
             t.thankYou.startsWith(QStringLiteral("Your project has been successfully published to disk in "
                                                  "folder '") +
                                   t.env->path(QStringLiteral("disk")) + QStringLiteral("'.")))
             << t.thankYou.toStdString();
         const auto record = t.savedRecord(1);
         // Stops here when no record was saved, since the next line reads through the pointer.
         ASSERT_NE(record, nullptr);
         // A run to disk is recorded with PublishTo 1.
         EXPECT_EQ(record->PublishTo(), 1);
     }},
    {"ToDiskFolderGone",
     {},
     {},
     [](PublishWizardTest& t, frmPublish& wizard) {
         activate(t, wizard);
         wizard.picStep[7]->click();
         wizard.chkSaveToDisk->click();
         const QString disk = t.env->path(QStringLiteral("disk"));
         QDir().mkpath(disk);
         t.responder.expectFileName(TestResponder::Kind::Folder, disk);
         wizard.cmdBrowse->click();
         // The folder goes after it was chosen and before the run, so the choice itself is valid
         // and the failure can only show up while publishing.
         QDir(disk).removeRecursively();
         publishStops(t, wizard, QStringLiteral("The project could not be published to disk."));
     },
     noRecord},
    {"NewerProfile", [](PublishWizardTest& t) { t.recordVersion = QStringLiteral("2.0.0"); },
     [](PublishWizardTest& t) {
         // Applied to both copies of the profile below, so that the installed one knows where to
         // fetch its update and the fetched one keeps the same address. The path /updates in the
         // URL is the folder of that name under the publishing server's root.
         const auto update = [&t](cvWHP::WHP& whp) {
             whp.setUpdateFTPURL(QStringLiteral("ftp://") + t.m_publishingFtp.host() +
                                 QStringLiteral("/updates"));
             whp.setUpdateFTPUserName(t.m_publishingFtp.user());
             whp.setUpdateFTPPassword(t.m_publishingFtp.password());
         };
         // This is the profile the wizard starts with. The one written next, into the server's
         // updates folder, differs from it only in its major version and its description.
         t.writeProfile(kZeta, QStringLiteral("Zeta Hosting"), QString(), update);
         const QString updates = t.m_publishingRoot + QStringLiteral("/updates");
         QDir().mkpath(updates);
         t.writeProfile(kZeta, QStringLiteral("Zeta Hosting"), updates, [&update](cvWHP::WHP& whp) {
             update(whp);
             // Matches the "2.0.0" that configure gave the customer's record. The record asks for
             // a newer version than the installed one, and the server can supply it.
             whp.setVersionMajor(2);
             whp.setDescription(QStringLiteral("Now with rye."));
         });
     },
     [](PublishWizardTest& t, frmPublish& wizard) {
         // The step is taken by hand instead of through activate because a second message follows
         // the activation. Both are queued in the order in which they appear.
         t.responder.expectMessage(Platform::Ui::vbOK, QStringLiteral("successfully activated"));
         t.responder.expectMessage(Platform::Ui::vbOK, QStringLiteral("has been successfully updated"));
         wizard.picStep[3]->click();
         EXPECT_EQ(t.m_http.requests().size(), 3) << "the activation, the record and the record again";
         EXPECT_EQ(wizard.tvwFolders->topLevelItemCount(), 1);
         // The description comes from the fetched profile, which shows that the wizard went on
         // with the new profile and not just saved it.
         EXPECT_EQ(wizard.txtDesc->toPlainText(), QStringLiteral("Now with rye."));
     },
     [](PublishWizardTest&) { EXPECT_EQ(TamselProject::TheWHP().VersionMajor(), 2); }},
    {"FailedProfileUpdate", [](PublishWizardTest& t) { t.recordVersion = QStringLiteral("2.0.0"); },
     [](PublishWizardTest& t) {
         t.writeProfile(kZeta, QStringLiteral("Zeta Hosting"), QString(), [&t](cvWHP::WHP& whp) {
             // No folder called "none" is made on the server, so the profile is known to be out of
             // date and its download has to fail.
             whp.setUpdateFTPURL(QStringLiteral("ftp://") + t.m_publishingFtp.host() +
                                 QStringLiteral("/none"));
             whp.setUpdateFTPUserName(t.m_publishingFtp.user());
             whp.setUpdateFTPPassword(t.m_publishingFtp.password());
         });
     },
     [](PublishWizardTest& t, frmPublish& wizard) {
         t.responder.expectMessage(Platform::Ui::vbOK, QStringLiteral("successfully activated"));
         t.responder.expectMessage(Platform::Ui::vbOK,
                                   QStringLiteral("The Zeta Hosting web hosting profile is out of date"));
         wizard.picStep[3]->click();
         EXPECT_EQ(wizard.Step(), 1) << "back to the provider step";
         EXPECT_TRUE(wizard.m_bProfileUpdateFailed);
         // Without a current profile the customer's folders are not listed.
         EXPECT_EQ(wizard.tvwFolders->topLevelItemCount(), 0);
     },
     [](PublishWizardTest& t) { EXPECT_EQ(t.m_http.requests().size(), 2); }},
    {"CancelAgainstASilentServer", [](PublishWizardTest& t) { t.silentRecord = true; },
     [](PublishWizardTest& t) { t.cancelWhenWaiting = true; },
     [](PublishWizardTest& t, frmPublish& wizard) {
         // Activation gets its answer; it is the record asked for afterwards that stays silent.
         // The fixture's cancelWhenWaiting then ends the wait, so the click on the next line can
         // return.
         t.responder.expectMessage(Platform::Ui::vbOK, QStringLiteral("successfully activated"));
         wizard.picStep[3]->click();
         EXPECT_FALSE(wizard.fraWaiting->isVisible());
         EXPECT_EQ(wizard.tvwFolders->topLevelItemCount(), 0);
         EXPECT_TRUE(wizard.cmdMove[1]->isEnabled());
         // Leaving the step and entering it again has to repeat the request for the record but not
         // the activation: one activation and two records make three requests, and both records
         // end cancelled.
         wizard.picStep[2]->click();
         wizard.picStep[3]->click();
         EXPECT_EQ(t.cancelledRequests, 2);
         EXPECT_EQ(t.m_http.requests().size(), 3) << "the next try asks again";
     },
     [](PublishWizardTest&) {}},
    {"PlanChangedSinceThisProvidersLastPublication",
     {},
     [](PublishWizardTest& t) {
         // Alpha's entry is the newest in the history but belongs to another provider. The
         // question has to name Gold, the plan of Zeta's own last publication.
         addHistory(t, kZeta, QStringLiteral("Gold"));
         addHistory(t, kAlpha, QStringLiteral("Basic"));
     },
     [](PublishWizardTest& t, frmPublish& wizard) {
         activate(t, wizard);
         // No is the answer that keeps the user in the wizard; the variant after this one shows
         // that an unchanged plan goes through without a question.
         t.responder.expectMessage(Platform::Ui::vbNo, QStringLiteral("with hosting plan 'Gold'"));
         wizard.cmdPublish[0]->click();
         EXPECT_TRUE(wizard.isVisible());
     },
     [](PublishWizardTest& t) {
         EXPECT_EQ(t.dialogs, QStringList{QStringLiteral("sign-up")}) << "no run after No";
         // Still just the two seeded events.
         EXPECT_EQ(t.project().WHPEvents()->Count(), 2);
     }},
    {"PlanUnchangedSinceThisProvidersLastPublication",
     {},
     [](PublishWizardTest& t) {
         // Each entry guards against a wrong comparison. Gold would raise the question if Zeta's
         // first publication counted instead of its last, Silver if the provider were ignored, and
         // the lower-case "basic" if the case of the letters mattered. No answer is queued,
         // because no question is expected.
         addHistory(t, kZeta, QStringLiteral("Gold"));
         addHistory(t, kZeta, QStringLiteral("basic"));
         addHistory(t, kAlpha, QStringLiteral("Silver"));
     },
     [](PublishWizardTest& t, frmPublish& wizard) {
         activate(t, wizard);
         wizard.cmdPublish[0]->click();
         EXPECT_FALSE(wizard.isVisible());
     },
     [](PublishWizardTest& t) { EXPECT_EQ(t.project().WHPEvents()->Count(), 4); }},
    {"RenameAndDeleteBelowTheWebRoot",
     {},
     {},
     [](PublishWizardTest& t, frmPublish& wizard) {
         activate(t, wizard);
         PublishWizardTest::clickFolder(wizard, QStringLiteral("b"));
         // Clicking a folder makes it the top item of the tree. The rename below acts on that
         // folder, so the script stops here if the wizard shows another one.
         ASSERT_EQ(wizard.tvwFolders->topLevelItem(0)->text(0), QStringLiteral("b"));
         ASSERT_TRUE(wizard.cmdFolders[1]->isEnabled());
         // The answer to the name prompt, which opens inside the next click.
         t.nextFolderName = QStringLiteral("bb");
         wizard.cmdFolders[1]->click();
         EXPECT_EQ(t.askedNames, QStringList{QStringLiteral("Rename Folder")});
         EXPECT_EQ(childTexts(wizard.tvwFolders->topLevelItem(0)),
                   (QStringList{QStringLiteral("a"), QStringLiteral("bb"), QStringLiteral("index.htm")}))
             << "the parent folder is listed after a rename";
         PublishWizardTest::clickFolder(wizard, QStringLiteral("index.htm"));
         t.responder.expectMessage(Platform::Ui::vbYes, QStringLiteral("delete file 'index.htm'?"));
         wizard.cmdFolders[2]->click();
         // The new name is used to reach the folder again, so this click also shows that the
         // rename took hold.
         PublishWizardTest::clickFolder(wizard, QStringLiteral("bb"));
         t.responder.expectMessage(Platform::Ui::vbYes,
                                   QStringLiteral("delete folder 'bb' and all of its contents?"));
         wizard.cmdFolders[2]->click();
         EXPECT_EQ(childTexts(wizard.tvwFolders->topLevelItem(0)), QStringList{QStringLiteral("a")});
     },
     [](PublishWizardTest& t) {
         // Looks at the server's own disk, not at the tree, so the deletions are known to have
         // reached the server.
         EXPECT_EQ(t.serverEntries(t.m_customerRoot, QStringLiteral("user/www")),
                   QStringList{QStringLiteral("a")});
     }},
    {"RootFoldersAndHostileNamesAreRefused",
     {},
     {},
     [](PublishWizardTest& t, frmPublish& wizard) {
         activate(t, wizard);
         t.responder.expectMessage(Platform::Ui::vbOK,
                                   QStringLiteral("'www.bakery.test/user' is a root folder and "
                                                  "cannot be renamed"));
         // The handler is called directly because click() does nothing on a disabled button. The
         // refusal has to hold whatever state the button is in.
         wizard.cmdFolders_Click(1);
         t.responder.expectMessage(Platform::Ui::vbOK,
                                   QStringLiteral("'www.bakery.test/user' is a root folder and "
                                                  "cannot be deleted"));
         wizard.cmdFolders_Click(2);
         // The parent and the current folder, both kinds of path separator and a control
         // character. Each name is typed into the prompt of the first folder button and refused
         // after it has been entered.
         for (const QString& name : {QStringLiteral(".."), QStringLiteral("."), QStringLiteral("x/y"),
                                     QStringLiteral("..\\up"), QStringLiteral("tab\tname")}) {
             t.nextFolderName = name;
             t.responder.expectMessage(Platform::Ui::vbOK, QStringLiteral("cannot be used"));
             wizard.cmdFolders[0]->click();
         }
         // Five names give five prompts; had the rename of the root asked for a name too, there
         // would be six.
         EXPECT_EQ(t.askedNames.size(), 5) << "the root folder is refused before the name is asked";
     },
     [](PublishWizardTest& t) {
         EXPECT_EQ(t.serverEntries(t.m_customerRoot, QStringLiteral("user/www")),
                   (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("index.htm")}));
         EXPECT_EQ(t.serverEntries(t.m_customerRoot, QStringLiteral("user")),
                   QStringList{QStringLiteral("www")});
     }},
};

// Runs every row through the wizard fixture, with the row's hooks placed around the fixture's own
// set-up.
class PublishVariantTest : public PublishWizardTest, public ::testing::WithParamInterface<Variant> {
public:
    // The order matters. What configure changes has to be in place before the base class starts
    // the servers, while before needs the project, the profiles and the server folders that the
    // base class sets up.
    void SetUp() override {
        if (GetParam().configure)
            GetParam().configure(*this);
        PublishWizardTest::SetUp();
        if (GetParam().before)
            GetParam().before(*this);
    }
};

// The script runs while the wizard is open. An ASSERT that fails in it returns from the script
// alone, so after still runs and may report further failures that follow from the first.
TEST_P(PublishVariantTest, Publication) {
    runWizard(Tool::PublishWebSite, [this](frmPublish& wizard) {
        chooseZeta(wizard);
        GetParam().script(*this, wizard);
    });
    GetParam().after(*this);
}

INSTANTIATE_TEST_SUITE_P(Variants, PublishVariantTest, ::testing::ValuesIn(kVariants),
                         [](const ::testing::TestParamInfo<Variant>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
