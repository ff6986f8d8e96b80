// The provider profile dialog as the user meets it: opened by the publishing wizard's Update
// button over a real main window, on a profile folder of real profile files, with profile
// updates fetched from a real FTP server on loopback.
#include "publishing/wizard/frmWHPMaintain.h"
#include "FunctionLibrary/FormatFunctions.h"
#include "FunctionLibrary/RegistryFunctions.h"
#include "Platform/Ui/CommandBar.h"
#include "Platform/Ui/ModalDialogs.h"
#include "QuietApplication.h"
#include "Shared/cvFtp/FtpTestSupport.h"
#include "core/BarTools.h"
#include "core/Settings.h"
#include "core/SettingsValues.h"
#include "core/ToolIds.h"
#include "cvFtp/cvFtpObj.h"
#include "cvProj/Project.h"
#include "cvWHP/WHP.h"
#include "mainwindow/frmMDIMain.h"
#include "project/ProgramObjects.h"
#include "project/ProjectHost.h"
#include "publishing/transfer/OpenFtpSession.h"
#include "publishing/web/frmWaiting.h"
#include "publishing/wizard/frmPublish.h"
#include "startup/AppServices.h"
#include "support/ActiveWindow.h"
#include "support/HelpRecorder.h"
#include "support/ModalWatchdog.h"
#include "support/ServerProcess.h"
#include "support/TestEnvironment.h"
#include "support/TestResponder.h"
#include "support/ToolPrinting.h"
#include "support/UrlRecorder.h"

#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

using TamselCore::Settings;
using TamselCore::ToolOf;
using TamselPublishing::frmPublish;
using TamselPublishing::frmWHPMaintain;

namespace {

const QString kMaintainedAlpha = QStringLiteral("A1000000000000000000000000000001");
const QString kBeta = QStringLiteral("B2000000000000000000000000000002");
const QString kGamma = QStringLiteral("C3000000000000000000000000000003");
// The GUID written inside a file whose name carries a different one. Such a profile must not be
// listed.
const QString kStray = QStringLiteral("D4000000000000000000000000000004");
const QString kUser = QStringLiteral("whp");
const QString kPassword = QStringLiteral("update-secret");

// The program's main window host, counting the Help menu rebuilds.
class HelpMenuCounter : public TamselStartup::AppMainWindowHost {
public:
    // The base class still does the work after the count, because helpProviderEntry reads the menu
    // that was really built.
    void SetHelpMenu() override {
        ++helpMenuBuilds;
        AppMainWindowHost::SetHelpMenu();
    }
    int helpMenuBuilds = 0;
};

// Opens the dialog through the wizard's own button. The dialog is modal, so the click does not
// return until it has closed; a timer therefore finds the dialog and runs the test's script inside
// its event loop. Each test writes its own changes to files and settings first and then calls
// runDialog.
class WHPMaintainTest : public TamselTest::GuiTest {
protected:
    // Static because it is called while the services member is being initialised, before SetUp and
    // before the later members exist.
    static TamselStartup::AppServices::Parts maintainParts() {
        TamselStartup::AppServices::Parts parts;
        parts.application = std::make_unique<PublishWizardTesting::QuietApplication>();
        parts.mainWindow = std::make_unique<HelpMenuCounter>();
        return parts;
    }

