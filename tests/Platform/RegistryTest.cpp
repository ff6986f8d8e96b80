/*
 * Exercises a registry of typed values that lives in memory and keeps a hive as a JSON file in the
 * registry folder of the configuration directory. The tests share one Registry instance; reload()
 * drops its memory and reads the store again, which is how they tell what was saved from what was
 * merely remembered. A change outside a batch is saved at once, a change inside one when the
 * outermost batch commits. Tests that look for writes overwrite the file directly and watch
 * whether the next call replaces it.
 */
#include "Platform/Registry.h"
#include "Platform/SaveFile.h"
#include "support/FileMode.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace Platform;
using TamselTest::EnvironmentTest;

namespace {

const QString kKey = QStringLiteral("Software\\Corvana\\Tamsel\\2.0\\Settings");

Registry& reg() {
    return Registry::instance();
}

} // namespace

class RegistryTest : public EnvironmentTest {};

TEST_F(RegistryTest, ValuesKeepTheirTypesAcrossARestart) {
    ASSERT_TRUE(reg().createKey(Hive::CurrentUser, kKey));
    // The comma and the percent sign must come back as they are, neither splitting the text nor
    // being taken for an escape.
    ASSERT_TRUE(reg().setValue(Hive::CurrentUser, kKey, QStringLiteral("Projects Folder"),
                               RegValue::fromString(QStringLiteral("/home/u/Projects, 100%"))));
    // 0xFFFFFFFF is 4294967295, the largest DWORD; going through a signed 32-bit number would
    // bring back -1.
    ASSERT_TRUE(
        reg().setValue(Hive::CurrentUser, kKey, QStringLiteral("Speed"), RegValue::fromDWord(0xFFFFFFFFu)));
    // Zero and the empty string are real values and have to stay distinct from the nullopt of a
    // missing one.
    ASSERT_TRUE(reg().setValue(Hive::CurrentUser, kKey, QStringLiteral("Zero"), RegValue::fromDWord(0)));
    ASSERT_TRUE(
        reg().setValue(Hive::CurrentUser, kKey, QStringLiteral("Empty"), RegValue::fromString(QString())));

    reg().reload(); // as a new run of the program would

    // Names are looked up without regard to case, also after the reload.
    EXPECT_EQ(reg().value(Hive::CurrentUser, kKey, QStringLiteral("projects folder")),
              RegValue::fromString(QStringLiteral("/home/u/Projects, 100%")));
    EXPECT_EQ(reg().value(Hive::CurrentUser, kKey, QStringLiteral("SPEED")),
              RegValue::fromDWord(0xFFFFFFFFu));
    EXPECT_EQ(reg().value(Hive::CurrentUser, kKey, QStringLiteral("Zero")), RegValue::fromDWord(0));
    EXPECT_EQ(reg().value(Hive::CurrentUser, kKey, QStringLiteral("Empty")), RegValue::fromString(QString()));
    EXPECT_EQ(reg().value(Hive::CurrentUser, kKey, QStringLiteral("Missing")), std::nullopt);
    // The hives are separate: the same key and name in the other one finds nothing.
    EXPECT_EQ(reg().value(Hive::LocalMachine, kKey, QStringLiteral("Speed")), std::nullopt);
}

TEST_F(RegistryTest, WritingNeedsAnExistingKey) {
    // setValue does not make the key it writes to; it reports false and leaves the key absent.
    EXPECT_FALSE(reg().setValue(Hive::CurrentUser, kKey, QStringLiteral("x"), RegValue::fromDWord(1)));
    EXPECT_FALSE(reg().keyExists(Hive::CurrentUser, kKey));
    EXPECT_TRUE(reg().createKey(Hive::CurrentUser, kKey));
    // createKey makes the levels above as well, so the parent is found though only the full path
    // was created.
    EXPECT_TRUE(reg().keyExists(Hive::CurrentUser, QStringLiteral("software\\CORVANA")));
    EXPECT_TRUE(reg().setValue(Hive::CurrentUser, kKey, QStringLiteral("x"), RegValue::fromDWord(1)));
}

