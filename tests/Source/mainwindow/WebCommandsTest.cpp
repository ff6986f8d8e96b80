// The commands that show a page in the desktop's browser, chosen through the menu bar of the real
// main window on a desktop without a web browser: the desktop's opener on the PATH finds none and
// ends with a failure, as xdg-open does, and every command says what could not be opened.
#include "EditorPaneTest.h"
#include "FunctionLibrary/ShellFunctions.h"
#include "Platform/Ui/ModalDialogs.h"
#include "core/DesktopUrlOpener.h"
#include "core/Settings.h"
#include "editor/frmDocument.h"
#include "mainwindow/frmMDIMain.h"
#include "support/EditorFixture.h"
#include "support/HtmlTestSupport.h"

#include "MenuClicks.h"

#include <QDir>
#include <QFile>
#include <QMenuBar>

using HtmlTest::waitUntil;
using TamselCore::Settings;

using MainWindowTesting::kHome;
using MainWindowTesting::kSite;

namespace {

class WebCommandsTest : public MainWindowTesting::EditorPaneTest {
protected:
    void SetUp() override {
        EditorPaneTest::SetUp();
        path = qgetenv("PATH");
        // The only programs found are the test's own: no browser, and an opener that finds none.
        const QString bin = env->path(QStringLiteral("bin"));
        const QString opener = bin + QStringLiteral("/xdg-open");
        TamselTest::writeFile(opener, QStringLiteral("#!/bin/sh\necho \"$1\" >> '%1'\nexit 3\n")
                                          .arg(env->path(QStringLiteral("opened.txt")))
                                          .toUtf8());
        QFile::setPermissions(opener, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", QFile::encodeName(bin));
        // The program's own way: the opener takes what the commands open, and Preview With's
        // first browser is the desktop's default one.
        desktop = std::make_unique<TamselCore::DesktopUrlOpener>();
        desktop->install();
        Settings::instance().IEFilename = TamselCore::GetIEPath();
        // The verdict waits for the opener's end, however busy the machine is.
        FunctionLibrary::SetOpenerWait(-1);
    }
    void TearDown() override {
        FunctionLibrary::SetOpenerWait(FunctionLibrary::DefaultOpenerWaitMs);
        desktop.reset();
        qputenv("PATH", path);
        EditorPaneTest::TearDown();
    }

    QStringList opened() const {
        return QString::fromUtf8(TamselTest::readFile(env->path(QStringLiteral("opened.txt"))))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QByteArray path;
    std::unique_ptr<TamselCore::DesktopUrlOpener> desktop;
};

TEST_F(WebCommandsTest, EveryWebCommandSaysWhatCouldNotBeOpened) {
    addPage(kSite, QStringLiteral("Home"), QStringLiteral("index.htm"),
            "<html><head><title>Home</title></head><body><p>Rye</p></body></html>");
    showProject();
    TamselEditor::frmDocument* page = openByClick(kHome);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(Settings::instance().IEFilename, env->path(QStringLiteral("bin/xdg-open")));
    const QString pageFile = QDir::toNativeSeparators(preview() + QStringLiteral("/index.htm"));

    const struct {
        QStringList menu;
        QString told;   // what the message names
        QString handed; // what the opener was given, as far as it is known beforehand
    } cases[] = {
        {{QStringLiteral("&View"), QStringLiteral("Preview With"), QStringLiteral("Internet &Explorer")},
         QStringLiteral("The page '%1' could not be opened.").arg(pageFile),
         pageFile},
        {{QStringLiteral("e&Services"), QStringLiteral("&Get More eServices...")},
         QStringLiteral("The address 'http://www.corvana.com/tamsel/client/center/services.asp?v="),
         QStringLiteral("http://www.corvana.com/tamsel/client/center/services.asp?v=")},
        {{QStringLiteral("&Help"), QStringLiteral("Corvana on the &Web"),
          QStringLiteral("Corvana &Home Page")},
         QStringLiteral("The address 'http://www.corvana.com/index.asp?v="),
         QStringLiteral("http://www.corvana.com/index.asp?v=")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.menu.join(QLatin1String(" > ")).toStdString());
        const int asked = int(responder.asked().size());
        const int handed = int(opened().size());
        responder.expectMessage(Platform::Ui::vbOK, QStringLiteral("could not be opened."));
        ASSERT_TRUE(MenuClicks::choose(window->menuBar(), c.menu));
        // The message comes once the opener has ended.
        ASSERT_TRUE(waitUntil([&] { return int(responder.asked().size()) > asked; }));
        const Platform::Ui::Request& told = responder.asked().back();
        EXPECT_TRUE(told.text.startsWith(c.told)) << told.text.toStdString();
        EXPECT_EQ(told.detail, QStringLiteral("No program was found to show it: a web browser and the "
                                              "desktop's xdg-open (package xdg-utils) are needed."));
        ASSERT_EQ(int(opened().size()), handed + 1);
        EXPECT_TRUE(opened().last().startsWith(c.handed)) << opened().last().toStdString();
    }
}

} // namespace