    void SetUp() override {
        Settings& settings = Settings::instance();
        // The settings are one object shared by the whole program, so values left by an earlier
        // test are cleared first.
        settings.reset();
        // The shipped folder holds the profiles a test starts with. The user folder starts without
        // any and is where a fetched update is installed.
        settings.WHPFolder = shipped;
        settings.UserWHPFolder = user;
        settings.HelpFile = TamselTest::dataDir() + QStringLiteral("/help/index.htm");
        auto& objects = TamselProject::ProgramObjects::instance();
        objects.project = std::make_unique<cvProj::Project>();
        objects.whp = std::make_unique<cvWHP::WHP>();
        TamselProject::setProjectHost(services.projectHosts());
        QDir().mkpath(serverRoot);
        // Has to succeed before any profile is saved, because saveProfile writes the server's port
        // into each one. The server's root is the folder "ftp", so the path /profiles in those
        // addresses leads to serverRoot.
        ASSERT_TRUE(ftpServer.start(QStringLiteral("/usr/bin/python3"),
                                    {QStringLiteral(TAMSEL_FTP_SERVER_SCRIPT), QStringLiteral("--root"),
                                     env->path(QStringLiteral("ftp")), QStringLiteral("--user"), kUser,
                                     QStringLiteral("--password"), kPassword}))
            << ftpServer.errorText().toStdString();
        // The program is given a pointer to the fixture's object, which TearDown takes back before
        // the object goes.
        TamselPublishing::Transfer::SetProgramFtpObject(&ftp);

        saveProfile(shipped + QStringLiteral("/%1.cwh").arg(kMaintainedAlpha), kMaintainedAlpha,
                    QStringLiteral("Alpha Hosting"), 1);
        saveProfile(shipped + QStringLiteral("/%1.cwh").arg(kBeta), kBeta, QStringLiteral("Beta Hosting"), 1);
        // The extension is in capitals on purpose: the profile has to be listed, and later
        // removed, under exactly this file name.
        saveProfile(shipped + QStringLiteral("/%1.CWH").arg(kGamma), kGamma, QStringLiteral("Gamma Hosting"),
                    1);
        // Alpha's GUID with its last character replaced: the name ends in 9 where Alpha's ends in
        // 1, while the profile inside carries kStray. With the file written next, which is no
        // profile at all, the folder holds five files of which three are usable.
        saveProfile(shipped + QStringLiteral("/%1.cwh").arg(kMaintainedAlpha.left(31) + QLatin1Char('9')),
                    kStray, QStringLiteral("Stray Hosting"), 1);
        TamselTest::writeFile(shipped + QStringLiteral("/notes.cwh"), "not a profile");
        // Beta is neither first nor last in the list, so a default taken by position would be
        // noticed.
        settings.DefaultWHPGUID = kBeta;

        // The services have to know the window before the menus are built on it, and the wizard
        // dialogs are installed before the wizard is made, since runDialog expects its Update
        // button to be there.
        window = std::make_unique<TamselMainWindow::frmMDIMain>(services);
        services.setWindow(window.get());
        window->InitMainMenus();
        window->show();
        TamselStartup::InstallWizardDialogs();
        wizard = std::make_unique<frmPublish>(window.get());
        wizard->setIsFTPPublish(QStringLiteral("False"));
        wizard->Load();

        // The timer goes on firing inside the event loop of a modal dialog, which is how
        // answerDialog gets its turn while a click is still waiting for the dialog to close.
        watcher.setInterval(10);
        QObject::connect(&watcher, &QTimer::timeout, &watcher, [this] { answerDialog(); });
        watcher.start();
    }
    void TearDown() override {
        // Stopped first so that no script can start while the fixture is being taken down. The
        // wizard then goes before the main window it was made on, and the program's pointers are
        // cleared before the objects they point to are destroyed with the fixture.
        watcher.stop();
        frmPublish::SetDomainCheck(nullptr);
        frmPublish::SetProfileMaintenance(nullptr);
        TamselPublishing::Transfer::SetProgramFtpObject(nullptr);
        wizard.reset();
        window.reset();
        auto& objects = TamselProject::ProgramObjects::instance();
        objects.project.reset();
        objects.whp.reset();
        TamselProject::setProjectHost(nullptr);
        Settings::instance().reset();
        GuiTest::TearDown();
    }

    // Writes a complete profile file. The tests vary the revision and the date to make one copy
    // newer than another. A failed save is reported but ends only this function, not the caller.
    void saveProfile(const QString& path, const QString& guid, const QString& name, qint32 revision,
                     double updated = 46000.5) {
        cvWHP::WHP profile;
        profile.setGuid(guid);
        profile.setName(name);
        profile.setCommunity(name + QStringLiteral(" Community"));
        profile.setCity(QStringLiteral("Leeds"));
        profile.setState(QStringLiteral("West Yorkshire"));
        profile.setCountry(QStringLiteral("UK"));
        profile.setPublishingWebURL(QStringLiteral("http://") +
                                    name.section(QLatin1Char(' '), 0, 0).toLower() +
                                    QStringLiteral(".test/publish"));
        profile.setUpdateFTPURL(QStringLiteral("127.0.0.1:%1/profiles").arg(ftpServer.port()));
        profile.setUpdateFTPUserName(kUser);
        profile.setUpdateFTPPassword(kPassword);
        profile.setVersionMajor(1);
        profile.setVersionRevision(revision);
        profile.setVersionAuto(false);
        profile.setUpdated(updated);
        // The target folder may not exist yet, so it is made before the save.
        QDir().mkpath(QFileInfo(path).absolutePath());
        ASSERT_EQ(profile.Save(path), 0) << path.toStdString();
    }