TEST_F(RegistryTest, SubKeysAreSortedWithoutCaseAndValuesKeepCreationOrder) {
    const QString base = QStringLiteral("Software\\Test");
    // Plain character codes would put Delta before beta, since capitals sort first; ignoring case
    // gives Alpha, beta, Delta, gamma.
    for (const char* name : {"beta", "Alpha", "gamma", "Delta"})
        ASSERT_TRUE(reg().createKey(Hive::CurrentUser, base + QLatin1Char('\\') + QLatin1String(name)));
    EXPECT_EQ(reg().subKeys(Hive::CurrentUser, base), (QStringList{"Alpha", "beta", "Delta", "gamma"}));

    for (const char* name : {"zeta", "Alpha", "mu"})
        reg().setValue(Hive::CurrentUser, base, QLatin1String(name), RegValue::fromDWord(1));
    // ZETA hits the existing zeta: the entry keeps its place and first spelling, but its type
    // changes from DWORD to string.
    reg().setValue(Hive::CurrentUser, base, QStringLiteral("ZETA"),
                   RegValue::fromString(QStringLiteral("again")));
    EXPECT_EQ(reg().valueNames(Hive::CurrentUser, base), (QStringList{"zeta", "Alpha", "mu"}));
    EXPECT_EQ(reg().value(Hive::CurrentUser, base, QStringLiteral("zeta"))->type, RegType::String);
}

TEST_F(RegistryTest, DeleteKeyRemovesTheSubtreeAndDeleteValueOneValue) {
    reg().createKey(Hive::CurrentUser, QStringLiteral("A\\B\\C"));
    reg().setValue(Hive::CurrentUser, QStringLiteral("A\\B"), QStringLiteral("v"), RegValue::fromDWord(3));
    EXPECT_TRUE(reg().deleteValue(Hive::CurrentUser, QStringLiteral("a\\b"), QStringLiteral("V")));
    // The value is already gone, so a second deletion reports false; deleteKey does the same
    // below.
    EXPECT_FALSE(reg().deleteValue(Hive::CurrentUser, QStringLiteral("a\\b"), QStringLiteral("V")));
    EXPECT_TRUE(reg().deleteKey(Hive::CurrentUser, QStringLiteral("a\\B")));
    EXPECT_FALSE(reg().keyExists(Hive::CurrentUser, QStringLiteral("A\\B\\C")));
    EXPECT_TRUE(reg().keyExists(Hive::CurrentUser, QStringLiteral("A")));
    EXPECT_FALSE(reg().deleteKey(Hive::CurrentUser, QStringLiteral("A\\B")));
    reg().reload();
    EXPECT_FALSE(reg().keyExists(Hive::CurrentUser, QStringLiteral("A\\B")));
}

// A value written again unchanged leaves the store file alone (each write waits for the disk);
// a change of the value or of its type is written.
TEST_F(RegistryTest, OnlyAChangedValueIsWritten) {
    ASSERT_TRUE(reg().createKey(Hive::CurrentUser, kKey));
    ASSERT_TRUE(
        reg().setValue(Hive::CurrentUser, kKey, QStringLiteral("App Width"), RegValue::fromDWord(9000)));
    const QString store = env->configDir() + QStringLiteral("/registry/HKEY_CURRENT_USER.json");
    const QByteArray marker = "not written since";
    // The marker replaces the file behind the registry's back. Its memory still holds 9000, so no
    // reload may come before the next call: the marker is not JSON and would be read as damage.
    TamselTest::writeFile(store, marker);

    EXPECT_TRUE(
        reg().setValue(Hive::CurrentUser, kKey, QStringLiteral("app width"), RegValue::fromDWord(9000)));
    EXPECT_EQ(TamselTest::readFile(store), marker);

    // The first change keeps the digits and alters just the type; the second goes from the string
    // 9000 to the number 9001. The value can survive the reload only if the marker was overwritten
    // by a full store.
    for (const RegValue& changed :
         {RegValue::fromString(QStringLiteral("9000")), RegValue::fromDWord(9001)}) {
        TamselTest::writeFile(store, marker);
        EXPECT_TRUE(reg().setValue(Hive::CurrentUser, kKey, QStringLiteral("App Width"), changed));
        reg().reload();
        EXPECT_EQ(reg().value(Hive::CurrentUser, kKey, QStringLiteral("App Width")), changed);
    }
}

