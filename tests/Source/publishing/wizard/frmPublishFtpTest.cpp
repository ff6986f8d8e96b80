// The plain FTP wizard: a publication into the chosen folder, an account changed after the folder
// was chosen, folders renamed and deleted, what is missing or cancelled, why no folders came, and
// its texts.
#include "Source/publishing/wizard/PublishWizardFixture.h"

#include "Platform/Ui/ModalDialogs.h"
#include "Shared/cvFtp/FtpTestSupport.h"
#include "core/Settings.h"
#include "cvProj/Attachment.h"
#include "cvProj/Attachments.h"
#include "cvProj/Page.h"
#include "cvProj/Project.h"
#include "cvProj/WHPEvent.h"
#include "cvProj/WHPEvents.h"
#include "support/TestEnvironment.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace Tool = TamselCore::Tool;
using PublishWizardTesting::childTexts;
using PublishWizardTesting::filesBelow;
using PublishWizardTesting::kZeta;
using PublishWizardTesting::PublishWizardTest;
using PublishWizardTesting::typeAccount;
using TamselCore::Settings;
using TamselPublishing::frmPublish;

namespace {

// Types an account over what the FTP step holds.
void retypeAccount(frmPublish& wizard, const QString& host, const QString& user, const QString& password) {
    for (const auto& [field, value] :
         {std::pair{wizard.txtFTPHostName, host}, std::pair{wizard.txtFTPUserAcc, user},
          std::pair{wizard.txtFTPPassword, password}}) {
        // Select all and Delete empty the field before typing. Typing alone would replace the
        // selection too, but an empty value sends no keys and would leave the old text in place.
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, value);
    }
}

} // namespace

