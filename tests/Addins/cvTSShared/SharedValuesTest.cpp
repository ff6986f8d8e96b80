// The add-ins' version numbers, request values and settings.
#include "Platform/Registry.h"
#include "cvTSShared/AddInSettings.h"
#include "cvTSShared/AddInVersion.h"
#include "cvTSShared/RequestEncoding.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using cvTSShared::AddInSettings;
using cvTSShared::EncodeRequestValue;
using cvTSShared::PackAddInVersion;
using Platform::Hive;
using Platform::Registry;
using Platform::RegValue;

namespace {

TEST(AddInVersionTest, DigitsAreReadAsHexadecimal) {
    struct Case {
        qint32 major, minor, revision;
        quint32 packed;
    };
    const Case cases[] = {
        {2, 0, 3018, 0x02003018u},   {2, 0, 3020, 0x02003020u},
        {2, 123, 3018, 0x02233018u}, // a three-digit minor keeps its last two digits
        {1, 2, 3, 0x01020003u},      {12345, 6, 123456, 0x45063456u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<quint32>(PackAddInVersion(c.major, c.minor, c.revision)), c.packed)
            << c.major << "." << c.minor << "." << c.revision;
}

TEST(RequestEncodingTest, ValuesArePercentEncodedInTheAnsiCodePage) {
    struct Case {
        QString value;
        bool plus;
        const char* encoded;
    };
    const Case cases[] = {
        {QStringLiteral("a&b=c"), true, "a%26b%3Dc"},
        {QStringLiteral("1 Main St"), true, "1+Main+St"},
        {QStringLiteral("1 Main St"), false, "1%20Main%20St"},
        {QStringLiteral("Z\u00fcrich"), true, "Z%FCrich"},
        {QStringLiteral("\u20ac"), true, "%80"},       // the euro sign's code page byte
        {QStringLiteral("\u4e2d"), true, "%E4%B8%AD"}, // no code page byte: UTF-8, not "?"
        {QStringLiteral("x\r\ny"), false, "x%0D%0Ay"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EncodeRequestValue(c.value, c.plus), QString::fromLatin1(c.encoded)) << c.encoded;
}

class AddInSettingsTest : public TamselTest::EnvironmentTest {};

TEST_F(AddInSettingsTest, StoredValuesOfTheRightTypeReplaceTheDefaults) {
    const AddInSettings settings(QStringLiteral("cvTSMap"));
    EXPECT_EQ(settings.text(QStringLiteral("MapHost"), QStringLiteral("fallback")),
              QStringLiteral("fallback"));
    EXPECT_EQ(settings.requestTimeLimit(), 30000);
    EXPECT_EQ(settings.largestReply(), 4 * 1024 * 1024);

    const QString key = AddInSettings::keyPath(QStringLiteral("cvTSMap"));
    EXPECT_EQ(key, QStringLiteral("Software\\Corvana\\Tamsel\\2.0\\AddIns\\cvTSMap"));
    Registry& registry = Registry::instance();
    ASSERT_TRUE(registry.createKey(Hive::CurrentUser, key));
    registry.setValue(Hive::CurrentUser, key, QStringLiteral("MapHost"),
                      RegValue::fromString(QStringLiteral("h:81")));
    registry.setValue(Hive::CurrentUser, key, QStringLiteral("RequestTimeLimit"), RegValue::fromDWord(5));
    registry.setValue(Hive::CurrentUser, key, QStringLiteral("LargestReply"),
                      RegValue::fromString(QStringLiteral("9")));
    EXPECT_EQ(settings.text(QStringLiteral("MapHost"), QString()), QStringLiteral("h:81"));
    EXPECT_EQ(settings.requestTimeLimit(), 5000);
    EXPECT_EQ(settings.largestReply(), 4 * 1024 * 1024) << "a number stored as text is not used";
}

} // namespace
