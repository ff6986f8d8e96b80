/*
 * Runs UpdateWHPProfile against a local FTP server process and checks the files, messages, status
 * texts and loaded profile it leaves behind. The fixture saves two provider profiles in the
 * shipped folder and loads the first. A test then puts a candidate on the server or changes the
 * stored update address before it calls the update. The address and logon come from the profile on
 * disk, while a fetched profile goes to the user's folder. Profiles are compared byte for byte, so
 * saveProfile returns exactly what it wrote.
 */
#include "publishing/transfer/ProfileUpdate.h"
#include "core/Settings.h"
#include "cvFtp/cvFtpObj.h"
#include "cvWHP/WHP.h"
#include "project/ProgramObjects.h"
#include "project/ProjectHost.h"
#include "project/ProviderProfile.h"
#include "support/ServerProcess.h"
#include "support/TestResponder.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using TamselCore::Settings;
using TamselProject::LoadWHPProfile;
using TamselProject::ProgramObjects;
using TamselProject::TheWHP;
using TamselPublishing::Transfer::UpdateWHPProfile;
using TamselTest::readFile;
using TamselTest::writeFile;

namespace {

const QString kLoaded = QStringLiteral("7D3F9A10B2C44E1F8A6B5C4D3E2F1A0B");
const QString kOther = QStringLiteral("0C1D2E3F405162738495A6B7C8D9EAFB");
const QString kUser = QStringLiteral("updates");
// The space is deliberate: the logon has to carry a password with a blank in it unchanged, or the
// successful updates below fail.
const QString kPassword = QStringLiteral("up date");

// Keeps the status texts in order of arrival and ignores the number passed with them, so a test
// can compare the whole sequence or just the last one.
class StatusHost : public TamselProject::ProjectHost {
public:
    void SetStatusText(const QString& text, qint16) override { texts << text; }
    QStringList texts;
};

class ProfileUpdateTest : public TamselTest::GuiTest {
protected:
    // The order matters. The folders and the WHP object must be in place before LoadWHPProfile,
    // and the server must be running before any profile is saved, because its port is part of the
    // update address. The loaded provider starts at revision 11 and the other at 4; neither has a
    // copy in the user's folder yet.
    void SetUp() override {
        Settings::instance().reset();
        Settings::instance().WHPFolder = shipped;
        Settings::instance().UserWHPFolder = user;
        ProgramObjects::instance().whp = std::make_unique<cvWHP::WHP>();
        TamselProject::setProjectHost(&host);
        QDir().mkpath(serverRoot + QStringLiteral("/profiles"));
        ASSERT_TRUE(
            server.start(QStringLiteral("/usr/bin/python3"),
                         {QStringLiteral(TAMSEL_FTP_SERVER_SCRIPT), QStringLiteral("--root"), serverRoot,
                          QStringLiteral("--user"), kUser, QStringLiteral("--password"), kPassword}))
            << server.errorText().toStdString();
        // The port is known only once the server has started. saveProfile falls back on this
        // address, so it must be set before the first call.
        updateAddress = QStringLiteral("127.0.0.1:%1/profiles").arg(server.port());
        oldLoaded = saveProfile(shipped + QLatin1Char('/') + kLoaded + QStringLiteral(".cwh"), kLoaded,
                                QStringLiteral("Harbour Hosting"), 11);
        oldOther = saveProfile(shipped + QLatin1Char('/') + kOther + QStringLiteral(".cwh"), kOther,
                               QStringLiteral("Quay Hosting"), 4);
        ASSERT_EQ(LoadWHPProfile(kLoaded), 0);
    }
    void TearDown() override {
        TamselProject::DeleteProviderLogo();
        ProgramObjects::instance().whp.reset();
        // The host is a member of the fixture, so the global pointer to it has to be cleared
        // before the fixture is destroyed.
        TamselProject::setProjectHost(nullptr);
        Settings::instance().reset();
        GuiTest::TearDown();
    }

    // Saves a profile of that GUID and revision and gives its bytes.
    QByteArray saveProfile(const QString& path, const QString& guid, const QString& name, qint32 revision,
                           const QString& address = QString()) {
        cvWHP::WHP profile;
        profile.setGuid(guid);
        profile.setName(name);
        profile.setVersionMajor(3);
        profile.setVersionMinor(1);
        profile.setVersionRevision(revision);
        profile.setVersionAuto(false);
        // Tests for null, not for empty: an omitted address gets the server's, while an explicit
        // empty string is stored as it is. The "empty address" case depends on this difference.
        profile.setUpdateFTPURL(address.isNull() ? updateAddress : address);
        profile.setUpdateFTPUserName(kUser);
        profile.setUpdateFTPPassword(kPassword);
        QDir().mkpath(QFileInfo(path).absolutePath());
        EXPECT_EQ(profile.Save(path), 0) << path.toStdString();
        return readFile(path);
    }
    QString onServer(const QString& guid) const {
        return serverRoot + QStringLiteral("/profiles/") + guid + QStringLiteral(".cwh");
    }
    QString userFile(const QString& guid, const QString& extension) const {
        return user + QLatin1Char('/') + guid + extension;
    }