TEST_F(PublishWizardTest, FtpPublicationUploadsTheSiteIntoTheChosenFolder) {
    // The default provider plays no part in the FTP publication. It is set for the provider wizard
    // that opens at the end of this test.
    Settings::instance().DefaultWHPGUID = kZeta;
    Settings::instance().DefaultWHPName = QStringLiteral("Zeta Hosting");
    // The site, and beside it the program's own files in the working folder: the quick-start
    // wizard's notification, the thumbnail and the default template with its picture.
    const QMap<QString, QByteArray> site = filesBelow(preview());
    // The snapshot must be taken before the files below are added, as it is the measure of what
    // may arrive on the server. The keys come out sorted because the result is a map.
    ASSERT_EQ(site.keys(), (QStringList{"images/loaf.gif", "index.htm", "news/story.htm"}));
    const QString guid = QStringLiteral("{BA4E-0001}");
    TamselTest::writeFile(preview() + QLatin1Char('/') + guid + QStringLiteral("_email.xml"), "<notify/>");
    // The notification is registered with the project as an attachment; the file on disk alone
    // would look like any other file of the folder.
    const auto notification = project().Attachments()->Add();
    notification->setFilename(preview() + QLatin1Char('/') + guid + QStringLiteral("_email.xml"));
    notification->setMode(10);
    TamselTest::writeFile(preview() + QStringLiteral("/thumbnail.jpg"), "JPEG");
    project().setThumbnailFilename(preview() + QStringLiteral("/thumbnail.jpg"));
    const auto defaultTemplate = project().NewDefaultTemplate();
    TamselTest::writeFile(preview() + QStringLiteral("/default.htm"), "<html>template</html>");
    defaultTemplate->setFilename(preview() + QStringLiteral("/default.htm"));
    // Two pictures are written, one beside the template and one below "media". Only the first is
    // attached to the template, but neither may be uploaded.
    for (const QString& picture : {QStringLiteral("/tmp") + guid + QStringLiteral(".jpg"),
                                   QStringLiteral("/media/tmp") + guid + QStringLiteral(".jpg")})
        TamselTest::writeFile(preview() + picture, "JPEG");
    defaultTemplate->Attachments()->Add()->setFilename(preview() + QStringLiteral("/tmp") + guid +
                                                       QStringLiteral(".jpg"));
    // The title is checked only up to the colon, because the name of the current step follows it.
    runWizard(Tool::PublishViaFtp, [&](frmPublish& wizard) {
        EXPECT_TRUE(wizard.windowTitle().startsWith(QStringLiteral("Web Site FTP Wizard: ")));
        EXPECT_FALSE(wizard.cmdPublish[0]->isEnabled()) << "Publish waits for the folder step";
        EXPECT_EQ(wizard.txtFTPPassword->echoMode(), QLineEdit::Password);
        typeAccount(wizard, m_customerFtp.host(), m_customerFtp.user(), m_customerFtp.password());
        QList<int> steps;
        // Index 1 moves forward and index 0 back. From step 0 the four forward moves give 1, 3, 6,
        // 7 and the three back give 6, 3, 1, so steps 2, 4 and 5 are passed over in both
        // directions.
        for (int move : {1, 1, 1, 1, 0, 0, 0}) {
            wizard.cmdMove[move]->click();
            steps << wizard.Step();
        }
        EXPECT_EQ(steps, (QList<int>{1, 3, 6, 7, 6, 3, 1}));
        // Passing through the folder step was enough to enable Publish, and going back to step 1
        // does not disable it again.
        EXPECT_TRUE(wizard.cmdPublish[0]->isEnabled());
        // The skipped steps can't be reached through their own buttons either.
        for (int step : {2, 4, 5})
            EXPECT_FALSE(wizard.picStep[step]->isEnabled()) << step;
        wizard.cmdMove[1]->click();
        ASSERT_EQ(wizard.Step(), 3);
        EXPECT_TRUE(wizard.tvwFolders->isEnabled()) << "the FTP wizard's folders can be used";
        // Each click goes one level deeper, so the names must come in the order of the path.
        for (const QString& folder : {QStringLiteral("user"), QStringLiteral("www"), QStringLiteral("a")})
            clickFolder(wizard, folder);
        EXPECT_EQ(wizard.txtFolderPathTag, m_customerFtp.host() + QStringLiteral("/user/www/a"));
        wizard.cmdPublish[0]->click();
        EXPECT_FALSE(wizard.isVisible());
    });
    // Comparing with the early snapshot shows that the three files of the site arrived and none of
    // the five added ones did.
    EXPECT_EQ(filesBelow(m_customerRoot + QStringLiteral("/user/www/a")), site);
    // The other test server must stay empty, since a plain FTP publication goes only to the
    // account that was typed.
    EXPECT_TRUE(serverEntries(m_publishingRoot, QStringLiteral("incoming")).isEmpty());
    EXPECT_EQ(dialogs, QStringList()) << "no terms for a plain FTP server";
    EXPECT_EQ(thankYou, QStringLiteral("Your Web site has been published to '") + m_customerFtp.host() +
                            QStringLiteral("/user/www/a'."));
    EXPECT_TRUE(thankYouCompact);
    const auto record = savedRecord(1);
    ASSERT_NE(record, nullptr);
    // Without a provider the host stands in as the name, and the GUID stays empty even though a
    // default provider is set.
    EXPECT_EQ(record->WHPName(), m_customerFtp.host());
    EXPECT_EQ(record->WHPGUID(), QString());
    EXPECT_EQ(record->PublishedFTPURL(),
              QStringLiteral("ftp://") + m_customerFtp.host() + QStringLiteral("/user/www/a"));
    EXPECT_EQ(record->PublishedWebURL(), m_customerFtp.host() + QStringLiteral("/user/www/a"));
    EXPECT_EQ(record->CustomerFolder(), QStringLiteral("user/www/a"));
    EXPECT_EQ(record->PublishTo(), 0);

    // The provider wizard opened afterwards still offers the default provider, so the host name
    // recorded by the FTP publication did not take its place.
    runWizard(Tool::PublishWebSite, [&](frmPublish& wizard) {
        EXPECT_EQ(wizard.cboWHP->currentText(), QStringLiteral("Zeta Hosting"));
        EXPECT_EQ(wizard.txtEmail->text(), QStringLiteral("ada@bakery.test"))
            << "the FTP publication recorded no address; the author's is offered";
    });
}

