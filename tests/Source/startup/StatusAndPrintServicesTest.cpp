// The running program's status bar and printing, through the services the main window and the
// project life cycle call: the download estimate of a page in a real editing control, the
// progress bar while a project opens from the project dialog, and File > Print.
#include "ServicesWindowTest.h"
#include "core/Settings.h"
#include "core/ToolIds.h"
#include "cvProj/Project.h"
#include "cvWHP/WHP.h"
#include "mainwindow/StatusPanel.h"
#include "mainwindow/frmMDIMain.h"
#include "project/ProgramObjects.h"
#include "project/ProjectHost.h"
#include "project/ProjectLifeCycle.h"
#include "project/WorkingFolders.h"
#include "startup/AppServices.h"
#include "support/PageWindow.h"
#include "support/TestEnvironment.h"
#include "support/TestResponder.h"
#include "support/ToolPrinting.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProgressBar>
#include <QTest>
#include <gtest/gtest.h>

namespace Tool = TamselCore::Tool;

using TamselCore::Settings;
using TamselMainWindow::frmMDIMain;
using TamselMainWindow::StatusPanel;
using TamselProject::ProgramObjects;
using TamselProject::TheProject;
using TamselStartup::AppServices;
using TamselTest::PageWindow;
using TamselTest::writeFile;

namespace {

class StatusAndPrintServicesTest : public StartupTesting::ServicesWindowTest {
protected:
    void TearDown() override {
        page.reset();
        ServicesWindowTest::TearDown();
    }

    // A page of exactly 50,000 characters and bytes: its HTML and one image.
    void openPageOf50000() {
        const QString file = env->path(QStringLiteral("site/page_1.htm"));
        writeFile(file, "<html><body><p>Roses</p><img src=\"media/roses.gif\"></body></html>");
        page =
            std::make_unique<PageWindow>(QStringLiteral("W0001P0001"), QStringLiteral("Roses [page_1.htm]"));
        page->load(file);
        const qsizetype html = page->editor->DocumentHTML().size();
        writeFile(env->path(QStringLiteral("site/media/roses.gif")), QByteArray(50000 - html, 'x'));
    }

    StatusPanel& estimatePanel() const { return *static_cast<StatusPanel*>(window->Panel(3)); }
    bool estimatePicture(int image) const {
        return estimatePanel().picture().toImage() ==
               window->imlVarious16.Item(image).pixmap(16, 16).toImage();
    }

    std::unique_ptr<PageWindow> page;
};

// The download-speed menu recomputes the estimate of the current page.
TEST_F(StatusAndPrintServicesTest, EstimateOfTheCurrentPageAtTheChosenSpeed) {
    openPageOf50000();
    const struct {
        qint32 speed;
        qint32 limit;
        const char* text;
        int image;
    } cases[] = {
        {4, 60, "7 seconds over 56K Modem (50KB)", 58},
        {1, 26, "26 seconds over 14.4K Modem (50KB)", 57}, // the limit reached
        {1, 27, "26 seconds over 14.4K Modem (50KB)", 58},
        {10, 1, "<1 second over T1 (50KB)", 58},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Settings::instance().DownloadTime = c.limit;
        window->Dispatch(Tool::DownloadSpeedRange.at(c.speed));
        EXPECT_EQ(estimatePanel().text(), QString::fromLatin1(c.text));
        EXPECT_TRUE(estimatePicture(c.image));
    }
}

// Without a page shown, or at a speed without a rate, the panel keeps what it shows.
TEST_F(StatusAndPrintServicesTest, EstimateStaysWithoutPageOrSpeed) {
    Settings::instance().ConnectionSpeed = 4;
    services.pages().UpdateDownloadTime();
    EXPECT_EQ(estimatePanel().text(), QString());
    openPageOf50000();
    services.pages().UpdateDownloadTime();
    const QString shown = QStringLiteral("7 seconds over 56K Modem (50KB)");
    ASSERT_EQ(estimatePanel().text(), shown);
    for (qint32 speed : {0, 13}) {
        Settings::instance().ConnectionSpeed = speed;
        services.pages().UpdateDownloadTime();
        EXPECT_EQ(estimatePanel().text(), shown) << speed;
    }
    Settings::instance().ConnectionSpeed = 1;
    TamselProject::SetCurrentPageKey(QString());
    services.pages().UpdateDownloadTime();
    EXPECT_EQ(estimatePanel().text(), shown);
    EXPECT_FALSE(QFileInfo::exists(env->projectsDir() + QStringLiteral("/error.log")));
}

// The project dialog hides the estimate while it opens a project and shows it again afterwards;
// the progress bar beside it shows the load meanwhile.
TEST_F(StatusAndPrintServicesTest, ProjectOpenedFromTheDialogShowsItsProgress) {
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), TamselTest::PatienceMs));
    const QString file = env->projectsDir() + QStringLiteral("/bakery.ctp");
    TamselProject::InitNewProject(&TheProject());
    TheProject().setName(QStringLiteral("Bakery"));
    TheProject().setIsCreated(true);
    Settings::instance().ProjectFilename = file;
    ASSERT_TRUE(TamselProject::SaveProject(true, true));
    TamselProject::InitNewProject(&TheProject());

    auto* bar = window->findChild<QProgressBar*>(QStringLiteral("pbrMain"));
    QStringList seen;
    // Each step of the load (the bar goes back to 0 once it is hidden again).
    QObject::connect(bar, &QProgressBar::valueChanged, window.get(), [&](int value) {
        if (value > 0)
            seen << QStringLiteral("bar %1, estimate %2")
                        .arg(bar->isVisible())
                        .arg(window->Panel(3)->isVisible());
    });
    services.statusBar().ShowProgressPanel(false);
    TamselProject::OpenProject(file, true);
    services.statusBar().ShowProgressPanel(true);

    EXPECT_EQ(TheProject().Name(), QStringLiteral("Bakery"));
    ASSERT_FALSE(seen.isEmpty());
    for (const QString& state : seen)
        EXPECT_EQ(state, QStringLiteral("bar 1, estimate 0"));
    EXPECT_TRUE(window->Panel(3)->isVisible());
}

TEST_F(StatusAndPrintServicesTest, FilePrintPrintsTheCurrentPage) {
    TheProject().setName(QStringLiteral("Bakery"));
    openPageOf50000();
    const QString pdf = env->path(QStringLiteral("printed/roses.pdf"));
    responder.expectPrint(pdf);
    window->Dispatch(Tool::Print);
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(tool.waitForFinished(60000));
    const QString text = QString::fromUtf8(tool.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QStringLiteral("Roses [page_1.htm]"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Page 1 of 1"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Bakery"))) << text.toStdString();
}

} // namespace
