// What the plain FTP wizard remembers of a project's account: the server, user and folder in the
// settings, the password only in the desktop's keyring.
#include "Source/publishing/wizard/PublishWizardFixture.h"

#include "FunctionLibrary/RegistryFunctions.h"
#include "Platform/AnsiCodec.h"
#include "Platform/Registry.h"
#include "core/Settings.h"
#include "core/SettingsValues.h"
#include "cvProj/Project.h"
#include "cvProj/WHPEvents.h"
#include "cvSupp/Cryptor.h"
#include "publishing/transfer/PasswordStore.h"
#include "support/PrivateKeyring.h"
#include "support/TestEnvironment.h"

#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace Tool = TamselCore::Tool;
using PublishWizardTesting::openWebRoot;
using PublishWizardTesting::PublishWizardTest;
using TamselCore::Settings;
using TamselPublishing::frmPublish;

namespace {

// The files the program wrote that hold the text: the settings, the working folder and the
// project's folder, every file below them.
QStringList filesHolding(const QString& text) {
    QStringList holding;
    // The folders are taken from the settings at the time of the call, so the search follows the
    // project that is open then.
    const Settings& settings = Settings::instance();
    for (const QString& folder : {Platform::Registry::configDir(), settings.WorkingFolder,
                                  QFileInfo(settings.ProjectFilename).path(), settings.ProjectsFolder}) {
        // Hidden and system files are included, because settings are often kept in files that a
        // plain listing leaves out. Folders that lie inside one another give a file twice, which
        // doesn't matter to callers that expect an empty list.
        QDirIterator files(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString file = files.next();
            if (TamselTest::readFile(file).contains(text.toUtf8()))
                holding << file;
        }
    }
    return holding;
}

// The registry value in which an earlier version kept the password, enciphered.
QString oldStylePasswordValue(const QString& password) {
    // The cipher works in place on the UTF-8 bytes, with the key in the ANSI encoding. The result
    // is written as two lower-case hex digits per byte, for example 0x0A as "0a", so that it fits
    // a text value. The same password has to give the same text each time, since the tests search
    // for it and compare with it.
    QByteArray bytes = password.toUtf8();
    cvSupp::Cryptor cryptor;
    cryptor.transformBytes(Platform::AnsiCodec::encode(Settings::instance().CustomerRecordKey), bytes);
    return QString::fromLatin1(bytes.toHex());
}

// Each project has its own key, named by its GUID, so accounts of different projects don't mix.
QString accountKeyOf(const QString& projectGuid) {
    return TamselCore::SettingsKey::Root + QStringLiteral("\\FTP\\") + projectGuid;
}

} // namespace

