// Printing the current page: the print dialog answered with a PDF file, the printed pages read
// back with the PDF text tools.
#include "editor/PagePrinter.h"
#include "core/Settings.h"
#include "cvProj/Project.h"
#include "support/PageWindow.h"
#include "support/TestEnvironment.h"
#include "support/TestResponder.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <gtest/gtest.h>
#include <map>

using TamselCore::Settings;
using TamselEditor::IEPrint;
using TamselProject::ProgramObjects;
using TamselTest::PageWindow;
using TamselTest::writeFile;

namespace {

class PagePrinterTest : public TamselTest::GuiTest {
protected:
    void SetUp() override {
        // Resets the settings shared by the whole process, so nothing from an earlier test leaks
        // in. The project's name is set because the printed pages must show it.
        Settings::instance().reset();
        Settings::instance().ProjectsFolder = env->projectsDir();
        QDir().mkpath(env->projectsDir());
        ProgramObjects::instance().project = std::make_unique<cvProj::Project>();
        ProgramObjects::instance().project->setName(QStringLiteral("Garden Club"));
    }
    void TearDown() override {
        // The documents are released while the project still exists, and both go before the base
        // class tears down the rest.
        ProgramObjects::instance().releaseDocuments();
        ProgramObjects::instance().project.reset();
        GuiTest::TearDown();
    }

    // A page whose content is about one and a half printed pages long.
    QString longPage() {
        const QString page = env->path(QStringLiteral("site/page_1.htm"));
        // The block of 350 mm is taller than an A4 or Letter sheet, so "The end" falls on a second
        // page.
        writeFile(page, "<html><head><title>Roses</title></head><body>"
                        "<p>Roses in June</p><div style=\"height: 350mm\"></div><p>The end</p>"
                        "</body></html>");
        return page;
    }

    // The text of each printed page.
    static QStringList pagesOf(const QString& pdf) {
        QProcess tool;
        // Needs the pdftotext program on the search path. The final "-" sends the text to standard
        // output instead of a file.
        tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        EXPECT_TRUE(tool.waitForFinished(60000));
        EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
        // pdftotext ends each page with a form feed, so two pages split into three parts, the last
        // of them empty. That part is dropped to make the list size equal the page count.
        QStringList pages = QString::fromUtf8(tool.readAllStandardOutput()).split(QLatin1Char('\f'));
        if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
            pages.removeLast();
        return pages;
    }

    // Every file of the configuration folder (the registry lives there) with its bytes.
    std::map<QString, QByteArray> configFiles() const {
        std::map<QString, QByteArray> files;
        // Hidden files and subfolders are included, so a change anywhere below the configuration
        // folder shows up when two snapshots are compared.
        QDirIterator it(env->configDir(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            files[path] = TamselTest::readFile(path);
        }
        return files;
    }

    QString errorLog() const {
        return QString::fromLatin1(TamselTest::readFile(env->projectsDir() + QStringLiteral("/error.log")));
    }

    static QString today() { return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat); }
};

TEST_F(PagePrinterTest, EachPrintedPageCarriesCaptionPageNumberProjectAndDate) {
    PageWindow window(QStringLiteral("W0001P0001"), QStringLiteral("Roses [page_1.htm]"));
    window.load(longPage());
    // Taken after the page is loaded, so that any difference found later comes from printing
    // alone.
    const auto registry = configFiles();
    const QString pdf = env->path(QStringLiteral("printed/roses.pdf"));
    // The answer must be ready before IEPrint is called, because the dialog is answered during
    // that call.
    responder.expectPrint(pdf);

    // Read before and after printing, since midnight may pass in between; either date is accepted
    // on the pages.
    const QString dayBefore = today();
    IEPrint(nullptr);
    const QString dayAfter = today();

    ASSERT_TRUE(QFileInfo::exists(pdf)) << errorLog().toStdString();
    const QStringList pages = pagesOf(pdf);
    // Stops the test on a wrong page count, as the loop below indexes both pages.
    ASSERT_EQ(pages.size(), 2);
    for (int n = 1; n <= 2; ++n) {
        const QString& text = pages[n - 1];
        SCOPED_TRACE(text.toStdString());
        EXPECT_TRUE(text.contains(QStringLiteral("Roses [page_1.htm]")));
        EXPECT_TRUE(text.contains(QStringLiteral("Page %1 of 2").arg(n)));
        EXPECT_TRUE(text.contains(QStringLiteral("Garden Club")));
        EXPECT_TRUE(text.contains(dayBefore) || text.contains(dayAfter));
    }
    // Printing must leave the stored configuration exactly as it was.
    EXPECT_EQ(configFiles(), registry);
    EXPECT_TRUE(errorLog().isEmpty()) << errorLog().toStdString();
}

TEST_F(PagePrinterTest, NoCurrentPagePrintsNothingAndAsksNothing) {
    PageWindow window(QStringLiteral("W0001P0001"), QStringLiteral("Roses [page_1.htm]"));
    window.load(longPage());
    // The window stays open with its page loaded; only the current page's key is cleared. No print
    // answer is prepared, and the empty list of questions shows that the dialog never appeared.
    TamselProject::SetCurrentPageKey(QString());
    IEPrint(nullptr);
    EXPECT_TRUE(responder.asked().isEmpty());
    EXPECT_TRUE(errorLog().isEmpty());
}

TEST_F(PagePrinterTest, CancelledDialogPrintsNothing) {
    PageWindow window(QStringLiteral("W0001P0001"), QStringLiteral("Roses [page_1.htm]"));
    window.load(longPage());
    // An empty optional stands for a cancelled dialog. It is still counted as one question asked.
    responder.expectPrint(std::nullopt);
    IEPrint(nullptr);
    EXPECT_EQ(responder.asked().size(), 1);
    EXPECT_TRUE(QDir(env->root()).entryList({QStringLiteral("*.pdf")}, QDir::Files).isEmpty());
    EXPECT_TRUE(errorLog().isEmpty());
}

// A PDF file whose folder is a plain file cannot be written: the failure is logged with where it
// was to go, and no message interrupts the user.
TEST_F(PagePrinterTest, PrinterThatCannotStartIsLogged) {
    PageWindow window(QStringLiteral("W0001P0001"), QStringLiteral("Roses [page_1.htm]"));
    window.load(longPage());
    // The print target lies below this path, and a plain file here means that its folder can't be
    // created.
    const QString blocker = env->path(QStringLiteral("blocker"));
    writeFile(blocker, "a file, not a folder");
    responder.expectPrint(blocker + QStringLiteral("/roses.pdf"));
    IEPrint(nullptr);
    const QString log = errorLog();
    EXPECT_TRUE(log.contains(QStringLiteral("Procedure=AppMain.IEPrint\r\n"))) << log.toStdString();
    EXPECT_TRUE(log.contains(blocker + QStringLiteral("/roses.pdf"))) << log.toStdString();
    // The one question is the print dialog; an error message would have made it two.
    EXPECT_EQ(responder.asked().size(), 1);
}

} // namespace
