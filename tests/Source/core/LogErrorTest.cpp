/*
 * Checks the error log end to end: an error is reported through LogError, the file in the projects
 * folder is read back, and its text is compared with an entry built from the same settings. Values
 * that differ between machines are masked first, so that whole entries can be compared. The later
 * tests pass that log to ErrorLogHandOff, which copies it into a package folder and is then told
 * whether the upload succeeded. Settings and the author source are shared by the whole process, so
 * the fixture sets them up before each test and clears them afterwards.
 */
#include "core/LogError.h"
#include "FunctionLibrary/VersionFunctions.h"
#include "Platform/AnsiCodec.h"
#include "Platform/ErrorNumbers.h"
#include "core/ErrorLogHandOff.h"
#include "core/Settings.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

using TamselCore::ErrorLogHandOff;
using TamselCore::LogError;
using TamselCore::SetLogErrorAuthorSource;
using TamselCore::Settings;
using TamselTest::readFile;
using TamselTest::writeFile;

namespace {

QString logPath(const QString& folder) {
    return folder + QStringLiteral("/error.log");
}

// The entry with the parts that change from machine to machine replaced by placeholders.
QString withPlaceholders(QString text) {
    // The date must have a value: an empty one does not match here, stays in the text and makes
    // the comparison fail. Computer and user below may be empty.
    text.replace(QRegularExpression(QStringLiteral("Date=[^\r]+\r\n")), QStringLiteral("Date=<date>\r\n"));
    text.replace(QRegularExpression(QStringLiteral("Computer=[^\r]*\r\nUser=[^\r]*\r\n")),
                 QStringLiteral("Computer=<computer>\r\nUser=<user>\r\n"));
    // The number of lines between Platform and Disk Free Space may vary, so they all collapse into
    // one placeholder. Each line between must have the form name=value, so a match cannot run over
    // the blank line that ends an entry into the next one.
    text.replace(QRegularExpression(QStringLiteral(
                     "Platform=[^\r]*\r\n(?:[A-Za-z ]+=[^\r]*\r\n)*?Disk Free Space=[^\r]+\r\n")),
                 QStringLiteral("<system>\r\n"));
    return text;
}

// An entry has two lines named Error, first the number and then the description. The parameters
// come in that order, but %1 is the procedure, so the arg call lists them differently.
QString expectedEntry(const QString& number, const QString& description, const QString& procedure,
                      const QString& custom, const QString& author) {
    // Asked for at run time, so a new program version does not break the tests.
    const QString version = FunctionLibrary::GetAppVersionText();
    return QStringLiteral("[ERROR INFO]\r\n"
                          "Date=<date>\r\n"
                          "Procedure=%1\r\n"
                          "Error=%2\r\n"
                          "Error=%3\r\n"
                          "Custom Error=%4\r\n"
                          "\r\n"
                          "[APP INFO]\r\n"
                          "Version=%5\r\n"
                          "Campaign Code=SPRING\r\n"
                          "Registered User=Ann Lee\r\n"
                          "Company=Lee & Sons\r\n"
                          "Author Name=%6\r\n"
                          "E-mail=ann@example.org\r\n"
                          "\r\n"
                          "[SYSTEM INFO]\r\n"
                          "Computer=<computer>\r\n"
                          "User=<user>\r\n"
                          "<system>\r\n"
                          "\r\n")
               .arg(procedure, number, description, custom, version, author) +
           QString(50, QLatin1Char('=')) + QStringLiteral("\r\n\r\n\r\n\r\n");
}

} // namespace

// Each test starts with known user data and a projects folder inside the test environment, where
// the log is expected.
class LogErrorTest : public TamselTest::EnvironmentTest {
protected:
    void SetUp() override {
        Settings& s = Settings::instance();
        s.reset();
        s.ProjectsFolder = env->projectsDir();
        // The blanks before the first name and after the last name are deliberate: the entry must
        // read "Ann Lee", with one space between the names and none around them.
        s.Firstname = QStringLiteral(" Ann");
        s.Lastname = QStringLiteral("Lee ");
        s.UserCompany = QStringLiteral("Lee & Sons");
        s.UserEmail = QStringLiteral("ann@example.org");
        s.CampaignCode = QStringLiteral("SPRING");
    }
    void TearDown() override {
        Settings::instance().reset();
        // An author source left in place would put its name into the entries of later tests, which
        // expect the author to be empty.
        SetLogErrorAuthorSource({});
    }
    // Decoded from the code page, so tests can compare with Unicode text. Tests that care about
    // the stored bytes read the file themselves.
    QString log() const { return Platform::AnsiCodec::decode(readFile(logPath(env->projectsDir()))); }
};

