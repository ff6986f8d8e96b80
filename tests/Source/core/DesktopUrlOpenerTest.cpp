/*
 * Checks that web addresses opened through Qt reach the installed opener program, and that a
 * message tells the user when that program fails or cannot be started. The fixture writes small
 * shell scripts that append their address to a text file and exit with a chosen code; the test
 * reads that file back at the end. The verdict comes after openUrl has returned, so the test first
 * waits for the opener to finish and then for the message.
 */
#include "core/DesktopUrlOpener.h"
#include "FunctionLibrary/ShellFunctions.h"
#include "Platform/Ui/ModalDialogs.h"
#include "support/TestResponder.h"
#include "support/WaitUntil.h"

#include <QDesktopServices>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

using Platform::Ui::vbOK;
using TamselCore::DesktopUrlOpener;

namespace {

// A stand-in for the desktop's opener: a script that notes the address it got and ends with the
// given code, as xdg-open ends with 3 when no browser is installed.
class DesktopUrlOpenerTest : public TamselTest::GuiTest {
protected:
    // The verdict waits for the opener's end, however busy the machine is.
    void SetUp() override { FunctionLibrary::SetOpenerWait(-1); }
    void TearDown() override {
        // The wait is set through a free function rather than on the opener object, so it is put
        // back here for the tests that follow.
        FunctionLibrary::SetOpenerWait(FunctionLibrary::DefaultOpenerWaitMs);
        GuiTest::TearDown();
    }
    QString opener(int exitCode) {
        const QString script = env->path(QStringLiteral("bin/open-%1").arg(exitCode));
        // Both values go into one arg call, so a percent sign in the path is not taken for the
        // place of the exit code.
        TamselTest::writeFile(script, QStringLiteral("#!/bin/sh\necho \"$1\" >> '%1'\nexit %2\n")
                                          .arg(noted(), QString::number(exitCode))
                                          .toUtf8());
        // Without the execute right the script could not be started, and every case would look
        // like a missing opener.
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return script;
    }
    QString noted() const { return env->root() + QStringLiteral("/opened.txt"); }
    QStringList opened() const {
        return QString::fromUtf8(TamselTest::readFile(noted())).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
};

TEST_F(DesktopUrlOpenerTest, AddressesGoToTheOpenerAndItsFailuresAreTold) {
    const QString noProgram =
        QStringLiteral("No program was found to show it: a web browser and the desktop's "
                       "xdg-open (package xdg-utils) are needed.");
    struct Case {
        const char* name;
        QString program;
        bool fails;
    };
    const Case cases[] = {
        {"opened", opener(0), false},
        {"no browser", opener(3), true},
        {"no opener", env->path(QStringLiteral("bin/missing")), true},
    };
    for (const Case& c : cases) {
        DesktopUrlOpener desktop(c.program);
        desktop.install();
        const int before = int(responder.asked().size());
        if (c.fails) {
            responder.expectMessage(
                vbOK, QStringLiteral("The address 'http://example.test/a%20b' could not be opened."));
        }
        // True also for the failing cases: the call only hands the address over, and the failure
        // is told later by the message.
        EXPECT_TRUE(QDesktopServices::openUrl(QUrl(QStringLiteral("http://example.test/a b")))) << c.name;
        EXPECT_TRUE(QTest::qWaitFor([&] { return desktop.findChildren<QObject*>().isEmpty(); },
                                    TamselTest::PatienceMs))
            << c.name;
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return int(responder.asked().size()) == before + (c.fails ? 1 : 0); },
                            TamselTest::PatienceMs))
            << c.name;
        // Stops the test here if the count is wrong, since the next check reads the last message.
        ASSERT_EQ(int(responder.asked().size()), before + (c.fails ? 1 : 0)) << c.name;
        if (c.fails) {
            EXPECT_EQ(responder.asked().back().detail, noProgram) << c.name;
        }
    }
    // The scripts ending with 0 and 3 both note the address before they exit; the missing program
    // writes nothing, which makes two lines for three cases.
    EXPECT_EQ(opened(), QStringList(2, QStringLiteral("http://example.test/a%20b")))
        << "the two openers that ran";
    // Uninstalled with its end: the addresses are the desktop's own again.
    EXPECT_FALSE(QDesktopServices::openUrl(QUrl(QStringLiteral("http://example.test/"))))
        << "offscreen has no opener";
}

} // namespace
