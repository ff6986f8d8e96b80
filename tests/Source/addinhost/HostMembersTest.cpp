// The host's members as an add-in calls them by name while its wizard runs: each call of the
// script and the result the add-in gets back.
#include "AddInHostFixture.h"
#include "FunctionLibrary/VersionFunctions.h"
#include "Platform/Html/HtmlEditor.h"
#include "Platform/Ui/ModalDialogs.h"
#include "addinhost/AddIn.h"
#include "cvProj/Project.h"
#include "cvProj/Section.h"
#include "cvProj/Sections.h"
#include "cvProj/WebSite.h"
#include "cvProj/WebSites.h"
#include "editor/frmDocument.h"
#include "mainwindow/frmMDIMain.h"

#include <QDir>
#include <gtest/gtest.h>

using TamselAddInHost::AddIn;

namespace {

class HostMembersTest : public AddInTesting::AddInHostTest {
protected:
    // Runs the current test add-in with the script; gives its results.
    QStringList run(const QStringList& lines) {
        script(lines);
        AddIn addIn;
        EXPECT_EQ(addIn.Init(QStringLiteral("TamselTestAddIn.Current"), &project()), 0);
        return results();
    }

    static QString number(qint32 code) { return QString::number(code); }
};

TEST(AddInVersionTest, VersionsArePackedDigitForDigit) {
    const struct {
        qint32 major, minor, revision;
        qint32 packed;
    } cases[] = {
        {2, 0, 3024, 0x02003024},
        {2, 0, 3018, 0x02003018},
        {1, 123, 45678, 0x01235678}, // only the last 2, 2 and 4 digits count
        {0, 0, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AddIn::PackVersion(c.major, c.minor, c.revision), c.packed)
            << c.major << "." << c.minor << "." << c.revision;
}

TEST_F(HostMembersTest, MembersGiveTheirResultsToTheAddIn) {
    addPage(QStringLiteral("W0001"), QStringLiteral("Home"), QStringLiteral("index.htm"),
            "<html><body><p>Home</p></body></html>");
    // A page not opened since the project was loaded: its stored HTML is empty.
    addPage(QStringLiteral("W0001"), QStringLiteral("Prices"), QStringLiteral("prices.htm"),
            "<!DOCTYPE html><html><head><title>Prices</title></head><body><p>Rye 3.20</p></body></html>");
    addFolder(QStringLiteral("W0001"), QStringLiteral("Images"));
    showProject();
    clickNode(QStringLiteral("W0001P0001"));
    ASSERT_NE(document(QStringLiteral("W0001P0001")), nullptr);
    document(QStringLiteral("W0001P0001"))->docDHTMLEditor->waitWhileBusy();
    TamselTest::writeFile(env->path(QStringLiteral("plain")), "a file, not a folder");
    const QStringList version = FunctionLibrary::GetAppVersionText().split(QLatin1Char('.'));

    const struct {
        QString call;
        QString result;
    } cases[] = {
        {"call|Version",
         "Version=" + number(AddIn::PackVersion(version[0].toInt(), version[1].toInt(), version[2].toInt()))},
        {"call|GetParentFolderID|W0001F0002P0003", "GetParentFolderID=W0001F0002"},
        {"call|GetParentFolderID|W0001", "GetParentFolderID="},
        {"call|DefaultPageName", "DefaultPageName=index.htm"},
        {"call|MakeAddress|77", "MakeAddress=77"},
        {"call|SetHTML|<b>x</b>|4|0", "SetHTML=-1"},
        // The add-in hears nothing of what became of a script: none inserted without a page, one
        // inserted into the open page, and one into a page that is not open, which fails.
        {"call|SetScript|false|a.js||text/javascript|false|s1|2|0", "SetScript=0"},
        {"call|SetScript|true|a.js||text/javascript|true|s1|1|0", "SetScript=0"},
        {"call|PageID|W0001P0002", "PageID=null"},
        {"call|SetScript|false|b.js||text/javascript|false|s2|3|0", "SetScript=0"},
        {"call|GetPageHTML|W0001P0002", "GetPageHTML=<!DOCTYPE html><html><head><title>Prices</title></head>"
                                        "<body><p>Rye 3.20</p></body></html>"},
        {"call|GetPageHTML|W0001P0009", "GetPageHTML="},
        {"call|LoadProject|" + env->path(QStringLiteral("missing.ctp")),
         "LoadProject=" + number(AddIn::NoSuchFile)},
        {"call|SaveCurrentProject|", "SaveCurrentProject=" + number(AddIn::NoSuchFile)},
        {"call|CreateProjectFolder|images|", "CreateProjectFolder=W0001F0001,null"},
        {"call|CreateProjectFolder||", "CreateProjectFolder=,null"},
        {"call|CreateProjectFolder|..|", "CreateProjectFolder=,null"},
        {"call|CreateProjectFolder|../outside|", "CreateProjectFolder=,null"},
        {"call|CreateProjectFolder|a/b|", "CreateProjectFolder=,null"},
        {"call|CreateProjectFolder|/tmp/abs|", "CreateProjectFolder=,null"},
        {"call|CreateProjectFolder|x\\..\\..\\y|", "CreateProjectFolder=,null"},
    };
    QStringList lines;
    QStringList expected;
    for (const auto& c : cases) {
        lines << c.call;
        expected << c.result;
    }
    const QStringList entries = QDir(preview()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    EXPECT_EQ(run(lines), expected);
    EXPECT_EQ(later.calls.mid(0, 2),
              (QStringList{QStringLiteral("InsertScript W0001P0001 1 a.js  text/javascript 1 s1"),
                           QStringLiteral("InsertScript W0001P0002 0 b.js  text/javascript 0 s2")}));
    const QString home = document(QStringLiteral("W0001P0001"))->docDHTMLEditor->DocumentHTML();
    EXPECT_TRUE(home.contains(QStringLiteral("id=\"s1\""))) << home.toStdString();
    // The failed insertion is in the error log.
    EXPECT_TRUE(errorLog().contains(QStringLiteral("AppMain.InsertScript"))) << errorLog().toStdString();
    // Nothing was made on disk, nor anything below the project's working folder but what was there.
    EXPECT_EQ(QDir(preview()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), entries);
    EXPECT_FALSE(QFileInfo::exists(env->path(QStringLiteral("outside"))));
    EXPECT_EQ(project().WebSites()->Item(1)->Sections()->Count(), 1);
    EXPECT_EQ(project().Name(), QStringLiteral("Bakery"));

    // A save into a folder that is a plain file fails and says so; a project not created cannot
    // be saved at all.
    EXPECT_NE(run({"call|SaveCurrentProject|" + env->path(QStringLiteral("plain/Bakery.ctp"))}),
              QStringList{QStringLiteral("SaveCurrentProject=0")});
    EXPECT_TRUE(errorLog().contains(QStringLiteral("AppMain.SaveProject"))) << errorLog().toStdString();
    project().setIsCreated(false);
    EXPECT_EQ(run({QStringLiteral("call|SaveCurrentProject|")}),
              QStringList{"SaveCurrentProject=" + number(AddIn::ProjectNotCreated)});
}

TEST_F(HostMembersTest, LoadingAProjectAsksAboutUnsavedChangesFirst) {
    const QString other = env->path(QStringLiteral("Other.ctp"));
    {
        cvProj::Project saved;
        saved.setWorkingFolder(env->path(QStringLiteral("other")));
        QDir().mkpath(saved.WorkingFolder());
        saved.WebSites()->Add()->setName(QStringLiteral("Web Site"));
        saved.setName(QStringLiteral("Other"));
        ASSERT_EQ(saved.Save(other), 0);
    }
    project().setIsDirty(true);
    TamselTest::TestResponder::instance().expectMessage(Platform::Ui::vbCancel, QStringLiteral("Bakery"));
    const QStringList kept = run({"call|LoadProject|" + other});
    ASSERT_EQ(kept.size(), 1);
    EXPECT_NE(kept.first(), QStringLiteral("LoadProject=0"));
    EXPECT_EQ(project().Name(), QStringLiteral("Bakery"));
    EXPECT_TRUE(project().IsDirty());

    TamselTest::TestResponder::instance().expectMessage(Platform::Ui::vbNo, QStringLiteral("Bakery"));
    EXPECT_EQ(run({"call|LoadProject|" + other, QStringLiteral("call|IsProjectSaved")}),
              (QStringList{"LoadProject=0", "IsProjectSaved=1"}));
    EXPECT_EQ(project().Name(), QStringLiteral("Other"));
    EXPECT_TRUE(window->windowTitle().endsWith(QStringLiteral(" - Other")))
        << window->windowTitle().toStdString();
}

} // namespace