TEST_F(RegistryTest, ADamagedStoreIsSetAsideAndReportedNotLost) {
    reg().createKey(Hive::CurrentUser, kKey);
    reg().setValue(Hive::CurrentUser, kKey, QStringLiteral("Name"),
                   RegValue::fromString(QStringLiteral("kept")));
    const QString store = env->configDir() + QStringLiteral("/registry/HKEY_CURRENT_USER.json");
    QByteArray bytes = TamselTest::readFile(store);
    // Makes sure there is enough text that half of it is broken JSON: the closing brace of the
    // root object is cut off.
    ASSERT_GT(bytes.size(), 20);
    TamselTest::writeFile(store, bytes.left(bytes.size() / 2)); // truncated, as by a crash of another program

    reg().reload();
    EXPECT_FALSE(reg().keyExists(Hive::CurrentUser, kKey));
    EXPECT_TRUE(reg().lastProblem().contains(QStringLiteral("could not be read")));

    // The suffix after damaged- varies, hence the pattern; exactly one copy must exist, with the
    // truncated bytes unchanged.
    const QStringList aside = QDir(env->configDir() + QStringLiteral("/registry"))
                                  .entryList({QStringLiteral("HKEY_CURRENT_USER.json.damaged-*")});
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(TamselTest::readFile(env->configDir() + QStringLiteral("/registry/") + aside.first()),
              bytes.left(bytes.size() / 2));

    // The program goes on with an empty store and writes a sound one again.
    EXPECT_TRUE(reg().createKey(Hive::CurrentUser, kKey));
    // Reading a sound store clears the earlier problem.
    reg().reload();
    EXPECT_TRUE(reg().keyExists(Hive::CurrentUser, kKey));
    EXPECT_TRUE(reg().lastProblem().isEmpty());
}

TEST_F(RegistryTest, AStoreWithAWrongValueTypeIsDamaged) {
    // This is well-formed JSON, so a parser alone accepts it; the store is rejected because a
    // REG_DWORD carries text.
    TamselTest::writeFile(
        env->configDir() + QStringLiteral("/registry/HKEY_CURRENT_USER.json"),
        R"({"name":"","values":[{"name":"x","type":"REG_DWORD","data":"text"}],"keys":[]})");
    reg().reload();
    EXPECT_FALSE(reg().value(Hive::CurrentUser, QString(), QStringLiteral("x")).has_value());
    EXPECT_FALSE(reg().lastProblem().isEmpty());
}

TEST_F(RegistryTest, ClassesAreFoundByProgId) {
    ASSERT_TRUE(reg().registerClass(QStringLiteral("cvTSMap.Wizard"), QStringLiteral("{1234-ABCD}"),
                                    QStringLiteral("/opt/tamsel/addins/libcvTSMap.so")));
    reg().reload();
    // The ProgID is matched without case; an unknown one gives an empty string, not an error.
    EXPECT_EQ(reg().classPluginFile(QStringLiteral("CVTSMAP.wizard")),
              QStringLiteral("/opt/tamsel/addins/libcvTSMap.so"));
    EXPECT_TRUE(reg().classPluginFile(QStringLiteral("Unknown.Class")).isEmpty());
}

TEST_F(RegistryTest, ASaveRemovesWhatAnInterruptedSaveOfTheStoreLeft) {
    const QString folder = env->configDir() + QStringLiteral("/registry/");
    // Six letters or digits after the prefix make this a name that SaveFile takes for its own; the
    // .bak beside it does not match and stays.
    const QString ours = folder + SaveFile::temporaryPrefix(QStringLiteral("HKEY_CURRENT_USER.json")) +
                         QStringLiteral("x1Y2z3");
    TamselTest::writeFile(ours, "left by a killed save");
    TamselTest::writeFile(folder + QStringLiteral("HKEY_CURRENT_USER.json.bak"), "not ours");
    ASSERT_TRUE(reg().createKey(Hive::CurrentUser, kKey));
    EXPECT_FALSE(QFileInfo::exists(ours));
    EXPECT_EQ(TamselTest::readFile(folder + QStringLiteral("HKEY_CURRENT_USER.json.bak")), "not ours");
}