TEST_F(PublishWizardTest, TheFtpWizardOffersTheLastServerUserAndFolderOfTheProject) {
    // Where no keyring can be started the test is skipped, not failed, as the rest of it depends
    // on one.
    if (!TamselTest::PrivateKeyring::start())
        GTEST_SKIP() << "no keyring for the test: " << TamselTest::PrivateKeyring::errorText().toStdString();
    const QString host = m_customerFtp.host();
    const QString password = m_customerFtp.password();
    runWizard(Tool::PublishViaFtp, [&](frmPublish& wizard) {
        // First run: nothing has been published yet, and with a keyring at hand the box can be
        // used and the explaining label stays hidden. The box is left unticked before publishing,
        // which is what the second run relies on.
        EXPECT_EQ(wizard.lblLastPublished[1]->text(), QStringLiteral("(never published)"));
        EXPECT_TRUE(wizard.chkSavePassword->isEnabled());
        EXPECT_TRUE(wizard.lblSavePassword->isHidden());
        openWebRoot(*this, wizard);
        clickFolder(wizard, QStringLiteral("a"));
        wizard.cmdPublish[0]->click();
        EXPECT_FALSE(wizard.isVisible());
    });
    // Offered again without the password; the start step says where it went.
    runWizard(Tool::PublishViaFtp, [&](frmPublish& wizard) {
        // Second run: server and user come back from the settings, while the password field is
        // empty and the box is off.
        EXPECT_EQ(wizard.txtFTPHostName->text(), host);
        EXPECT_EQ(wizard.txtFTPUserAcc->text(), m_customerFtp.user());
        EXPECT_EQ(wizard.txtFTPPassword->text(), QString());
        EXPECT_FALSE(wizard.chkSavePassword->isChecked());
        // The start and the end of the text are checked separately, because the time of
        // publication between them differs from run to run.
        EXPECT_TRUE(wizard.lblLastPublished[1]->text().startsWith(host + QStringLiteral(" on ")));
        EXPECT_TRUE(
            wizard.lblLastPublished[1]->text().endsWith(QStringLiteral(" to Web site folder 'user/www/a'.")))
            << wizard.lblLastPublished[1]->text().toStdString();
        // Only the password has to be typed, as the other two fields are already filled. The click
        // then turns the box from off to on.
        QTest::keyClicks(wizard.txtFTPPassword, password);
        wizard.chkSavePassword->click();
        wizard.picStep[3]->click();
        // The tree starts at the remembered folder "a" itself, not at the login folder with "a"
        // somewhere below it.
        ASSERT_EQ(wizard.tvwFolders->topLevelItemCount(), 1);
        EXPECT_EQ(wizard.tvwFolders->topLevelItem(0)->text(0), QStringLiteral("a"))
            << "the last folder is listed";
        EXPECT_EQ(wizard.txtFolderPathTag, host + QStringLiteral("/user/www/a"));
        wizard.cmdPublish[0]->click();
    });
    // Kept on request, in the keyring: in no file the program writes, neither clear nor disguised.
    EXPECT_EQ(filesHolding(password), QStringList());
    // The clear text was searched for above; this looks for the enciphered form, which a plain
    // search would miss.
    EXPECT_EQ(filesHolding(oldStylePasswordValue(password)), QStringList());
    // The entry is found by the project's GUID. The optional tells "no entry" from an entry that
    // is empty.
    EXPECT_EQ(TamselPublishing::Transfer::PasswordStore::Read(project().Guid()),
              std::optional<QString>(password));
    // Third run: the stored password fills the field and ticks the box, so the same click now
    // turns it off. Publishing with the box off is what must remove the entry.
    runWizard(Tool::PublishViaFtp, [&](frmPublish& wizard) {
        EXPECT_EQ(wizard.txtFTPPassword->text(), password);
        EXPECT_TRUE(wizard.chkSavePassword->isChecked());
        wizard.chkSavePassword->click();
        wizard.picStep[3]->click();
        wizard.cmdPublish[0]->click();
    });
    // Fourth run: it only looks at the field and publishes nothing.
    runWizard(Tool::PublishViaFtp, [&](frmPublish& wizard) {
        EXPECT_EQ(wizard.txtFTPPassword->text(), QString()) << "forgotten when no longer asked for";
    });
    // The entry itself has to be gone; one with an empty password would not equal nullopt.
    EXPECT_EQ(TamselPublishing::Transfer::PasswordStore::Read(project().Guid()), std::nullopt);
    // Three events for four runs, since the last one did not publish.
    EXPECT_EQ(project().WHPEvents()->Count(), 3);
}