TEST_F(LogErrorTest, TwoErrorsAppendTwoCompleteEntries) {
    SetLogErrorAuthorSource([] { return QStringLiteral("Jos\u00e9 Author"); });
    LogError(9, QStringLiteral("MDIMain.InsertLink"), QStringLiteral(" (Object: Map)"));
    // objectError adds 1007 to the base -2147221504, which gives the -2147220497 expected below.
    // That number has no text of its own, so the general description is used.
    LogError(Platform::ErrorNumbers::objectError(1007), QStringLiteral("Publish.Publish"), QString());

    const QString text = log();
    EXPECT_EQ(withPlaceholders(text),
              expectedEntry("9", "Subscript out of range", "MDIMain.InsertLink", " (Object: Map)",
                            "Jos\u00e9 Author") +
                  expectedEntry("-2147220497", "Application-defined or object-defined error",
                                "Publish.Publish", "", "Jos\u00e9 Author"));
    EXPECT_TRUE(text.contains(QStringLiteral("\r\nDisk Free Space="))) << "the system report is written";
    // The file is in the system code page: one byte per character.
    EXPECT_TRUE(readFile(logPath(env->projectsDir())).contains("Jos\xe9 Author"));
}

TEST_F(LogErrorTest, CharactersTheCodePageLacksAreWrittenAsCodePoints) {
    Settings::instance().Lastname = QStringLiteral("\u5C71\u7530");
    // The text mixes both kinds of character: the two Japanese ones must become [U+65E5][U+672C],
    // while the dash and the accented letter are in the code page and must stay as they are.
    LogError(53, QStringLiteral("AppMain.OpenProject"),
             QStringLiteral("/home/ann/\u65E5\u672C \u2013 caf\u00E9.ctp: The file does not exist."));
    const QString text = log();
    EXPECT_TRUE(text.contains(QStringLiteral("\r\nRegistered User=Ann [U+5C71][U+7530]\r\n")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral(
        "\r\nCustom Error=/home/ann/[U+65E5][U+672C] \u2013 caf\u00E9.ctp: The file does not exist.\r\n")))
        << text.toStdString();
    // A lossy conversion would leave question marks. The raw bytes are searched, so nothing else
    // in the entry may hold one either.
    EXPECT_FALSE(readFile(logPath(env->projectsDir())).contains('?'));
}

TEST_F(LogErrorTest, WithoutAProjectTheAuthorIsEmpty) {
    LogError(53, QStringLiteral("AppMain.Main"), QString());
    EXPECT_EQ(withPlaceholders(log()), expectedEntry("53", "File not found", "AppMain.Main", "", ""));
}

TEST_F(LogErrorTest, AMissingProjectsFolderDropsTheEntry) {
    const QString missing = env->root() + QStringLiteral("/no such folder");
    Settings::instance().ProjectsFolder = missing;
    LogError(5, QStringLiteral("AppMain.Main"), QString());
    // The folder must not be created for the log's sake, nor the entry go to the usual projects
    // folder instead.
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_FALSE(QFileInfo::exists(logPath(env->projectsDir())));
}

