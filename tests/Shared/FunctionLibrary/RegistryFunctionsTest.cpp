/*
 * These tests write, read, list and delete registry values through functions that take a root key
 * and a path or an opened key. Where the stored form matters, they look at it through
 * Registry::instance(), apart from the functions under test. Keys must be created before values
 * are written to them, so the fixture prepares the settings key and other tests add their own. The
 * last test follows a class name to the path of its server.
 */
#include "FunctionLibrary/RegistryFunctions.h"
#include "Platform/Registry.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace FunctionLibrary;
using Platform::Registry;
using Platform::RegType;
using Platform::RegValue;

namespace {

const QString kSettings = QStringLiteral("Software\\Corvana\\Tamsel\\2.0\\Settings");

} // namespace

class RegistryFunctionsTest : public TamselTest::EnvironmentTest {
protected:
    // RegWriteValue does not create a missing key, so without this step the writes in the tests
    // would store nothing. A failed ASSERT here keeps the test body from running.
    void SetUp() override { ASSERT_EQ(RegCreateKeyPath(HKEY_CURRENT_USER, kSettings), 0); }

    // Reads the raw entry, so that its type and unsigned number can be compared without the
    // conversion done by RegReadValue. An empty optional means that there is no such value.
    std::optional<RegValue> stored(const QString& name) {
        return Registry::instance().value(Platform::Hive::CurrentUser, kSettings, name);
    }
};

TEST_F(RegistryFunctionsTest, TextsAndNumbersRoundTripWithTheirTypes) {
    RegWriteValue(HKEY_CURRENT_USER, kSettings, QStringLiteral("Projects Folder"),
                  QStringLiteral("/home/u/Web Projects, 100%"), REG_SZ);
    RegWriteValue(HKEY_CURRENT_USER, kSettings, QStringLiteral("Speed"), 12, REG_DWORD);
    // The stored number is unsigned: -1 is kept as 0xFFFFFFFF and must come back as the signed -1.
    RegWriteValue(HKEY_CURRENT_USER, kSettings, QStringLiteral("Offset"), -1, REG_DWORD);

    Registry::instance().reload(); // as the next run of the program reads them
    // The name was written as "Projects Folder"; reading it in lower case shows that case does not
    // matter in value names.
    const QVariant folder = RegReadValue(HKEY_CURRENT_USER, kSettings, QStringLiteral("projects folder"));
    EXPECT_EQ(folder.typeId(), QMetaType::QString);
    EXPECT_EQ(folder.toString(), QStringLiteral("/home/u/Web Projects, 100%"));
    const QVariant speed = RegReadValue(HKEY_CURRENT_USER, kSettings, QStringLiteral("Speed"));
    EXPECT_EQ(speed.typeId(), QMetaType::Int);
    EXPECT_EQ(speed.toInt(), 12);
    EXPECT_EQ(RegReadValue(HKEY_CURRENT_USER, kSettings, QStringLiteral("Offset")).toInt(), -1);
    EXPECT_EQ(stored(QStringLiteral("Speed")), RegValue::fromDWord(12));
    EXPECT_EQ(stored(QStringLiteral("Offset")), RegValue::fromDWord(0xFFFFFFFFu));
    EXPECT_EQ(stored(QStringLiteral("Projects Folder"))->type, RegType::String);
}