// The store holds the user's details and account data: a save leaves its folder and file to their
// owner alone, also when they were opened up. The mode bits are looked at: root ignores them.
TEST_F(RegistryTest, TheStoreIsItsOwnersAlone) {
    const QString folder = Registry::configDir() + QStringLiteral("/registry");
    const QString hive = folder + QStringLiteral("/HKEY_CURRENT_USER.json");
    ASSERT_TRUE(reg().createKey(Hive::CurrentUser, kKey));
    EXPECT_EQ(TamselTest::modeOf(folder), 0700);
    EXPECT_EQ(TamselTest::modeOf(hive), 0600);

    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(hive).constData(), 0644), 0);
    // Name is new here, so this call really writes. Setting an unchanged value would skip the save
    // and leave the modes open.
    ASSERT_TRUE(reg().setValue(Hive::CurrentUser, kKey, QStringLiteral("Name"),
                               RegValue::fromString(QStringLiteral("Ann"))));
    EXPECT_EQ(TamselTest::modeOf(folder), 0700);
    EXPECT_EQ(TamselTest::modeOf(hive), 0600);
}

// A batch of changes reads back as made and reaches the store file once, when the outermost batch
// ends.
TEST_F(RegistryTest, ABatchWritesItsChangesOnceAtItsEnd) {
    ASSERT_TRUE(reg().createKey(Hive::CurrentUser, kKey));
    const QString store = env->configDir() + QStringLiteral("/registry/HKEY_CURRENT_USER.json");
    const QByteArray marker = "not written since";
    TamselTest::writeFile(store, marker);
    const QString sub = kKey + QStringLiteral("\\Inner");
    {
        Registry::Batch outer;
        {
            Registry::Batch inner;
            EXPECT_TRUE(reg().setValue(Hive::CurrentUser, kKey, QStringLiteral("App Width"),
                                       RegValue::fromDWord(9000)));
            EXPECT_TRUE(reg().createKey(Hive::CurrentUser, sub));
            EXPECT_TRUE(reg().setValue(Hive::CurrentUser, sub, QStringLiteral("Name"),
                                       RegValue::fromString(QStringLiteral("Ann"))));
            // True from an inner commit does not mean that anything is on disk; the marker is
            // still there below.
            EXPECT_TRUE(inner.commit());
        }
        EXPECT_EQ(reg().value(Hive::CurrentUser, kKey, QStringLiteral("App Width")),
                  RegValue::fromDWord(9000));
        EXPECT_EQ(TamselTest::readFile(store), marker) << "written before the outer batch ended";
        EXPECT_TRUE(outer.commit());
        // The write happens in commit() itself, before outer goes out of scope.
        EXPECT_NE(TamselTest::readFile(store), marker);
    }
    reg().reload();
    EXPECT_EQ(reg().value(Hive::CurrentUser, kKey, QStringLiteral("App Width")), RegValue::fromDWord(9000));
    EXPECT_EQ(reg().value(Hive::CurrentUser, sub, QStringLiteral("Name")),
              RegValue::fromString(QStringLiteral("Ann")));
}

// A batch whose store cannot be written says so; its changes stay and go with the next write.
TEST_F(RegistryTest, ABatchThatCannotBeWrittenSaysSoAndLosesNothing) {
    ASSERT_TRUE(reg().createKey(Hive::CurrentUser, kKey));
    const QString folder = env->configDir() + QStringLiteral("/registry");
    // A plain file in the folder's place makes the save fail even for root, whom mode bits would
    // not stop.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    TamselTest::writeFile(folder, "a plain file where the store's folder belongs");
    {
        Registry::Batch batch;
        // Inside a batch setValue succeeds in memory; the failed write comes out only at commit.
        EXPECT_TRUE(
            reg().setValue(Hive::CurrentUser, kKey, QStringLiteral("App Width"), RegValue::fromDWord(9000)));
        EXPECT_FALSE(batch.commit());
    }
    EXPECT_TRUE(reg().lastProblem().contains(QStringLiteral("HKEY_CURRENT_USER.json could not be written")))
        << reg().lastProblem().toStdString();
    EXPECT_EQ(reg().value(Hive::CurrentUser, kKey, QStringLiteral("App Width")), RegValue::fromDWord(9000));

    ASSERT_TRUE(QFile::remove(folder));
    // Only App Height is set here, yet App Width reaches the file too, because a save writes the
    // whole hive.
    EXPECT_TRUE(
        reg().setValue(Hive::CurrentUser, kKey, QStringLiteral("App Height"), RegValue::fromDWord(6000)));
    reg().reload();
    EXPECT_EQ(reg().value(Hive::CurrentUser, kKey, QStringLiteral("App Width")), RegValue::fromDWord(9000));
    EXPECT_EQ(reg().value(Hive::CurrentUser, kKey, QStringLiteral("App Height")), RegValue::fromDWord(6000));
}