    // Clicks the wizard's Update button; script drives the dialog once it shows.
    void runDialog(std::function<void(frmWHPMaintain&)> script) {
        // The script may capture the test's local variables by reference, because it has finished
        // by the time the click below returns.
        m_script = std::move(script);
        m_seen = false;
        // isHidden asks about the button itself. isVisible would also depend on whether the wizard
        // around it is on screen.
        ASSERT_FALSE(wizard->cmdWHP->isHidden()) << "the button is shown once installed";
        wizard->cmdWHP->click();
        // Catches a click that opened no dialog; the checks inside the script would otherwise be
        // skipped in silence.
        EXPECT_TRUE(m_seen);
    }

    // Called every 10 ms. It ignores any modal window that is not the profile dialog, such as the
    // waiting window of an update.
    void answerDialog() {
        auto* dialog = qobject_cast<frmWHPMaintain*>(QApplication::activeModalWidget());
        if (!dialog || dialog->property("handled").toBool())
            return;
        // The mark keeps the next ticks from starting the script a second time. It is kept on the
        // dialog and not in the fixture, so the dialog of the next runDialog starts without it.
        dialog->setProperty("handled", true);
        m_seen = true;
        // Puts the script off until this timer handler has returned, as the script may itself open
        // nested modal windows. With the dialog as context, the call is dropped if the dialog is
        // destroyed first.
        QTimer::singleShot(0, dialog, [this, dialog] {
            {
                // The braces around these two lines end the driving object before the dialog is
                // looked at again below.
                const TamselTest::ModalWatchdog::Driving driving(dialog);
                m_script(*dialog);
            }
            // A script that stopped at a failed ASSERT leaves the dialog open. Closing it here
            // ends the modal loop, so the test fails instead of hanging.
            if (dialog->isVisible())
                dialog->close();
        });
    }

    // Looks in column 1, the provider's name. It gives null when the name is missing and also when
    // it occurs twice, so a duplicated row counts as an error.
    static QTreeWidgetItem* item(frmWHPMaintain& dialog, const QString& name) {
        const auto found = dialog.lvwWHP->findItems(name, Qt::MatchExactly, 1);
        return found.size() == 1 ? found.first() : nullptr;
    }
    // In the order shown on screen, which the sorting test relies on.
    static QStringList names(frmWHPMaintain& dialog) {
        QStringList all;
        for (int i = 0; i < dialog.lvwWHP->topLevelItemCount(); ++i)
            all << dialog.lvwWHP->topLevelItem(i)->text(1);
        return all;
    }
    static QStringList checkedNames(frmWHPMaintain& dialog) {
        QStringList all;
        for (int i = 0; i < dialog.lvwWHP->topLevelItemCount(); ++i)
            if (dialog.lvwWHP->topLevelItem(i)->checkState(0) == Qt::Checked)
                all << dialog.lvwWHP->topLevelItem(i)->text(1);
        return all;
    }
    // Selects the item with the keyboard and toggles its check box with the space bar.
    static void select(frmWHPMaintain& dialog, const QString& name) {
        QTreeWidgetItem* found = item(dialog, name);
        ASSERT_NE(found, nullptr) << name.toStdString();
        dialog.lvwWHP->setFocus();
        dialog.lvwWHP->setCurrentItem(found);
    }
    static void toggleCheck(frmWHPMaintain& dialog, const QString& name) {
        select(dialog, name);
        // The space bar toggles the check box of the current item, which is why the item is
        // selected first.
        QTest::keyClick(dialog.lvwWHP, Qt::Key_Space);
    }
    // A value that was not stored comes back as an empty string; the tests in which nothing may be
    // saved compare with that.
    static QString stored(const QString& name) {
        return FunctionLibrary::RegReadValue(FunctionLibrary::HKEY_CURRENT_USER, TamselCore::SettingsKey::WHP,
                                             name)
            .toString();
    }
    // Looked up at each call, because a rebuild of the Help menu may replace its entries.
    Platform::Ui::CommandTool& helpProviderEntry() {
        return ToolOf(window->barMain->band(QStringLiteral("mnuHelpWHP")),
                      TamselCore::Tool::ProviderSites.first);
    }

