// Properties, counts and shared values of the project model.
#include "Platform/ComError.h"
#include "Platform/ErrorNumbers.h"
#include "Platform/MetaInvoke.h"
#include "cvProj/Attachments.h"
#include "cvProj/Components.h"
#include "cvProj/Fields.h"
#include "cvProj/HtmlForms.h"
#include "cvProj/Page.h"
#include "cvProj/Pages.h"
#include "cvProj/Project.h"
#include "cvProj/ProjectSupport.h"
#include "cvProj/Sections.h"
#include "cvProj/Variables.h"
#include "cvProj/WebSites.h"
#include "support/ErrorOf.h"

#include <QObject>
#include <gtest/gtest.h>

using namespace cvProj;
using Platform::ComError;
namespace EN = Platform::ErrorNumbers;

namespace {

using TamselTest::errorOf;

// Checks the project model in memory, without loading or saving a file: value ranges, packed and
// shared settings, clearing, totals over the site tree, access by name and the progress bar.
// Refused values surface as ComError numbers, which errorOf hands back for comparison. The mode,
// the default page name and the HTML extension are shared between Project objects, so a test can
// disturb the next one. Constructing a Project resets the last two, but the mode must be put back
// by hand. This first test drives a table of setters and getters through both ends of their
// ranges.
TEST(ProjectModel, NarrowFieldsRefuseValuesTheyCannotHold) {
    Project project;
    Page page;
    HtmlForm form;
    Field field;
    Section section;
    // Setter and getter both work in qint32, wider than the field behind them, so that one loop
    // can offer values just outside a byte or a 16-bit range. The lambdas hold references to the
    // objects above, which must outlive the loop.
    struct Case {
        const char* name;
        std::function<void(qint32)> set;
        std::function<qint32()> get;
        qint32 largest;
        qint32 smallest;
    };
    const Case cases[] = {
        {"Project.Style", [&](qint32 v) { project.setStyle(v); }, [&] { return project.Style(); }, 255, 0},
        {"Project.DateFormat", [&](qint32 v) { project.setDateFormat(v); },
         [&] { return project.DateFormat(); }, 255, 0},
        {"Project.Mode", [&](qint32 v) { project.setMode(v); }, [&] { return project.Mode(); }, 255, 0},
        {"Page.Style", [&](qint32 v) { page.setStyle(v); }, [&] { return page.Style(); }, 255, 0},
        {"HtmlForm.Action", [&](qint32 v) { form.setAction(v); }, [&] { return form.Action(); }, 32767,
         -32768},
        {"Field.DataType", [&](qint32 v) { field.setDataType(v); }, [&] { return field.DataType(); }, 32767,
         -32768},
        {"Section.Mode", [&](qint32 v) { section.setMode(v); }, [&] { return section.Mode(); }, 32767,
         -32768},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.set(c.largest);
        EXPECT_EQ(c.get(), c.largest);
        // For Project.Style, 255 is taken, 256 and -1 raise Overflow, and the getter still gives
        // 255. A setter that cut the value down to a byte would store 0 for 256 instead.
        EXPECT_EQ(errorOf([&] { c.set(c.largest + 1); }), EN::Overflow);
        EXPECT_EQ(errorOf([&] { c.set(c.smallest - 1); }), EN::Overflow);
        EXPECT_EQ(c.get(), c.largest) << "a refused value keeps the old one";
        // Has to go through without an exception, which shows that the lower end itself belongs to
        // the range.
        c.set(c.smallest);
    }
}

// The level takes the lowest three bits and is clamped, not masked: 9 becomes 7, where masking
// would give 1, and -1 becomes 0, where masking would give 7. The bits above are left alone, so
// 0x70 with level 2 reads 0x72.
TEST(ProjectModel, SkillLevelLivesInTheLowBitsOfUserFlags) {
    Project project;
    project.setUserFlags(0x70);
    project.setSkillLevel(9);
    EXPECT_EQ(project.SkillLevel(), 7);
    project.setSkillLevel(-1);
    EXPECT_EQ(project.SkillLevel(), 0);
    project.setSkillLevel(2);
    EXPECT_EQ(project.UserFlags(), 0x72);
}

// AddComponentInfo returns 0 when it records a component and -1 when it does not, either because
// the GUID is blank or because it is already listed. Of the four calls two are recorded, {A} and
// {a}.
TEST(ProjectModel, ComponentsAreRecordedOncePerGuid) {
    Project project;
    const auto add = [&](const QString& guid) {
        return project.AddComponentInfo(2, guid, QStringLiteral("Weather"), QStringLiteral("1.1"),
                                        QStringLiteral("Maker"), QStringLiteral("m@example.org"), true);
    };
    EXPECT_EQ(add(QStringLiteral("   ")), -1);
    EXPECT_EQ(add(QStringLiteral("{A}")), 0);
    EXPECT_EQ(add(QStringLiteral("{A}")), -1);
    EXPECT_EQ(add(QStringLiteral("{a}")), 0) << "GUIDs are compared exactly";
    ASSERT_EQ(project.Components()->Count(), 2);
    const auto component = project.Components()->Item(1);
    EXPECT_EQ(component->Style(), 2);
    EXPECT_TRUE(component->Notify());
    // No argument carries this value, so AddComponentInfo must fill it in itself.
    EXPECT_GT(component->Applied(), 36000.0);
}

TEST(ProjectModel, SharedValuesAreResetByEveryNewProject) {
    Project first;
    first.setDefaultPageName(QStringLiteral("index"));
    first.setHTMLFileExt(QStringLiteral("html"));
    first.setMode(ProjectModeConstants::cvServer);
    // Constructing this project is the step under test: it changes what the first project returns
    // for page name and extension, though nothing is called on the first one.
    Project second;
    EXPECT_EQ(first.DefaultPageName(), QStringLiteral("default"));
    EXPECT_EQ(first.HTMLFileExt(), QStringLiteral("htm"));
    EXPECT_EQ(second.Mode(), ProjectModeConstants::cvServer) << "the mode is not reset by a new project";
    EXPECT_EQ(errorOf([&] { second.setMode(256); }), EN::Overflow);
    // Read through the other project, to show that the refused 256 did not reach the shared value.
    EXPECT_EQ(first.Mode(), ProjectModeConstants::cvServer);
    // No later constructor undoes the mode, so it is set back here for the tests that follow.
    second.setMode(ProjectModeConstants::cvClient);
}

TEST(ProjectModel, ClearResetsTheProjectButKeepsFolderAndProgressSettings) {
    Project project;
    // A new project starts with a media folder name but a cleared one has none, so Clear does not
    // give the same state as constructing a Project.
    EXPECT_EQ(project.MediaFolder(), QStringLiteral("media"));
    project.setWorkingFolder(QStringLiteral("/w"));
    project.setDisplayProgress(true);
    project.setName(QStringLiteral("x"));
    project.setIsDirty(true);
    project.setReadHeader(ProjectReadConstants::cvThumbnail);
    // Kept to show that Clear puts a new list in place instead of emptying this one. The site
    // added here uses up W0001, so a list that went on counting would give W0002 below.
    const auto oldSites = project.WebSites();
    oldSites->Add();
    project.Clear();
    EXPECT_EQ(project.Name(), QString());
    EXPECT_EQ(project.MediaFolder(), QString());
    EXPECT_EQ(project.Locale(), QStringLiteral("0"));
    EXPECT_FALSE(project.IsDirty());
    EXPECT_EQ(project.ReadHeader(), 0);
    EXPECT_EQ(project.WorkingFolder(), QStringLiteral("/w"));
    EXPECT_TRUE(project.DisplayProgress());
    EXPECT_NE(project.WebSites(), oldSites);
    EXPECT_EQ(project.WebSites()->Add()->ID(), QStringLiteral("W0001")) << "a fresh list counts from 1 again";
    EXPECT_EQ(project.BaseURL(), QString());
}

// Builds one page directly in the site and a second one two folders down, so a total is right only
// if the count goes through nested folders as well.
TEST(ProjectModel, CountsAddUpOverTheWholeTree) {
    Project project;
    const auto site = project.WebSites()->Add();
    const auto page = site->Pages()->Add();
    page->setDocumentWeight(1000);
    page->setWordCount(5);
    page->setImageCount(2);
    for (const qint32 size : {10, 20}) {
        page->Attachments()->Add()->setSize(size);
    }
    const auto folder = site->Sections()->Add();
    const auto nested = folder->Sections()->Add();
    const auto deep = nested->Pages()->Add();
    deep->setWordCount(7);
    deep->setImageCount(3);
    deep->setDocumentWeight(1);

    // A page's size is its document weight plus its attachments: 1000 + 10 + 20 = 1030. The deep
    // page adds 1, which makes 1031 for the project.
    EXPECT_EQ(page->Size(), 1030);
    EXPECT_EQ(project.Size(), 1031);
    EXPECT_EQ(project.PageCount(), 2);
    EXPECT_EQ(project.WordCount(), 12);
    EXPECT_EQ(project.ElementCount(ElementCodes::Images), 5);
    // Codes with nothing counted under them, here 4 and 12, give 0 and raise no error.
    EXPECT_EQ(project.ElementCount(4), 0);
    EXPECT_EQ(project.ElementCount(12), 0);
    // The folder's count goes into a variable that the caller must set first: 10 + 7 = 17.
    qint32 words = 10;
    nested->WordCount(words);
    EXPECT_EQ(words, 17) << "folders add to the caller's value";

    // With the 5 words of the other page the sum no longer fits in 32 bits. It must raise Overflow
    // and not wrap to a negative count.
    deep->setWordCount(std::numeric_limits<qint32>::max());
    EXPECT_EQ(errorOf([&] { project.WordCount(); }), EN::Overflow);
    QString id = QStringLiteral("W0001");
    // Giving the ID of a site removes nothing here: the result is 0 and the site is still listed.
    EXPECT_EQ(project.RemoveByID(id), 0);
    EXPECT_EQ(project.WebSites()->Count(), 1);
}

TEST(ProjectModel, MembersAreReachableByName) {
    Project project;
    // The lower-case spelling must reach the Name property, since late-bound names are matched
    // without regard to case.
    Platform::setProperty(&project, QStringLiteral("name"), QStringLiteral("Late"));
    Platform::setProperty(&project, QStringLiteral("VersionMajor"), 3);
    EXPECT_EQ(project.Name(), QStringLiteral("Late"));
    EXPECT_EQ(Platform::getProperty(&project, QStringLiteral("VersionMajor")).toInt(), 3);
    // The arguments stand in the same order as in a direct call, and 0 again means that the
    // component was recorded.
    EXPECT_EQ(Platform::invokeByName(&project, QStringLiteral("AddComponentInfo"),
                                     {1, QStringLiteral("{G}"), QStringLiteral("n"), QStringLiteral("v"),
                                      QStringLiteral("a"), QStringLiteral("e"), false})
                  .toInt(),
              0);
    EXPECT_EQ(Platform::invokeByName(&project, QStringLiteral("PageCount")).toInt(), 0);
    EXPECT_TRUE(Platform::hasMember(&project, QStringLiteral("Load")));
}

// A stand-in for a progress bar: the two properties the project sets.
class FakeProgressBar : public QObject {
    Q_OBJECT
    Q_PROPERTY(int Value MEMBER value)
    Q_PROPERTY(bool Visible MEMBER visible)

public:
    int value = -1;
    bool visible = false;
};

TEST(ProjectModel, ProgressBarIsShownAndResetWithDisplayProgress) {
    Project project;
    FakeProgressBar bar;
    // Any value other than 0 will do; it makes the reset visible when the display is switched on.
    bar.value = 50;
    project.setProgressBar(&bar);
    project.setDisplayProgress(true);
    EXPECT_TRUE(bar.visible);
    EXPECT_EQ(bar.value, 0);
    project.setDisplayProgress(false);
    EXPECT_FALSE(bar.visible);
}

} // namespace

#include "ProjectModelTest.moc"