    // These paths are built from env while the fixture is constructed, so they are ready before
    // SetUp runs.
    const QString shipped = env->path(QStringLiteral("data/whp"));
    const QString user = env->path(QStringLiteral("home/WHP"));
    const QString serverRoot = env->path(QStringLiteral("ftp"));
    StatusHost host;
    TamselTest::ServerProcess server;
    cvFtp::cvFtpObj ftp;
    QString updateAddress;
    QByteArray oldLoaded;
    QByteArray oldOther;
};

TEST_F(ProfileUpdateTest, ANewerProfileOfTheLoadedProviderIsInstalledAndLoaded) {
    const QByteArray newer = saveProfile(onServer(kLoaded), kLoaded, QStringLiteral("Harbour Hosting"), 12);
    responder.expectMessage(0,
                            QStringLiteral("The Web Hosting Provider's profile for Harbour Hosting has been "
                                           "successfully updated."));
    EXPECT_TRUE(UpdateWHPProfile(kLoaded, true, &ftp));
    EXPECT_EQ(readFile(userFile(kLoaded, QStringLiteral(".cwh"))), newer);
    // The first update finds no user copy to replace, so the backup holds the shipped profile's
    // bytes, revision 11. The shipped file itself must stay as it was.
    EXPECT_EQ(readFile(userFile(kLoaded, QStringLiteral(".bak"))), oldLoaded);
    EXPECT_FALSE(QFileInfo::exists(userFile(kLoaded, QStringLiteral(".tmp"))));
    EXPECT_EQ(readFile(shipped + QLatin1Char('/') + kLoaded + QStringLiteral(".cwh")), oldLoaded);
    EXPECT_EQ(TheWHP().VersionRevision(), 12);
    // The whole list is compared, so a status text left by SetUp or an extra one from the update
    // would fail here.
    EXPECT_EQ(host.texts, (QStringList{QStringLiteral("Updating Web Hosting Provider profile..."),
                                       QStringLiteral("For Help, press F1")}));

    // The next update keeps exactly one backup: the profile it replaced.
    const QByteArray newest = saveProfile(onServer(kLoaded), kLoaded, QStringLiteral("Harbour Hosting"), 13);
    EXPECT_TRUE(UpdateWHPProfile(kLoaded, false, &ftp));
    // The backup now holds revision 12, and the shipped revision 11 that it held before is gone
    // from the user's folder.
    EXPECT_EQ(readFile(userFile(kLoaded, QStringLiteral(".bak"))), newer);
    EXPECT_EQ(readFile(userFile(kLoaded, QStringLiteral(".cwh"))), newest);
    EXPECT_EQ(TheWHP().VersionRevision(), 13);
}

TEST_F(ProfileUpdateTest, ABadDownloadLeavesTheOldProfile) {
    // Saved under the loaded provider's file name but with the other GUID inside, so only the
    // content can give it away. Its revision 12 is above the loaded 11, which rules out an old
    // revision as the reason for refusal.
    const QByteArray foreign = saveProfile(onServer(kLoaded), kOther, QStringLiteral("Quay Hosting"), 12);
    // Saved outside the server's root, as it serves only as the source for the truncated case.
    const QByteArray valid =
        saveProfile(env->path(QStringLiteral("valid.cwh")), kLoaded, QStringLiteral("Harbour Hosting"), 12);
    const QString notUpdated = QStringLiteral("could not be updated:\r\n\r\n\t'Harbour Hosting'");
    const struct {
        const char* name;
        // QByteArray("") is empty but not null, so it puts a file of zero bytes on the server;
        // only QByteArray() leaves the file out.
        QByteArray onServer; // null: no file on the server
        QString message;
    } cases[] = {
        {"empty", QByteArray(""), notUpdated},
        {"truncated", valid.left(valid.size() / 2), notUpdated},
        {"another provider's", foreign, notUpdated},
        {"missing", QByteArray(),
         QStringLiteral("could not \r\nbe logged on to the software update server.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous round, or the saving of the foreign profile, left there.
        // Without it the "missing" case would still find a file.
        QFile::remove(onServer(kLoaded));
        if (!c.onServer.isNull())
            writeFile(onServer(kLoaded), c.onServer);
        responder.expectMessage(0, c.message);
        EXPECT_FALSE(UpdateWHPProfile(kLoaded, true, &ftp));
        // Zero pending means the expected message really was shown, not merely that no other one
        // came up.
        EXPECT_EQ(responder.pending(), 0);
        EXPECT_FALSE(QFileInfo::exists(userFile(kLoaded, QStringLiteral(".cwh"))));
        EXPECT_FALSE(QFileInfo::exists(userFile(kLoaded, QStringLiteral(".tmp"))));
        EXPECT_EQ(readFile(shipped + QLatin1Char('/') + kLoaded + QStringLiteral(".cwh")), oldLoaded);
        EXPECT_EQ(TheWHP().VersionRevision(), 11);
    }
}

TEST_F(ProfileUpdateTest, AnotherProvidersUpdateLeavesTheLoadedProfile) {
    // An address of only a host (here with the scheme written) fetches from the login folder.
    const QString hostOnly = QStringLiteral("ftp://127.0.0.1:%1").arg(server.port());
    // Saved again because the new address changes the file's bytes, and the backup is compared
    // with them below.
    oldOther = saveProfile(shipped + QLatin1Char('/') + kOther + QStringLiteral(".cwh"), kOther,
                           QStringLiteral("Quay Hosting"), 4, hostOnly);
    // Placed directly in the server's root, not in its profiles folder, since the address names no
    // folder.
    const QByteArray newer = saveProfile(serverRoot + QLatin1Char('/') + kOther + QStringLiteral(".cwh"),
                                         kOther, QStringLiteral("Quay Hosting"), 5, hostOnly);
    EXPECT_TRUE(UpdateWHPProfile(kOther, false, &ftp));
    EXPECT_EQ(readFile(userFile(kOther, QStringLiteral(".cwh"))), newer);
    EXPECT_EQ(readFile(userFile(kOther, QStringLiteral(".bak"))), oldOther);
    // The update replaces files for one provider while another is loaded, so the profile in memory
    // must keep both its GUID and its revision 11.
    EXPECT_EQ(TheWHP().Guid(), kLoaded);
    EXPECT_EQ(TheWHP().VersionRevision(), 11);
    // Loading it now reads the user's copy.
    ASSERT_EQ(LoadWHPProfile(kOther), 0);
    // The shipped copy is still at revision 4, so 5 shows that the user's copy takes precedence.
    EXPECT_EQ(TheWHP().VersionRevision(), 5);
}

TEST_F(ProfileUpdateTest, WithoutAUsableAddressOrServerNothingChanges) {
    TamselTest::RefusingPort refusing;
    const QString noAddress =
        QStringLiteral("The WHP Profile has changed but Tamsel was unable to obtain the");
    const QString noLogOn = QStringLiteral("be logged on to the software update server.");
    const struct {
        const char* name;
        QString address;
        QString message;
        bool ftpObject;
    } cases[] = {
        {"empty address", QStringLiteral(""), noAddress, true},
        {"unsplittable address", QStringLiteral("ftp://:/profiles"), noAddress, true},
        {"refused connection", QStringLiteral("127.0.0.1:%1/profiles").arg(refusing.port()), noLogOn, true},
        {"no FTP object", updateAddress, noLogOn, false},
    };
    // A newer revision, 5 against 4, waits on the server throughout, so no case can fail merely
    // for want of an update.
    saveProfile(onServer(kOther), kOther, QStringLiteral("Quay Hosting"), 5);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        saveProfile(shipped + QLatin1Char('/') + kOther + QStringLiteral(".cwh"), kOther,
                    QStringLiteral("Quay Hosting"), 4, c.address);
        responder.expectMessage(0, c.message);
        EXPECT_FALSE(UpdateWHPProfile(kOther, true, c.ftpObject ? &ftp : nullptr));
        EXPECT_EQ(responder.pending(), 0);
        EXPECT_FALSE(QFileInfo::exists(userFile(kOther, QStringLiteral(".cwh"))));
        // The idle text has to come back after a failure too, or the status bar would go on
        // announcing an update.
        EXPECT_EQ(host.texts.constLast(), QStringLiteral("For Help, press F1"));
    }
    // Messages off: a failure shows nothing. A GUID that is a path names no profile.
    for (const QString& guid : {QStringLiteral("NO-SUCH-PROFILE"), QStringLiteral("../data/whp/") + kOther})
        EXPECT_FALSE(UpdateWHPProfile(guid, false, &ftp)) << guid.toStdString();
    // Covers the cases above as well: no backup or temporary file may remain. entryList also gives
    // an empty list when the folder does not exist.
    EXPECT_EQ(QDir(user).entryList(QDir::Files), QStringList());
}

TEST_F(ProfileUpdateTest, APlainFileWhereTheUsersFolderMustBeFailsTheUpdate) {
    // With a file at this path the folder cannot be created, so the download has nowhere to go
    // although the server offers a valid revision 12.
    writeFile(user, "not a folder");
    saveProfile(onServer(kLoaded), kLoaded, QStringLiteral("Harbour Hosting"), 12);
    EXPECT_FALSE(UpdateWHPProfile(kLoaded, false, &ftp));
    EXPECT_EQ(readFile(shipped + QLatin1Char('/') + kLoaded + QStringLiteral(".cwh")), oldLoaded);
    // A failed installation must not reach memory either: the loaded profile stays at 11.
    EXPECT_EQ(TheWHP().VersionRevision(), 11);
}

} // namespace
