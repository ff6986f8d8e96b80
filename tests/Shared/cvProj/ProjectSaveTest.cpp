// Saving: the file's frame, what a save refuses, and the flags on every way out.
#include "FixtureWriter.h"
#include "Platform/ComError.h"
#include "Platform/Err.h"
#include "Platform/Registry.h"
#include "ProjectTestHelpers.h"
#include "cvProj/Attachments.h"
#include "cvProj/Components.h"
#include "cvProj/Fields.h"
#include "cvProj/HtmlForms.h"
#include "cvProj/Page.h"
#include "cvProj/Pages.h"
#include "cvProj/Project.h"
#include "cvProj/ProjectErrors.h"
#include "cvProj/Sections.h"
#include "cvProj/Tasks.h"
#include "cvProj/Users.h"
#include "cvProj/Variables.h"
#include "cvProj/WHPEvents.h"
#include "cvProj/WebSites.h"
#include "support/FileMode.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace cvProj;
using namespace ProjectTest;
using Platform::ComError;

namespace {

// Checks the bytes a save writes, the cases it refuses and the state it leaves behind. Save
// returns 0 on success and raises a ComError on failure, whereas Load returns its error number;
// saveError() turns the exception into a number and keeps its text in lastError. Tests save to
// path, then look at the raw bytes or load them into a second Project that extracts into work.
// After a failed save the earlier file must be unchanged byte for byte, and the project must no
// longer report a save in progress.
class ProjectSave : public TamselTest::EnvironmentTest {
protected:
    // Creates the working folder but no project file; path is just a name until a test writes to
    // it.
    void SetUp() override {
        work = env->root() + QStringLiteral("/work");
        QDir().mkpath(work);
        path = env->root() + QStringLiteral("/project.ctp");
    }

    // Saves and returns the error number the save raised (0 when it did not).
    qint32 saveError(Project& project, const QString& target) {
        // Catches ComError alone, so any other exception still fails the test. lastError is not
        // emptied on success and has meaning only after a number other than 0.
        try {
            project.Save(target);
        } catch (const ComError& e) {
            lastError = e.description();
            return e.number();
        }
        return 0;
    }