    const QString shipped = env->path(QStringLiteral("data/whp"));
    const QString user = env->path(QStringLiteral("home/WHP"));
    const QString serverRoot = env->path(QStringLiteral("ftp/profiles"));
    // The program's services, counting the Help menu rebuilds; closing the main window does not
    // end the test program.
    TamselStartup::AppServices services{maintainParts()};
    // The cast holds because maintainParts puts a HelpMenuCounter in this place. It returns a
    // reference so that a test can set the count back to 0.
    int& helpMenuBuilds() { return static_cast<HelpMenuCounter&>(services.mainWindow()).helpMenuBuilds; }
    // Declared after the services it is built from, so it would also be destroyed before them.
    std::unique_ptr<TamselMainWindow::frmMDIMain> window;
    std::unique_ptr<frmPublish> wizard;
    TamselTest::ServerProcess ftpServer;
    cvFtp::cvFtpObj ftp;
    QTimer watcher;
    // Set by runDialog and called by answerDialog, which also sets the flag below to show that the
    // dialog appeared.
    std::function<void(frmWHPMaintain&)> m_script;
    bool m_seen = false;
};

TEST_F(WHPMaintainTest, ListsTheUsableProfilesAndOkMakesTheCheckedOneTheDefault) {
    runDialog([&](frmWHPMaintain& dialog) {
        QStringList headers;
        // Runs over the list's own column count, so an added or missing column changes the
        // comparison.
        for (int i = 0; i < dialog.lvwWHP->columnCount(); ++i)
            headers << dialog.lvwWHP->headerItem()->text(i);
        EXPECT_EQ(headers, (QStringList{"Filename", "Name", "Community", "City", "State", "Country",
                                        "Publishing Server URL", "Support Server URL", "Modified"}));
        // At 96 dots per inch a pixel is 15 twips, and 2000 / 15 is 133.3, cut to 133.
        EXPECT_EQ(dialog.lvwWHP->columnWidth(0), 133) << "2000 twips";
        // Five files are in the folder. The one whose name does not match its GUID and the one
        // that is no profile are left out.
        EXPECT_EQ(names(dialog), (QStringList{"Alpha Hosting", "Beta Hosting", "Gamma Hosting"}));
        QTreeWidgetItem* gamma = item(dialog, QStringLiteral("Gamma Hosting"));
        ASSERT_NE(gamma, nullptr);
        QStringList row;
        for (int i = 0; i < 9; ++i)
            row << gamma->text(i);
        // The file name keeps its capital extension, and the last column shows the stored date in
        // the program's own format.
        EXPECT_EQ(row, (QStringList{kGamma + ".CWH", "Gamma Hosting", "Gamma Hosting Community", "Leeds",
                                    "West Yorkshire", "UK", "http://gamma.test/publish",
                                    QStringLiteral("127.0.0.1:%1/profiles").arg(ftpServer.port()),
                                    FunctionLibrary::FormatDateByName(46000.5, 0)}));
        EXPECT_EQ(checkedNames(dialog), QStringList{"Beta Hosting"}) << "the default";

        // Checking one profile clears the check on the one before, so at most one can become the
        // default.
        toggleCheck(dialog, QStringLiteral("Gamma Hosting"));
        EXPECT_EQ(checkedNames(dialog), QStringList{"Gamma Hosting"});
        QTest::mouseClick(dialog.cmdOK[0], Qt::LeftButton);
    });
    // Read after runDialog has returned, when the dialog has closed and its result has been taken
    // over.
    EXPECT_EQ(stored(QStringLiteral("Default GUID")), kGamma);
    EXPECT_EQ(stored(QStringLiteral("Default Name")), QStringLiteral("Gamma Hosting"));
    EXPECT_EQ(stored(QStringLiteral("Default URL")), QStringLiteral("http://gamma.test/publish"));
    EXPECT_EQ(Settings::instance().DefaultWHPGUID, kGamma);
    // The count starts at 0 with the services and is not reset here, so neither SetUp nor opening
    // the dialog may rebuild the menu.
    EXPECT_EQ(helpMenuBuilds(), 1);
    EXPECT_EQ(helpProviderEntry().description(), QStringLiteral("Visit Gamma Hosting on the Web"));
    EXPECT_EQ(wizard->cboWHP->currentText(), QStringLiteral("Gamma Hosting"))
        << "the wizard picks the new default";
}

TEST_F(WHPMaintainTest, OkWithoutACheckCancelAndTheCloseBoxStoreNothing) {
    struct Case {
        const char* what;
        std::function<void(frmWHPMaintain&)> close;
        // How many Help menu rebuilds this way of closing is expected to cause.
        int helpMenuBuilds;
    };
    // In each case the default stays as it was. The buttons and Escape still rebuild the Help menu
    // once, and the window's close box does not.
    const Case cases[] = {
        {"OK with nothing checked",
         [](frmWHPMaintain& d) {
             // Beta is the default and starts out checked, so one toggle leaves nothing checked.
             toggleCheck(d, QStringLiteral("Beta Hosting"));
             EXPECT_TRUE(checkedNames(d).isEmpty());
             QTest::mouseClick(d.cmdOK[0], Qt::LeftButton);
         },
         1},
        {"Cancel after a check",
         [](frmWHPMaintain& d) {
             toggleCheck(d, QStringLiteral("Alpha Hosting"));
             QTest::mouseClick(d.cmdOK[1], Qt::LeftButton);
         },
         1},
        {"Escape after a check",
         [](frmWHPMaintain& d) {
             toggleCheck(d, QStringLiteral("Alpha Hosting"));
             // Escape has to do the same as the Cancel button, and so expects the same single
             // rebuild.
             QTest::keyClick(d.lvwWHP, Qt::Key_Escape);
         },
         1},
        {"the close box after a check",
         [](frmWHPMaintain& d) {
             toggleCheck(d, QStringLiteral("Alpha Hosting"));
             d.close();
         },
         0},
    };
    // The cases share one wizard and one set of settings. That works because none of them may
    // change the default: each round starts with Beta checked again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        helpMenuBuilds() = 0;
        bool closed = false;
        runDialog([&](frmWHPMaintain& d) {
            c.close(d);
            // Noted inside the script, because answerDialog closes a dialog that is still open and
            // would hide a button that did nothing.
            closed = !d.isVisible();
        });
        EXPECT_TRUE(closed);
        // Both places are checked, the stored value and the setting in memory, since a default
        // could change in one without the other.
        EXPECT_EQ(stored(QStringLiteral("Default GUID")), QString());
        EXPECT_EQ(Settings::instance().DefaultWHPGUID, kBeta);
        EXPECT_EQ(helpMenuBuilds(), c.helpMenuBuilds);
    }
}