// A password an earlier version kept in the settings moves into the keyring the first time the
// wizard offers the account, and leaves the settings; it is offered from the keyring from then on.
TEST_F(PublishWizardTest, APasswordKeptTheOldWayMovesIntoTheKeyringOnce) {
    if (!TamselTest::PrivateKeyring::start())
        GTEST_SKIP() << "no keyring for the test: " << TamselTest::PrivateKeyring::errorText().toStdString();
    const QString password = m_customerFtp.password();
    const QString key = accountKeyOf(project().Guid());
    // The old state is built by hand: the project's key first, then server, user and enciphered
    // password as text values. No folder is stored, because the test doesn't go to the folder
    // step.
    FunctionLibrary::RegCreateKeyPath(FunctionLibrary::HKEY_CURRENT_USER, key);
    FunctionLibrary::RegWriteValue(FunctionLibrary::HKEY_CURRENT_USER, key, QStringLiteral("Host"),
                                   m_customerFtp.host(), FunctionLibrary::REG_SZ);
    FunctionLibrary::RegWriteValue(FunctionLibrary::HKEY_CURRENT_USER, key, QStringLiteral("User"),
                                   m_customerFtp.user(), FunctionLibrary::REG_SZ);
    FunctionLibrary::RegWriteValue(FunctionLibrary::HKEY_CURRENT_USER, key, QStringLiteral("Password"),
                                   oldStylePasswordValue(password), FunctionLibrary::REG_SZ);
    // The first round moves the password; the second finds the registry value gone and can only
    // get it from the keyring. Neither round publishes, so opening the wizard must be enough for
    // the move.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        runWizard(Tool::PublishViaFtp, [&](frmPublish& wizard) {
            EXPECT_EQ(wizard.txtFTPPassword->text(), password);
            EXPECT_TRUE(wizard.chkSavePassword->isChecked());
        });
        // An invalid value means that the entry is absent, not merely emptied.
        EXPECT_FALSE(
            FunctionLibrary::RegReadValue(FunctionLibrary::HKEY_CURRENT_USER, key, QStringLiteral("Password"))
                .isValid());
        EXPECT_EQ(TamselPublishing::Transfer::PasswordStore::Read(project().Guid()),
                  std::optional<QString>(password));
    }
    // The registry read above covers one key; this search makes sure that no copy stayed behind in
    // any file of the settings or the project.
    EXPECT_EQ(filesHolding(oldStylePasswordValue(password)), QStringList());
}

// Without a keyring the password is not saved: the box is off and says why, nothing is kept
// when the user publishes, and a password kept the old way is neither offered nor lost.
TEST_F(PublishWizardTest, WithoutAKeyringThePasswordIsNeitherSavedNorOffered) {
    // The variable belongs to the whole process, so its value is kept for the tests that run
    // later.
    const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    // The address is well formed but names a socket in a folder that this test does not create, so
    // connecting to the session bus fails.
    qputenv("DBUS_SESSION_BUS_ADDRESS",
            "unix:path=" + QFile::encodeName(env->path(QStringLiteral("no-bus"))) + "/bus");
    const QString password = m_customerFtp.password();
    const QString key = accountKeyOf(project().Guid());
    FunctionLibrary::RegCreateKeyPath(FunctionLibrary::HKEY_CURRENT_USER, key);
    // This old password differs from the server's own, so the checks at the end can tell the kept
    // value from the one typed in this run.
    FunctionLibrary::RegWriteValue(FunctionLibrary::HKEY_CURRENT_USER, key, QStringLiteral("Password"),
                                   oldStylePasswordValue(QStringLiteral("older secret")),
                                   FunctionLibrary::REG_SZ);
    runWizard(Tool::PublishViaFtp, [&](frmPublish& wizard) {
        EXPECT_FALSE(wizard.chkSavePassword->isEnabled());
        EXPECT_FALSE(wizard.chkSavePassword->isChecked());
        EXPECT_FALSE(wizard.lblSavePassword->isHidden());
        // The label must name the keyring as the reason; the rest of its wording is free to
        // change.
        EXPECT_TRUE(wizard.lblSavePassword->text().contains(QStringLiteral("keyring")))
            << wizard.lblSavePassword->text().toStdString();
        openWebRoot(*this, wizard);
        clickFolder(wizard, QStringLiteral("a"));
        wizard.cmdPublish[0]->click();
    });
    runWizard(Tool::PublishViaFtp, [&](frmPublish& wizard) {
        // The server was remembered although the password was not, so the missing keyring holds
        // back only the password.
        EXPECT_EQ(wizard.txtFTPHostName->text(), m_customerFtp.host());
        EXPECT_EQ(wizard.txtFTPPassword->text(), QString());
        EXPECT_FALSE(wizard.chkSavePassword->isEnabled());
    });
    EXPECT_EQ(filesHolding(password), QStringList());
    // The old value must be unchanged, digit for digit. Removing it before a keyring has taken the
    // password would lose it for good.
    EXPECT_EQ(
        FunctionLibrary::RegReadValue(FunctionLibrary::HKEY_CURRENT_USER, key, QStringLiteral("Password"))
            .toString(),
        oldStylePasswordValue(QStringLiteral("older secret")))
        << "left for the keyring of a later start";
    // This line is reached even after a failed check, since the test's body uses only EXPECT. An
    // ASSERT added outside the lambdas would return early and leave the broken address to later
    // tests.
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus);
}