TEST_F(PublishWizardTest, FtpServerChangedAfterChoosingAFolderPublishesWhereItSays) {
    runWizard(Tool::PublishViaFtp, [&](frmPublish& wizard) {
        typeAccount(wizard, m_customerFtp.host(), m_customerFtp.user(), m_customerFtp.password());
        // Two moves lead from the start step over the account step to the folder step, as step 2
        // is not used here.
        wizard.cmdMove[1]->click();
        wizard.cmdMove[1]->click();
        ASSERT_EQ(wizard.Step(), 3);
        // A folder is now chosen on the first server. The rest of the test is about this choice no
        // longer counting once the account changes.
        for (const QString& folder : {QStringLiteral("user"), QStringLiteral("www"), QStringLiteral("a")})
            clickFolder(wizard, folder);
        // Back in the account step the user types another server's account over the first.
        wizard.picStep[1]->click();
        const std::array<std::pair<QLineEdit*, QString>, 3> account{{
            {wizard.txtFTPHostName, m_publishingFtp.host()},
            {wizard.txtFTPUserAcc, m_publishingFtp.user()},
            {wizard.txtFTPPassword, m_publishingFtp.password()},
        }};
        // Each field is selected whole and then typed over, so for a moment the account is a mix
        // of both servers. The wizard has to go by what the fields hold when Publish is clicked.
        for (const auto& [field, value] : account) {
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(field, value);
        }
        // Publish is clicked from the account step, without another visit to the folder step, so
        // no click in the tree can correct the old choice.
        wizard.cmdPublish[0]->click();
        EXPECT_FALSE(wizard.isVisible());
    });
    // Nothing may reach the folder chosen first, although its path was on show before the account
    // changed.
    EXPECT_TRUE(filesBelow(m_customerRoot + QStringLiteral("/user/www/a")).isEmpty());
    // The whole site lies directly in the second server's root. Had the old path been carried
    // over, the files would be below "user/www/a" and the relative paths would differ.
    EXPECT_EQ(filesBelow(m_publishingRoot), filesBelow(preview())) << "into the login folder";
    EXPECT_TRUE(thankYou.contains(m_publishingFtp.host())) << thankYou.toStdString();
    EXPECT_FALSE(thankYou.contains(m_customerFtp.host())) << thankYou.toStdString();
    const auto record = savedRecord(1);
    ASSERT_NE(record, nullptr);
    // With no folder chosen the address ends in the slash after the host.
    EXPECT_EQ(record->PublishedFTPURL(),
              QStringLiteral("ftp://") + m_publishingFtp.host() + QLatin1Char('/'));
    EXPECT_FALSE(record->PublishedWebURL().contains(m_customerFtp.host()));
}

TEST_F(PublishWizardTest, FtpFolderRenamedOrDeletedInTheLoginFolderShowsTheLoginFolder) {
    runWizard(Tool::PublishViaFtp, [&](frmPublish& wizard) {
        typeAccount(wizard, m_customerFtp.host(), m_customerFtp.user(), m_customerFtp.password());
        wizard.picStep[3]->click();
        // The top item is fetched anew on each call, because renaming and deleting list the folder
        // again and may replace the items.
        const auto loginFolder = [&] { return childTexts(wizard.tvwFolders->topLevelItem(0)); };
        ASSERT_EQ(loginFolder(), QStringList{QStringLiteral("user")});

        clickFolder(wizard, QStringLiteral("user"));
        nextFolderName = QStringLiteral("people");
        wizard.cmdFolders[1]->click();
        EXPECT_EQ(loginFolder(), QStringList{QStringLiteral("people")});
        // After the rename the login folder is the chosen one, shown as the host and a single
        // slash.
        EXPECT_EQ(wizard.txtFolderPathTag, m_customerFtp.host() + QLatin1Char('/'));

        // The renamed folder has to be clicked again for that reason: without it, Delete would not
        // be aimed at "people".
        clickFolder(wizard, QStringLiteral("people"));
        // Only the beginning of the question is given; the responder accepts a part of the text.
        responder.expectMessage(Platform::Ui::vbYes,
                                QStringLiteral("Are you sure you want to delete folder 'people'"));
        wizard.cmdFolders[2]->click();
        // The login folder is empty now but must keep its row. The count is asserted first because
        // the helper on the next line uses that row without checking for null.
        ASSERT_EQ(wizard.tvwFolders->topLevelItemCount(), 1) << "the login folder is listed";
        EXPECT_EQ(loginFolder(), QStringList());
        EXPECT_EQ(wizard.txtFolderPathTag, m_customerFtp.host() + QLatin1Char('/'));
        EXPECT_TRUE(wizard.cmdFolders[0]->isEnabled()) << "a new folder can be made at once";
    });
    // An empty root on disk shows that the folders below "people" were deleted too, not just taken
    // out of the tree.
    EXPECT_EQ(serverEntries(m_customerRoot, QString()), QStringList());
}