TEST_F(WHPMaintainTest, RemoveDeletesExactlyTheListedFile) {
    // Spelled as on disk, with the capital extension; on a file system that tells case apart, a
    // name put together from the GUID and ".cwh" would miss it.
    const QString gammaFile = shipped + QStringLiteral("/%1.CWH").arg(kGamma);
    const QString alphaFile = shipped + QStringLiteral("/%1.cwh").arg(kMaintainedAlpha);
    runDialog([&](frmWHPMaintain& d) {
        const QString question = QStringLiteral(
            "Are you sure you want to remove the following Web Hosting Provider?\r\n\r\n\t'Gamma Hosting'");
        select(d, QStringLiteral("Gamma Hosting"));
        // The same question is put twice. No has to leave both the file and the row, and Yes takes
        // both away.
        responder.expectMessage(Platform::Ui::vbNo, question);
        QTest::mouseClick(d.cmdWHP[2], Qt::LeftButton);
        EXPECT_TRUE(QFileInfo::exists(gammaFile));
        EXPECT_EQ(names(d).size(), 3);

        responder.expectMessage(Platform::Ui::vbYes, question);
        QTest::mouseClick(d.cmdWHP[2], Qt::LeftButton);
        EXPECT_FALSE(QFileInfo::exists(gammaFile));
        EXPECT_EQ(names(d), (QStringList{"Alpha Hosting", "Beta Hosting"}));
        // Alpha, Beta, the stray profile and the notes remain of the five files.
        EXPECT_EQ(QDir(shipped).entryList(QDir::Files).size(), 4) << "no other file is touched";

        // A listed file that cannot be deleted stays listed, and the message names it.
        ASSERT_TRUE(QFile::remove(alphaFile));
        // Puts a folder with a file in it where Alpha's profile was. The path exists but cannot be
        // deleted as a file, so the removal has to fail even for a user with full rights.
        TamselTest::writeFile(alphaFile + QStringLiteral("/keep.txt"), "in the way");
        select(d, QStringLiteral("Alpha Hosting"));
        // Two messages follow each other: the question first, then the report that the file could
        // not be removed.
        responder.expectMessage(Platform::Ui::vbYes, QStringLiteral("'Alpha Hosting'"));
        responder.expectMessage(Platform::Ui::vbOK,
                                QStringLiteral("'") + alphaFile + QStringLiteral("' could not"));
        QTest::mouseClick(d.cmdWHP[2], Qt::LeftButton);
        // The last message asked is the failure report, and it has to carry the title of the
        // action.
        EXPECT_EQ(responder.asked().last().title, QStringLiteral("Remove"));
        EXPECT_EQ(names(d), (QStringList{"Alpha Hosting", "Beta Hosting"}));

        // Without a selection Remove and Update do nothing.
        d.lvwWHP->clearSelection();
        // No message is queued for these two clicks, so neither a question nor an error may come
        // up.
        QTest::mouseClick(d.cmdWHP[2], Qt::LeftButton);
        QTest::mouseClick(d.cmdWHP[1], Qt::LeftButton);
        EXPECT_EQ(names(d).size(), 2);
        QTest::mouseClick(d.cmdOK[1], Qt::LeftButton);
    });
}