TEST_F(LogErrorTest, AnUnwritableLogIsPassedOverQuietly) {
    const QString obstacle = logPath(env->projectsDir());
    // A folder of the same name blocks the file even for a user whom file permissions would not
    // stop.
    QDir().mkpath(obstacle); // a folder where the file should be
    EXPECT_NO_THROW(LogError(5, QStringLiteral("AppMain.Main"), QString()));
    EXPECT_TRUE(QFileInfo(obstacle).isDir()) << "what stood in the way is left alone";
    EXPECT_TRUE(QDir(obstacle).isEmpty());
    EXPECT_EQ(QDir(env->projectsDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{TamselCore::ErrorLogName})
        << "nothing is written anywhere else";

    // Once the way is clear, the next error is logged whole, and nothing of the dropped one.
    ASSERT_TRUE(QDir(obstacle).removeRecursively());
    LogError(53, QStringLiteral("AppMain.Main"), QString());
    EXPECT_EQ(withPlaceholders(log()), expectedEntry("53", "File not found", "AppMain.Main", "", ""));
}

// Adds to the log tests a package folder and the setting that allows the log to be sent.
class ErrorLogHandOffTest : public LogErrorTest {
protected:
    QString package() const { return env->tempDir() + QStringLiteral("/pkg"); }
    void SetUp() override {
        LogErrorTest::SetUp();
        // Must follow the base SetUp, which resets the settings.
        Settings::instance().SendErrorLog = true;
        QDir().mkpath(package());
    }
};

TEST_F(ErrorLogHandOffTest, ASuccessfulUploadRemovesWhatWasSent) {
    LogError(5, QStringLiteral("AppMain.Main"), QString());
    const QByteArray first = readFile(logPath(env->projectsDir()));
    ErrorLogHandOff handOff;
    const QString copy = handOff.copyToPackage(package(), QStringLiteral("G_20240101120000"));
    EXPECT_EQ(copy, package() + QStringLiteral("/G_20240101120000.err"));
    EXPECT_EQ(readFile(copy), first);
    // Nothing was logged since the copy, so the whole log has been sent and the file itself goes.
    handOff.finish(true);
    EXPECT_FALSE(QFileInfo::exists(logPath(env->projectsDir())));

    LogError(6, QStringLiteral("AppMain.Main"), QString());
    EXPECT_EQ(log().count(QStringLiteral("[ERROR INFO]")), 1) << "the next error starts a new log";
}

TEST_F(ErrorLogHandOffTest, AFailedUploadKeepsTheLog) {
    LogError(5, QStringLiteral("AppMain.Main"), QString());
    const QByteArray before = readFile(logPath(env->projectsDir()));
    ErrorLogHandOff handOff;
    ASSERT_FALSE(handOff.copyToPackage(package(), QStringLiteral("G")).isEmpty());
    handOff.finish(false);
    // Compared byte by byte, since a failed upload must leave every entry for a later attempt.
    EXPECT_EQ(readFile(logPath(env->projectsDir())), before);
}

TEST_F(ErrorLogHandOffTest, EntriesLoggedDuringTheUploadStay) {
    LogError(5, QStringLiteral("First.One"), QString());
    ErrorLogHandOff handOff;
    ASSERT_FALSE(handOff.copyToPackage(package(), QStringLiteral("G")).isEmpty());
    // Logged after the copy was taken, so this entry is not in the package. Finishing may cut off
    // only the part that was copied, and what is left must begin exactly at the header of the
    // second entry.
    LogError(6, QStringLiteral("Second.One"), QString());
    handOff.finish(true);
    const QString left = log();
    EXPECT_EQ(left.count(QStringLiteral("[ERROR INFO]")), 1);
    EXPECT_TRUE(left.startsWith(QStringLiteral("[ERROR INFO]")));
    EXPECT_TRUE(left.contains(QStringLiteral("Procedure=Second.One")));
}

TEST_F(ErrorLogHandOffTest, NothingIsSentWhenSendingIsOffOrThereIsNoLog) {
    ErrorLogHandOff handOff;
    // Sending is on here but no log exists yet; the second call has a log but sending is off. Both
    // return an empty path.
    EXPECT_EQ(handOff.copyToPackage(package(), QStringLiteral("G")), QString());
    LogError(5, QStringLiteral("AppMain.Main"), QString());
    Settings::instance().SendErrorLog = false;
    EXPECT_EQ(handOff.copyToPackage(package(), QStringLiteral("G")), QString());
    // Even a reported success must not remove the log, because nothing was copied.
    handOff.finish(true);
    EXPECT_TRUE(QFileInfo::exists(logPath(env->projectsDir())));
    EXPECT_FALSE(QFileInfo::exists(package() + QStringLiteral("/G.err")));
}