TEST_F(PublishWizardTest, FtpAccountMissingOrUploadCancelledPublishesNothing) {
    runWizard(Tool::PublishViaFtp, [&](frmPublish& wizard) {
        // No account has been typed in this run, so the folder step asks for it and lists nothing.
        responder.expectMessage(Platform::Ui::vbOK,
                                QStringLiteral("Information needed to log onto your FTP server"));
        wizard.picStep[3]->click();
        EXPECT_EQ(wizard.tvwFolders->topLevelItemCount(), 0);
        // The same message is expected a second time, now from Publish. The visit to the folder
        // step had to come first, since Publish is disabled before it and click() on a disabled
        // button does nothing.
        responder.expectMessage(Platform::Ui::vbOK,
                                QStringLiteral("Information needed to log onto your FTP server"));
        wizard.cmdPublish[0]->click();
        EXPECT_TRUE(wizard.isVisible());
    });
    EXPECT_EQ(project().WHPEvents()->Count(), 0);

    // A large file of the site keeps the upload running until the progress window's Cancel is
    // pressed; the cancel is said to be one, with the files that were not updated.
    QByteArray large(48 * 1024 * 1024, 'x');
    TamselTest::writeFile(preview() + QStringLiteral("/large.bin"), large);
    // The start page is rewritten to link to the large file, so that it is part of the site.
    TamselTest::writeFile(preview() + QStringLiteral("/index.htm"),
                          "<html><a href=\"large.bin\">all</a></html>");
    // The flag is set before the wizard runs, because the upload starts and ends inside the click
    // on Publish.
    cancelUpload = true;
    runWizard(Tool::PublishViaFtp, [&](frmPublish& wizard) {
        typeAccount(wizard, m_customerFtp.host(), m_customerFtp.user(), m_customerFtp.password());
        wizard.picStep[3]->click();
        responder.expectMessage(Platform::Ui::vbOK, QStringLiteral("Publishing was cancelled."));
        wizard.cmdPublish[0]->click();
        // The mask 0x70 keeps the icon bits of the message flags and drops those for the buttons.
        // The icon must be the one for information, as a cancel by the user is not an error.
        EXPECT_EQ(responder.asked().last().buttons & 0x70, int(Platform::Ui::vbInformation));
        EXPECT_TRUE(responder.asked().last().detail.contains(QStringLiteral("large.bin")))
            << responder.asked().last().detail.toStdString();
        EXPECT_TRUE(wizard.isVisible()) << "the wizard stays open after a failed upload";
        // Publish is enabled again, so the user can try once more without reopening the wizard.
        EXPECT_TRUE(wizard.cmdPublish[0]->isEnabled());
    });
    // A cancelled upload leaves no event in the project, even if some of the files had already
    // arrived.
    EXPECT_EQ(project().WHPEvents()->Count(), 0);
    savedRecord(0);
}