    QString work;
    QString path;
    QString lastError;
};

// The file opens with a four-byte length, the 22 characters of the header and two two-byte version
// numbers. The text therefore fills bytes 4 to 25 and the version bytes 26 to 29. The header stays
// readable, while strings after it do not.
TEST_F(ProjectSave, FileBeginsWithThePlainHeaderAndVersionAndEndsWithTheMarker) {
    Project project;
    project.setName(QStringLiteral("Framed"));
    ASSERT_EQ(project.Save(path), 0);
    const QByteArray bytes = TamselTest::readFile(path);
    const QByteArray header = QByteArrayLiteral("Corvana Tamsel Project");
    // Compared as hex so that a mismatch prints readable bytes.
    EXPECT_EQ(bytes.left(4 + header.size()).toHex(),
              (le32(static_cast<qint32>(header.size())) + header).toHex());
    EXPECT_EQ(bytes.mid(4 + header.size(), 4).toHex(), (le16(2) + le16(7)).toHex());
    // char may be signed, in which case the byte 255 would compare as -1 without the cast.
    EXPECT_EQ(quint8(bytes.back()), 255);
    EXPECT_EQ(bytes.indexOf("Framed"), -1) << "strings after the header are enciphered";

    Project loaded;
    loaded.setWorkingFolder(work);
    ASSERT_EQ(loaded.Load(path), 0);
    EXPECT_EQ(loaded.Name(), QStringLiteral("Framed"));
    EXPECT_NEAR(loaded.Modified(), project.Modified(), 1e-9) << "Modified is the time of the save";
    EXPECT_EQ(loaded.MediaFolder(), QStringLiteral("media"));
}

// A key setting made up of blanks must not switch the cipher off: neither the name nor the
// password may show in the file's bytes. The load then has to arrive at the same key from the same
// setting, or the password would not come back.
TEST_F(ProjectSave, AFileKeySettingOfBlanksStillCiphersTheStrings) {
    using Platform::Hive;
    using Platform::Registry;
    const QString settings = QStringLiteral("Software\\Corvana\\Tamsel\\2.0\\Settings");
    // The setting has to be in place before the save and stay unchanged until the load, since both
    // depend on it.
    ASSERT_TRUE(Registry::instance().createKey(Hive::CurrentUser, settings));
    ASSERT_TRUE(Registry::instance().setValue(Hive::CurrentUser, settings, QStringLiteral("File Key"),
                                              Platform::RegValue::fromString(QStringLiteral("   "))));
    Project project;
    project.setName(QStringLiteral("Vault"));
    project.setPassword(QStringLiteral("open sesame"));
    ASSERT_EQ(project.Save(path), 0);

    const QByteArray bytes = TamselTest::readFile(path);
    EXPECT_FALSE(bytes.contains("open sesame"));
    EXPECT_FALSE(bytes.contains("Vault"));
    Project loaded;
    ASSERT_EQ(loaded.Load(path), 0);
    EXPECT_EQ(loaded.Password(), QStringLiteral("open sesame"));
}

// Each case makes the save fail for a different reason and then checks the same things: the error
// number, both flags and the file written beforehand.
TEST_F(ProjectSave, ARefusedOrFailedSaveKeepsThePreviousFileAndClearsTheFlags) {
    Project project;
    ASSERT_EQ(project.Save(path), 0);
    const QByteArray previous = TamselTest::readFile(path);

    struct Case {
        const char* name;
        std::function<void(Project&)> prepare;
        QString target;
        qint32 expected;
    };
    // 40000 is more than a signed 16-bit number can hold (32767), and the save reports Overflow.
    // The second case has a target folder that does not exist, so its failure lies in the file and
    // not in the project.
    const Case cases[] = {
        {"40000 variables",
         [](Project& p) {
             for (int i = 0; i < 40000; ++i)
                 p.Variables()->Add();
         },
         path, Platform::ErrorNumbers::Overflow},
        {"no such folder", [](Project&) {}, env->root() + QStringLiteral("/missing/x.ctp"),
         Platform::ErrorNumbers::objectError(513)},
        {"folders nested 65 deep",
         [](Project& p) {
             // Each pass adds one folder inside the last, which gives a single chain 65 deep. The
             // save refuses that depth with DamagedProjectFile.
             auto sections = p.WebSites()->Add()->Sections();
             for (int depth = 1; depth <= 65; ++depth)
                 sections = sections->Add()->Sections();
         },
         path, ProjectErrors::DamagedProjectFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new project for each case keeps the 40000 variables of the first from failing the
        // others too.
        Project failing;
        c.prepare(failing);
        EXPECT_EQ(saveError(failing, c.target), c.expected);
        // Flags left set after an exception would make the project look as if it were still
        // saving, so they have to be cleared on the error path as well.
        EXPECT_FALSE(failing.Busy());
        EXPECT_FALSE(failing.SaveInProgress());
        EXPECT_EQ(TamselTest::readFile(path), previous);
    }
}

// After a load, page and attachment contents live as files in the working folder, and the next
// save reads them from there. If one has gone, the save must stop with ItemFileUnavailable,
// because writing an empty record would replace good contents in the project file.
TEST_F(ProjectSave, ItemsWhoseExtractedFileVanishedAreNotSavedEmpty) {
    FixtureOptions options;
    // Gives the nested page no contents, which sets up the exception tested at the end: an item
    // that was empty from the start.
    options.nestedPageBytes.clear();
    const QString fixture = env->root() + QStringLiteral("/fixture.ctp");
    writeFixture(fixture, options);

    struct Case {
        const char* name;
        QString removed;
        const char* named;
    };
    // The third column is the part of the error text that names the item, so that a user can tell
    // which file to look for. Pages are named by title, attachments by file name and owner.
    const Case cases[] = {
        {"page file", QStringLiteral("index.htm"), "page \"Page index.htm\" (W0001P0001)"},
        {"page attachment", QStringLiteral("media/logo.gif"), "attachment \"logo.gif\" of page"},
        {"project attachment", QStringLiteral("notify.xml"), "attachment \"notify.xml\" of the project"},
        {"default template", QStringLiteral("template.htm"), "page \"Page template.htm\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case deleted a file here. Starting from an empty folder, the load extracts
        // the full set again.
        QDir(work).removeRecursively();
        QDir().mkpath(work);
        Project project;
        project.setWorkingFolder(work);
        ASSERT_EQ(project.Load(fixture), 0) << Platform::Err::Description().toStdString();
        // Shows that the project can be saved as it stands, so the refusal below is due to the
        // removed file alone. It also writes the contents that must survive that refusal.
        ASSERT_EQ(project.Save(path), 0) << "all files present";
        const QByteArray previous = TamselTest::readFile(path);

        ASSERT_TRUE(QFile::remove(work + QLatin1Char('/') + c.removed));
        EXPECT_EQ(saveError(project, path), ProjectErrors::ItemFileUnavailable);
        EXPECT_TRUE(lastError.contains(QLatin1String(c.named))) << lastError.toStdString();
        EXPECT_FALSE(project.SaveInProgress());
        EXPECT_EQ(TamselTest::readFile(path), previous);
    }

    // The nested page was loaded empty (size 0): it is saved empty as before, present or not.
    Project project;
    project.setWorkingFolder(work);
    ASSERT_EQ(project.Load(fixture), 0);
    // The result is not checked, because a page without contents may have no file to remove.
    // Either way the save must succeed.
    QFile::remove(work + QStringLiteral("/Docs/about.htm"));
    EXPECT_EQ(saveError(project, path), 0) << lastError.toStdString();
}

// A publishing record that names the customer at a provider holds what unlocks the account: the
// file is then its owner's alone, whatever mode the file it replaces had. The mode bits are
// looked at: root is not stopped by them.
TEST_F(ProjectSave, AFileWithTheCustomersGuidIsTheOwnersAlone) {
    // Both runs start from a file with mode 0644. Without the GUID the new file takes over that
    // mode; with it the mode becomes 0600.
    for (const bool customer : {false, true}) {
        SCOPED_TRACE(customer ? "with a customer GUID" : "without");
        Project project;
        project.WHPEvents()->Add()->setWHPCustomerGUID(customer ? QStringLiteral("{C-1}") : QString());
        TamselTest::writeFile(path, "old");
        // Set explicitly because the mode of a newly written file depends on the umask of the
        // process running the test.
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
        ASSERT_EQ(project.Save(path), 0);
        EXPECT_EQ(TamselTest::modeOf(path), customer ? 0600 : 0644);
    }
}

// The record keeps the name without data; read back it is no thumbnail, so that a file of that
// name in the current folder never goes into the project at the next save.
TEST_F(ProjectSave, AMissingThumbnailIsStoredByNameOnlyAndReadAsNone) {
    Project project;
    project.setThumbnailFilename(env->root() + QStringLiteral("/gone/thumb.png"));
    ASSERT_EQ(project.Save(path), 0);

    // The current folder belongs to the whole process. It is put back before the first ASSERT,
    // which is why both results are kept in variables and checked afterwards.
    const QString current = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(env->root()));
    // Has the same name as the stored thumbnail. If the load kept the bare name, the save would
    // find this file through the current folder and copy it into the project.
    TamselTest::writeFile(env->root() + QStringLiteral("/thumb.png"), "SECRET-IN-THE-CURRENT-FOLDER");
    Project loaded;
    loaded.setWorkingFolder(work);
    const qint32 loadResult = loaded.Load(path);
    const QString resaved = env->root() + QStringLiteral("/resaved.ctp");
    const qint32 saveResult = loaded.Save(resaved);
    QDir::setCurrent(current);
    ASSERT_EQ(loadResult, 0);
    ASSERT_EQ(saveResult, 0);
    EXPECT_EQ(loaded.ThumbnailFilename(), QString());
    // The record without data must not leave an empty thumb.png in the working folder either.
    EXPECT_FALSE(QFile::exists(work + QStringLiteral("/thumb.png")));
    EXPECT_FALSE(TamselTest::readFile(resaved).contains("SECRET-IN-THE-CURRENT-FOLDER"));
}

TEST_F(ProjectSave, AProjectSavedWithoutMediaFolderKeepsAttachmentsBesideThePages) {
    const QString source = makeFile(env->root() + QStringLiteral("/src/page.htm"), "<p/>");
    const QString picture = makeFile(env->root() + QStringLiteral("/src/pic.gif"), "GIF");
    Project project;
    // A new project has \"media\" as its media folder, and Clear empties that name. This call is
    // what makes it a project without a media folder.
    project.Clear();
    const auto page = project.WebSites()->Add()->Pages()->Add();
    page->setFilename(source);
    const auto attachment = page->Attachments()->Add();
    attachment->setFilename(picture);
    attachment->setSave(AttachmentSaveConstants::cvSave);
    ASSERT_EQ(project.Save(path), 0);

    Project loaded;
    loaded.setWorkingFolder(work);
    ASSERT_EQ(loaded.Load(path), 0) << Platform::Err::Description().toStdString();
    // The empty name read from the file must replace the \"media\" that this new project started
    // with. Otherwise pic.gif would have landed in media/pic.gif.
    EXPECT_EQ(loaded.MediaFolder(), QString());
    EXPECT_EQ(filesBelow(work), (QStringList{"page.htm", "pic.gif"}));
}

// Counts are checked against the smallest record each item can have: a file full of the
// smallest records (empty strings and IDs) must still load.
TEST_F(ProjectSave, FilesOfSmallestRecordsLoad) {
    // The number has to be large for a wrong minimum to show. If the check assumed one byte too
    // many per record, 200 records would ask for 200 bytes more than they take up, while a handful
    // could be covered by the data behind them. As a constexpr it can be used in the lambdas
    // without a capture.
    constexpr int n = 200;
    struct Case {
        const char* name;
        std::function<void(Project&)> fill;
        std::function<int(Project&)> count;
    };
    // These reach down to the first site's first page, folder or form, where the nested lists are
    // counted. They rely on fill having created that parent.
    const auto page = [](Project& p) { return p.WebSites()->Item(1)->Pages()->Item(1); };
    const auto folder = [](Project& p) { return p.WebSites()->Item(1)->Sections()->Item(1); };
    const auto form = [page](Project& p) { return page(p)->HTMLForms()->Item(1); };
    const Case cases[] = {
        {"project attachments",
         [](Project& p) {
             for (int i = 0; i < n; ++i)
                 p.Attachments()->Add();
         },
         [](Project& p) { return p.Attachments()->Count(); }},
        {"variables",
         [](Project& p) {
             for (int i = 0; i < n; ++i)
                 p.Variables()->Add();
         },
         [](Project& p) { return p.Variables()->Count(); }},
        {"tasks",
         [](Project& p) {
             for (int i = 0; i < n; ++i)
                 p.Tasks()->Add();
         },
         [](Project& p) { return p.Tasks()->Count(); }},
        {"components",
         [](Project& p) {
             for (int i = 0; i < n; ++i)
                 p.Components()->Add();
         },
         [](Project& p) { return p.Components()->Count(); }},
        {"publishing records",
         [](Project& p) {
             for (int i = 0; i < n; ++i)
                 p.WHPEvents()->Add();
         },
         [](Project& p) { return p.WHPEvents()->Count(); }},
        {"web sites",
         [](Project& p) {
             // Add gives each site an ID of its own. Emptying it brings the record down to its
             // smallest size, and pages and folders below are treated the same way.
             for (int i = 0; i < n; ++i)
                 p.WebSites()->Add()->setID(QString());
         },
         [](Project& p) { return p.WebSites()->Count(); }},
        {"pages",
         [](Project& p) {
             const auto s = p.WebSites()->Add();
             for (int i = 0; i < n; ++i)
                 s->Pages()->Add()->setID(QString());
         },
         [](Project& p) { return p.WebSites()->Item(1)->Pages()->Count(); }},
        {"folders",
         [](Project& p) {
             const auto s = p.WebSites()->Add();
             for (int i = 0; i < n; ++i)
                 s->Sections()->Add()->setID(QString());
         },
         [](Project& p) { return p.WebSites()->Item(1)->Sections()->Count(); }},
        {"users",
         [](Project& p) {
             // Users hang on a folder, so a site and a folder are needed first. These parents keep
             // their IDs, since only the repeated records have to be as small as possible.
             const auto f = p.WebSites()->Add()->Sections()->Add();
             for (int i = 0; i < n; ++i)
                 f->Users()->Add();
         },
         [folder](Project& p) { return folder(p)->Users()->Count(); }},
        {"page attachments",
         [](Project& p) {
             const auto pg = p.WebSites()->Add()->Pages()->Add();
             for (int i = 0; i < n; ++i)
                 pg->Attachments()->Add();
         },
         [page](Project& p) { return page(p)->Attachments()->Count(); }},
        {"forms",
         [](Project& p) {
             const auto pg = p.WebSites()->Add()->Pages()->Add();
             for (int i = 0; i < n; ++i)
                 pg->HTMLForms()->Add();
         },
         [page](Project& p) { return page(p)->HTMLForms()->Count(); }},
        {"fields",
         [](Project& p) {
             // Fields lie deepest: one site, one page and one form are made, and the 200 records
             // go into that form.
             const auto f = p.WebSites()->Add()->Pages()->Add()->HTMLForms()->Add();
             for (int i = 0; i < n; ++i)
                 f->Fields()->Add();
         },
         [form](Project& p) { return form(p)->Fields()->Count(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Project project;
        c.fill(project);
        // Saving and loading use separate projects, so the count at the end comes from the file
        // and not from items still in memory.
        ASSERT_EQ(project.Save(path), 0);
        Project loaded;
        loaded.setWorkingFolder(work);
        // A minimum set too high would make the load refuse the count, and it would show here as a
        // number other than 0.
        ASSERT_EQ(loaded.Load(path), 0) << Platform::Err::Description().toStdString();
        EXPECT_EQ(c.count(loaded), n);
    }
}

} // namespace