TEST_F(RegistryFunctionsTest, ValuesAreConvertedToTheirType) {
    // Halves are rounded to the even neighbour: 2.5 gives 2, 3.5 gives 4 and 7.5 gives 8. The text
    // "True" is no number and gives 0, while the bool true gives 1. Spaces before a number are
    // skipped.
    const std::vector<std::pair<QVariant, quint32>> numbers = {
        {QStringLiteral("12"), 12},
        {QStringLiteral("2.5"), 2},
        {QStringLiteral("3.5"), 4},
        {QStringLiteral("-1"), 0xFFFFFFFFu},
        {QStringLiteral("True"), 0},
        {QStringLiteral("abc"), 0},
        {QStringLiteral("  42"), 42},
        {true, 1},
        {false, 0},
        {7.5, 8},
        {QStringLiteral(""), 0},
    };
    for (const auto& [value, number] : numbers) {
        RegWriteValue(HKEY_CURRENT_USER, kSettings, QStringLiteral("n"), value, REG_DWORD);
        EXPECT_EQ(stored(QStringLiteral("n")), RegValue::fromDWord(number)) << value.toString().toStdString();
    }
    // Text made only of spaces is stored as empty, but spaces around other characters are kept. An
    // invalid QVariant is stored as an empty text.
    const std::vector<std::pair<QVariant, QString>> texts = {
        {QStringLiteral("   "), QString()},
        {QStringLiteral("abc"), QStringLiteral("abc")},
        {QStringLiteral(" a "), QStringLiteral(" a ")},
        {5, QStringLiteral("5")},
        {true, QStringLiteral("True")},
        {QVariant(), QString()},
    };
    for (const auto& [value, text] : texts) {
        RegWriteValue(HKEY_CURRENT_USER, kSettings, QStringLiteral("t"), value, REG_SZ);
        EXPECT_EQ(stored(QStringLiteral("t")), RegValue::fromString(text)) << text.toStdString();
    }

    // Another type, or a number outside 32 bits, writes nothing.
    RegWriteValue(HKEY_CURRENT_USER, kSettings, QStringLiteral("other"), 1, 3);
    RegKey key = RegOpenKeyPath(HKEY_CURRENT_USER, kSettings);
    // This is 2^32, one more than the largest number a DWORD holds. The call goes through an
    // opened key so that its error result can be checked as well.
    EXPECT_EQ(RegSetValueData(key, QStringLiteral("big"), REG_DWORD, 4294967296.0), 6);
    EXPECT_EQ(stored(QStringLiteral("other")), std::nullopt);
    EXPECT_EQ(stored(QStringLiteral("big")), std::nullopt);
}

TEST_F(RegistryFunctionsTest, MissingKeysAndValuesReadAsEmptyAndAreNotCreated) {
    const QString missingKey = QStringLiteral("Software\\Corvana\\Tamsel\\2.0\\WHOIS");
    // An invalid QVariant is how a caller recognises a missing key or value, as opposed to an
    // empty text.
    EXPECT_FALSE(RegReadValue(HKEY_CURRENT_USER, missingKey, QStringLiteral("Server")).isValid());
    EXPECT_FALSE(RegReadValue(HKEY_CURRENT_USER, kSettings, QStringLiteral("Missing")).isValid());
    // The settings key was created under the current user only, so the same path under another
    // root has nothing to read.
    EXPECT_FALSE(RegReadValue(HKEY_LOCAL_MACHINE, kSettings, QString()).isValid());

    RegWriteValue(HKEY_CURRENT_USER, missingKey, QStringLiteral("Server"), QStringLiteral("whois"), REG_SZ);
    // The write above must be dropped and must not create the key as a side effect.
    EXPECT_FALSE(Registry::instance().keyExists(Platform::Hive::CurrentUser, missingKey));

    RegKey closed;
    // The variable starts with a value so that the test can see the failed query clear it.
    QVariant value = QStringLiteral("left over");
    EXPECT_EQ(RegQueryValueData(closed, QStringLiteral("Speed"), value), -1);
    EXPECT_FALSE(value.isValid());
    // Writing to a closed key reports a different code from the -1 that reading gives.
    EXPECT_EQ(RegSetValueData(closed, QStringLiteral("Speed"), REG_DWORD, 1), ERROR_INVALID_HANDLE);

    // An empty name stands for the key's default value, which can be written, read and deleted
    // like a named one.
    RegWriteValue(HKEY_CURRENT_USER, kSettings, QString(), QStringLiteral("default"), REG_SZ);
    EXPECT_EQ(RegReadValue(HKEY_CURRENT_USER, kSettings, QString()).toString(), QStringLiteral("default"));
    RegDeleteValueName(HKEY_CURRENT_USER, kSettings, QString());
    EXPECT_FALSE(RegReadValue(HKEY_CURRENT_USER, kSettings, QString()).isValid());
    RegDeleteValueName(HKEY_CURRENT_USER, missingKey, QStringLiteral("x")); // nothing to delete
}