TEST_F(WHPMaintainTest, UpdateInstallsTheNewerProfileAndTheItemShowsIt) {
    // Revision 2 against the installed revision 1, with a later date so that the change can be
    // seen in the list.
    saveProfile(serverRoot + QStringLiteral("/%1.cwh").arg(kBeta), kBeta, QStringLiteral("Beta Hosting"), 2,
                46100.25);
    runDialog([&](frmWHPMaintain& d) {
        select(d, QStringLiteral("Beta Hosting"));
        responder.expectMessage(Platform::Ui::vbOK, QStringLiteral("has been successfully updated"));
        QTest::mouseClick(d.cmdWHP[1], Qt::LeftButton);
        // The row is looked up again after the update, since the refresh may have put a new item
        // in its place.
        QTreeWidgetItem* beta = item(d, QStringLiteral("Beta Hosting"));
        ASSERT_NE(beta, nullptr);
        // Column 8 is the modified date. The check mark and the selection have to survive the
        // refresh as well.
        EXPECT_EQ(beta->text(8), FunctionLibrary::FormatDateByName(46100.25, 0));
        EXPECT_EQ(beta->checkState(0), Qt::Checked);
        EXPECT_TRUE(beta->isSelected());
        // The update goes to the user's folder, with a .bak file beside it; the test expects
        // nothing new in the shipped folder.
        EXPECT_TRUE(QFileInfo::exists(user + QStringLiteral("/%1.bak").arg(kBeta)));
        cvWHP::WHP installed;
        ASSERT_EQ(installed.Load(user + QStringLiteral("/%1.cwh").arg(kBeta)), 0);
        EXPECT_EQ(installed.VersionRevision(), 2);

        // Alpha has no newer profile on the server: the download fails and the item stays.
        select(d, QStringLiteral("Alpha Hosting"));
        // All nine columns are kept for comparison, so a failed update that altered any part of
        // the row would show.
        QStringList before;
        for (int i = 0; i < 9; ++i)
            before << item(d, QStringLiteral("Alpha Hosting"))->text(i);
        // 550 is the FTP reply for a file that is not available. Only Beta's profile was put on
        // the server, so the request for Alpha's gets this answer.
        responder.expectMessage(Platform::Ui::vbOK, QStringLiteral("refused the request: \"550 "));
        QTest::mouseClick(d.cmdWHP[1], Qt::LeftButton);
        QStringList after;
        for (int i = 0; i < 9; ++i)
            after << item(d, QStringLiteral("Alpha Hosting"))->text(i);
        EXPECT_EQ(after, before);
        EXPECT_EQ(names(d).size(), 3);
        QTest::mouseClick(d.cmdOK[1], Qt::LeftButton);
    });
}

