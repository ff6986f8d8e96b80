#include "cvSupp/FileKey.h"
#include "cvSupp/CipherConstants.h"

#include "Platform/Registry.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using cvSupp::defaultFileKey;
using cvSupp::fileKey;

namespace {

using Platform::Hive;
using Platform::Registry;
using Platform::RegValue;

const QString kSettings = QStringLiteral("Software\\Corvana\\Tamsel\\2.0\\Settings");

class FileKeyTest : public TamselTest::EnvironmentTest {};

TEST_F(FileKeyTest, DefaultUnlessTheSettingNamesAnotherKey) {
    EXPECT_EQ(defaultFileKey(), QStringLiteral("Tz6$Kp1x^Gm8"));
    EXPECT_EQ(fileKey(), defaultFileKey());

    ASSERT_TRUE(Registry::instance().createKey(Hive::CurrentUser, kSettings));
    ASSERT_TRUE(Registry::instance().setValue(Hive::CurrentUser, kSettings, QStringLiteral("File Key"),
                                              RegValue::fromString(QStringLiteral("Other Key 12"))));
    EXPECT_EQ(fileKey(), QStringLiteral("Other Key 12"));

    // A key with blanks around it is a key, kept as it is.
    Registry::instance().setValue(Hive::CurrentUser, kSettings, QStringLiteral("File Key"),
                                  RegValue::fromString(QStringLiteral(" k ")));
    EXPECT_EQ(fileKey(), QStringLiteral(" k "));

    // An empty, blank or mistyped value leaves the default in force.
    for (const RegValue& missing :
         {RegValue::fromString(QString()), RegValue::fromString(QStringLiteral(" ")),
          RegValue::fromString(QStringLiteral("     ")), RegValue::fromDWord(7)}) {
        Registry::instance().setValue(Hive::CurrentUser, kSettings, QStringLiteral("File Key"), missing);
        EXPECT_EQ(fileKey(), defaultFileKey()) << missing.text.size();
    }
}

} // namespace