TEST_F(RegistryFunctionsTest, EnumeratingSubKeysEndsWithAnEmptyName) {
    const QString services = QStringLiteral("Software\\Corvana\\Tamsel\\2.0\\AddIns\\Services\\Maps");
    // A name of 100 characters must come back whole from the enumeration.
    const QString longName = QString(100, QLatin1Char('L'));
    for (const QString& name : {QStringLiteral("beta"), QStringLiteral("Alpha"), longName})
        ASSERT_EQ(RegCreateKeyPath(HKEY_CURRENT_USER, services + QLatin1Char('\\') + name), 0);

    RegKey key = RegOpenKeyPath(HKEY_CURRENT_USER, services);
    ASSERT_TRUE(key.isOpen());
    QStringList names;
    // The loop has no upper bound and relies on the empty name after the last key: indexes 0 to 2
    // give the three names and index 3 ends it.
    for (qint32 index = 0;; ++index) {
        const QString name = RegEnumSubKey(key, index);
        if (name.isEmpty())
            break;
        names.append(name);
    }
    // The order ignores case and does not follow creation. Sorting by character code would put the
    // name of capital L's before "beta".
    EXPECT_EQ(names, (QStringList{QStringLiteral("Alpha"), QStringLiteral("beta"), longName}));
    EXPECT_EQ(RegEnumSubKey(key, -1), QString());
    RegCloseKey(key);
    // Closing resets the caller's own key object, so later calls with it find it closed and return
    // an empty name.
    EXPECT_FALSE(key.isOpen());
    EXPECT_EQ(RegEnumSubKey(key, 0), QString());
    EXPECT_FALSE(RegOpenKeyPath(HKEY_CURRENT_USER, services + QStringLiteral("\\None")).isOpen());
}

TEST_F(RegistryFunctionsTest, ServerPathOfARegisteredClass) {
    ASSERT_TRUE(Registry::instance().registerClass(QStringLiteral("cvTSMap.Wizard"),
                                                   QStringLiteral("{11111111-2222-3333-4444-555555555555}"),
                                                   QStringLiteral("/opt/tamsel/addins/libcvTSMap.so")));
    // The name leads to the class id and the id to the registered library, so one call covers both
    // steps.
    EXPECT_EQ(GetCOMServerPath(QStringLiteral("cvTSMap.Wizard")),
              QStringLiteral("/opt/tamsel/addins/libcvTSMap.so"));
    EXPECT_EQ(GetCOMServerPath(QStringLiteral("Unknown.Class")), QString());
    EXPECT_EQ(GetCOMServerPath(QString()), QString());

    // A class served from outside the process names its program under LocalServer32.
    const QString clsid = QStringLiteral("{AAAAAAAA-0000-0000-0000-000000000001}");
    // This registration is built by hand. The default value under the class name holds the id, and
    // the default value of LocalServer32 under that id holds the program. Each key is created
    // before its value is written.
    ASSERT_EQ(RegCreateKeyPath(HKEY_CLASSES_ROOT, QStringLiteral("Outside.Server\\Clsid")), 0);
    RegWriteValue(HKEY_CLASSES_ROOT, QStringLiteral("Outside.Server\\Clsid"), QString(), clsid, REG_SZ);
    const QString local = QStringLiteral("CLSID\\") + clsid + QStringLiteral("\\LocalServer32");
    ASSERT_EQ(RegCreateKeyPath(HKEY_CLASSES_ROOT, local), 0);
    RegWriteValue(HKEY_CLASSES_ROOT, local, QString(), QStringLiteral("/usr/bin/outside"), REG_SZ);
    EXPECT_EQ(GetCOMServerPath(QStringLiteral("Outside.Server")), QStringLiteral("/usr/bin/outside"));
}