// A profile server that never answers: the waiting window says whom it waits for, and its
// Cancel ends the wait without a message and without a change.
TEST_F(WHPMaintainTest, AnUpdateWaitingForASilentServerEndsWithCancel) {
    // Stands in for the usual server in this test alone and accepts the connection without ever
    // greeting the client, so the update can end only through the user.
    FtpTest::ScriptedServer silent;
    ASSERT_TRUE(silent.start(QStringLiteral("silent"), env->path(QStringLiteral("silent.log"))))
        << silent.errorText().toStdString();
    const QString betaFile = shipped + QStringLiteral("/%1.cwh").arg(kBeta);
    // Beta's profile is loaded and saved again with only its update address changed, which leaves
    // the rest of the row as the other tests know it. This has to happen before the dialog reads
    // the folder.
    cvWHP::WHP beta;
    beta.setSaveLogo(false);
    ASSERT_EQ(beta.Load(betaFile), 0);
    beta.setUpdateFTPURL(silent.host() + QStringLiteral("/profiles"));
    ASSERT_EQ(beta.Save(betaFile), 0);
    QString waitingFor;
    QTimer cancel;
    cancel.setInterval(10);
    // A second timer beside the fixture's watcher, because the click on Update does not return
    // while the waiting window is open and the script cannot go on to press Cancel itself.
    QObject::connect(&cancel, &QTimer::timeout, &cancel, [&] {
        auto* waiting = qobject_cast<TamselPublishing::Web::frmWaiting*>(QApplication::activeModalWidget());
        // Waits until the window shows the connecting text. Once waitingFor is filled, later ticks
        // do nothing, so Cancel is pressed just once.
        if (waiting && waitingFor.isEmpty() &&
            waiting->lblStatus->text().startsWith(QStringLiteral("Connecting"))) {
            // Read before the click, since the label may change or go when the wait ends.
            waitingFor = waiting->lblStatus->text();
            QTest::mouseClick(waiting->cmdCancel, Qt::LeftButton);
        }
    });
    cancel.start();
    runDialog([&](frmWHPMaintain& d) {
        select(d, QStringLiteral("Beta Hosting"));
        QTest::mouseClick(d.cmdWHP[1], Qt::LeftButton);
        // Nothing was installed in the user's folder, and no message was queued, so a report after
        // the cancel would be unexpected.
        EXPECT_FALSE(QFileInfo::exists(user + QStringLiteral("/%1.cwh").arg(kBeta)));
        QTest::mouseClick(d.cmdOK[1], Qt::LeftButton);
    });
    // The text is checked outside the script, so this also fails when the waiting window did not
    // appear at all and the string stayed empty.
    EXPECT_EQ(waitingFor, QStringLiteral("Connecting to ") + silent.host() + QStringLiteral("…"));
}

TEST_F(WHPMaintainTest, ButtonsFollowTheListAndTheSupportMode) {
    struct Case {
        qint32 support;
        bool empty;
        // The expected states: more is for the first button, update for both Update and Remove.
        bool more, update;
    };
    // The support value works as two bits: 1 switches More off and 2 switches Update and Remove
    // off, so 3 switches off all three. An empty list takes away Update and Remove but leaves
    // More. The row without profiles has to stay last, because the loop does not put the profile
    // folder back.
    const Case cases[] = {
        {0, false, true, true},   {1, false, false, true}, {2, false, true, false},
        {3, false, false, false}, {0, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "support " << c.support << (c.empty ? ", no profiles" : ""));
        // Set before the dialog is opened, so each round builds its buttons from the new value.
        Settings::instance().WHPSupport = c.support;
        // With no provider listed, the wizard says so once the dialog has closed.
        if (!c.update)
            responder.expectMessage(Platform::Ui::vbOK,
                                    QStringLiteral("Web Hosting Provider profile is not available"));
        if (c.empty)
            Settings::instance().WHPFolder = env->path(QStringLiteral("nothing"));
        runDialog([&](frmWHPMaintain& d) {
            EXPECT_EQ(d.cmdWHP[0]->isEnabled(), c.more);
            EXPECT_EQ(d.cmdWHP[1]->isEnabled(), c.update);
            EXPECT_EQ(d.cmdWHP[2]->isEnabled(), c.update);
            QTest::mouseClick(d.cmdOK[1], Qt::LeftButton);
        });
    }
}