TEST_F(PublishWizardTest, FtpFolderStepSaysWhyNoFoldersCameAndItsCancelEndsTheWait) {
    FtpTest::ScriptedServer silent;
    // The rest of the test needs this server, so a failed start ends it here with the server's own
    // error text.
    ASSERT_TRUE(silent.start(QStringLiteral("silent"), env->path(QStringLiteral("silent.log"))))
        << silent.errorText().toStdString();
    QString waitingFor;
    QTimer cancel;
    // The short interval lets the timer catch the waiting text soon after it appears.
    cancel.setInterval(10);
    runWizard(Tool::PublishViaFtp, [&](frmPublish& wizard) {
        // A wrong password is said to be one, not that there are no folders.
        typeAccount(wizard, m_customerFtp.host(), m_customerFtp.user(), QStringLiteral("wrong"));
        // The message has two parts with an empty line between them: what failed, then why. The
        // host is filled in from the running server.
        responder.expectMessage(
            Platform::Ui::vbOK,
            QStringLiteral("The folders on the FTP server could not be listed.\r\n\r\nThe FTP "
                           "server '") +
                m_customerFtp.host() + QStringLiteral("' did not accept the user name or the password."));
        wizard.picStep[3]->click();
        EXPECT_EQ(wizard.tvwFolders->topLevelItemCount(), 0);
        // The refused login is settled here, before the second half, for which no message is
        // registered.
        responder.verifyAndReset();

        // A server that never answers: the status says whom the wizard waits for, and the
        // panel's Cancel ends the wait at once, without a message.
        wizard.picStep[1]->click();
        retypeAccount(wizard, silent.host(), QStringLiteral("user"), QStringLiteral("secret"));
        // The click on the folder step returns only when the wait is over, so Cancel has to be
        // pressed from a timer that fires during the wait. The wizard is the context object, which
        // ends the connection when the wizard is destroyed and its reference is no longer valid.
        QObject::connect(&cancel, &QTimer::timeout, &wizard, [&] {
            // The text is stored before the click, as cancelling may clear or hide the label. Once
            // it is stored the condition is false, so Cancel is pressed only once.
            if (waitingFor.isEmpty() && wizard.lblWaitingFor->isVisible()) {
                waitingFor = wizard.lblWaitingFor->text();
                QTest::mouseClick(wizard.cmdCancelNet, Qt::LeftButton);
            }
        });
        // The timer runs only around the click, so a tick can't press Cancel at any other time.
        cancel.start();
        wizard.picStep[3]->click();
        cancel.stop();
        EXPECT_EQ(wizard.tvwFolders->topLevelItemCount(), 0);
        // The waiting panel must be gone afterwards, or the wizard would seem to be still busy.
        EXPECT_FALSE(wizard.cmdCancelNet->isVisible());
    });
    // The text names the silent server, not the one typed first, and ends in the single ellipsis
    // character, not three dots.
    EXPECT_EQ(waitingFor, QStringLiteral("Connecting to ") + silent.host() + QStringLiteral("…"));
}

// The FTP wizard speaks of the FTP server wherever the provider wizard names a provider.
TEST_F(PublishWizardTest, TheFtpWizardNeverSpeaksOfAWebHostingProvider) {
    runWizard(Tool::PublishViaFtp, [&](frmPublish& wizard) {
        // A complete account keeps the folder step from stopping with its message about missing
        // information.
        typeAccount(wizard, m_customerFtp.host(), m_customerFtp.user(), m_customerFtp.password());
        QStringList texts;
        // These are the steps open to the FTP wizard; 2, 4 and 5 are disabled in it.
        for (int step : {0, 1, 3, 6, 7}) {
            wizard.picStep[step]->click();
            texts << wizard.windowTitle() << wizard.lblWaitingHeader->text();
            for (const QWidget* widget : wizard.findChildren<QWidget*>()) {
                // Visibility is asked relative to the wizard, which leaves out the widgets of the
                // other steps and those hidden in this mode. Their texts may speak of a provider,
                // as the user doesn't see them here.
                if (!widget->isVisibleTo(&wizard))
                    continue;
                texts << widget->toolTip();
                if (const auto* label = qobject_cast<const QLabel*>(widget))
                    texts << label->text();
                if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
                    texts << button->text();
            }
            // Column titles belong to the header item, which is not a widget, so the search
            // through the child widgets doesn't find them.
            if (const auto* header = wizard.lvwHistory->headerItem(); wizard.lvwHistory->isVisibleTo(&wizard))
                for (int column = 0; column < wizard.lvwHistory->columnCount(); ++column)
                    texts << header->text(column);
        }
        // The search ignores case, so "Hosting Provider" in a heading is found as well.
        for (const QString& text : texts)
            EXPECT_FALSE(text.contains(QStringLiteral("hosting provider"), Qt::CaseInsensitive))
                << text.toStdString();
        // This guards against an empty collection, with which the loop above would pass without
        // checking anything. The whole title must match, including the name of the account step.
        EXPECT_TRUE(texts.contains(QStringLiteral("Web Site FTP Wizard: FTP Server")));
    });
}
