/*
 * Checks how CreateObject turns a class name into an object by way of the registry and the plugin
 * file entered there. Before each test the fixture registers names that lead to different
 * outcomes: a working class, a factory that gives no object, a class the plugin does not offer, a
 * missing file and a file that is no plugin. One test covers the outcomes without an error, the
 * other the errors and what their texts must contain.
 */
#include "Platform/CreateObject.h"
#include "Platform/ComError.h"
#include "Platform/ErrorNumbers.h"
#include "Platform/MetaInvoke.h"
#include "Platform/Registry.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <gtest/gtest.h>

using Platform::ComError;
using Platform::CreateObject;
using Platform::Registry;
using TamselTest::EnvironmentTest;

namespace {

class CreateObjectTest : public EnvironmentTest {
protected:
    void SetUp() override {
        // This file exists, so it gets past the check for a missing file and fails only when it is
        // loaded.
        const QString notAPlugin = env->path(QStringLiteral("plain.so"));
        TamselTest::writeFile(notAPlugin, "not a plugin");
        Registry& reg = Registry::instance();
        reg.registerClass(QStringLiteral("TamselTestAddIn.Wizard"), QStringLiteral("{1}"),
                          QStringLiteral(TEST_ADDIN_PLUGIN));
        reg.registerClass(QStringLiteral("TamselTestAddIn.Nothing"), QStringLiteral("{2}"),
                          QStringLiteral(TEST_ADDIN_PLUGIN));
        // The test plugin's factory returns null for "Missing" just as for "Nothing", yet only
        // "Missing" must raise an error. The difference therefore cannot come from the factory's
        // result.
        reg.registerClass(QStringLiteral("TamselTestAddIn.Missing"), QStringLiteral("{3}"),
                          QStringLiteral(TEST_ADDIN_PLUGIN));
        // Nothing creates gone.so, so this class is registered but its file is absent.
        reg.registerClass(QStringLiteral("Gone.Wizard"), QStringLiteral("{4}"),
                          env->root() + QStringLiteral("/gone.so"));
        reg.registerClass(QStringLiteral("Plain.Wizard"), QStringLiteral("{5}"), notAPlugin);
    }
};

TEST_F(CreateObjectTest, RegisteredClassIsMadeAndFactoryWithoutObjectGivesNone) {
    const std::unique_ptr<QObject> wizard = CreateObject(QStringLiteral("TamselTestAddIn.Wizard"));
    ASSERT_NE(wizard, nullptr);
    // The property is declared as "Description"; reading it as "description" shows that letter
    // case does not matter.
    EXPECT_EQ(Platform::getProperty(wizard.get(), QStringLiteral("description")).toString(),
              QStringLiteral("Builds a small test site."));
    EXPECT_EQ(CreateObject(QStringLiteral("TamselTestAddIn.Nothing")), nullptr);
}

TEST_F(CreateObjectTest, ClassesThatCannotBeCreatedRaise429NamingTheCause) {
    struct Case {
        const char* progId;
        const char* cause;
    };
    // "Unknown.Wizard" is left out of the fixture, which makes it the case without a registration.
    const Case cases[] = {
        {"Unknown.Wizard", "not registered"},
        {"Gone.Wizard", "is missing"},
        {"Plain.Wizard", "cannot be loaded"},
        {"TamselTestAddIn.Missing", "offers no class \"Missing\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progId);
        try {
            CreateObject(QString::fromLatin1(c.progId));
            // Reached only if nothing was thrown. The failure is not fatal, so the remaining cases
            // still run.
            ADD_FAILURE() << "no error raised";
        } catch (const ComError& error) {
            EXPECT_EQ(error.number(), Platform::ErrorNumbers::CannotCreateObject);
            EXPECT_TRUE(error.description().contains(QString::fromLatin1(c.progId))) << error.what();
            EXPECT_TRUE(error.description().contains(QString::fromLatin1(c.cause))) << error.what();
        }
    }
}

} // namespace