TEST_F(WHPMaintainTest, ColumnsSortAndMoreAndHelpOpenTheirPages) {
    // Both recorders are in place before the dialog opens and outlive it, so the pages can be
    // counted once it has closed.
    TamselTest::UrlRecorder recorder;
    TamselTest::HelpRecorder help;
    runDialog([&](frmWHPMaintain& d) {
        QHeaderView* header = d.lvwWHP->header();
        const auto clickColumn = [&](int column) {
            // The middle of the column header in the viewport's own coordinates. A column that
            // starts at 0 and is 133 wide is clicked at 66, well away from the edges, where a
            // click would take hold of the divider.
            const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
        };
        // The first click on a column sorts upwards, and a second click on the same column turns
        // the order round.
        clickColumn(1);
        EXPECT_EQ(names(d), (QStringList{"Alpha Hosting", "Beta Hosting", "Gamma Hosting"}));
        clickColumn(1);
        EXPECT_EQ(names(d), (QStringList{"Gamma Hosting", "Beta Hosting", "Alpha Hosting"}));
        // Another column starts upwards again and does not take over the reversed order. The
        // communities are made from the names, so they sort alike.
        clickColumn(2);
        EXPECT_EQ(names(d), (QStringList{"Alpha Hosting", "Beta Hosting", "Gamma Hosting"}));

        QTest::mouseClick(d.cmdWHP[0], Qt::LeftButton);
        QTest::mouseClick(d.cmdHelp, Qt::LeftButton);
        ASSERT_TRUE(TamselTest::makeActiveWindow(&d)); // the help window came up in front
        // F1 in the list has to open the same page as the Help button, which is why the page is
        // expected twice below.
        QTest::keyClick(d.lvwWHP, Qt::Key_F1);
        QTest::mouseClick(d.cmdOK[1], Qt::LeftButton);
    });
    ASSERT_EQ(recorder.opened.size(), 1);
    // Only the path and the start of the query are compared; the rest of the query is left open.
    EXPECT_EQ(recorder.opened.at(0).path(), QStringLiteral("/tamsel/client/whp/profiles/index.asp"));
    EXPECT_TRUE(recorder.opened.at(0).query().startsWith(QStringLiteral("v="))) << "the short query";
    EXPECT_EQ(help.fileNames(), (QStringList{QStringLiteral("11080.htm"), QStringLiteral("11080.htm")}));
}

} // namespace

// The lightness of each pixel of a part of a widget as it is drawn on screen.
QList<int> lightness(QWidget* widget, const QRect& part) {
    // The loops run over the image's own size, because on a scaled screen the image has more
    // pixels than the rectangle asked for.
    const QImage image = widget->grab(part).toImage();
    QList<int> values;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            values << QColor(image.pixel(x, y)).lightness();
    return values;
}

TEST_F(WHPMaintainTest, TheSelectedProfileStaysReadable) {
    runDialog([&](frmWHPMaintain& d) {
        QTreeWidgetItem* alpha = item(d, QStringLiteral("Alpha Hosting"));
        ASSERT_NE(alpha, nullptr);
        // The name's cell, clicked as a user picks a profile.
        const QRect name = d.lvwWHP->visualItemRect(alpha).intersected(
            QRect(d.lvwWHP->columnViewportPosition(1), 0, d.lvwWHP->columnWidth(1), d.lvwWHP->height()));
        // The click goes to the viewport, since the rectangle of an item is given in the
        // viewport's coordinates and not in those of the whole list.
        QTest::mouseClick(d.lvwWHP->viewport(), Qt::LeftButton, {}, name.center());
        ASSERT_TRUE(alpha->isSelected());
        // Two pixels are taken off each side so that a frame or grid line at the edge of the cell
        // cannot pass for readable text.
        const QList<int> pixels = lightness(d.lvwWHP->viewport(), name.adjusted(2, 2, -2, -2));
        const auto [darkest, lightest] = std::minmax_element(pixels.begin(), pixels.end());
        // Lightness runs from 0 to 255. White text at 255 on a selection at 120 differs by 135 and
        // passes; text drawn in nearly the colour of the selection gives a difference close to 0
        // and fails.
        EXPECT_GT(*lightest - *darkest, 100) << "the text stands out from the selection";
        QTest::mouseClick(d.cmdOK[1], Qt::LeftButton);
    });
}
