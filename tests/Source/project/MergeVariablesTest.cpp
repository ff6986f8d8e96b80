// Merge variables: the built-in ones, the escaped value, the rule that updates the merge elements
// of a page's document (real engine, offscreen), and the edits of page files that no window shows.
#include "ProjectFixture.h"

#include "Platform/ComError.h"
#include "Platform/Html/Document.h"
#include "Platform/Html/ElementCollection.h"
#include "Platform/Html/PageLoader.h"
#include "core/Settings.h"
#include "cvProj/Page.h"
#include "cvProj/Pages.h"
#include "cvProj/Project.h"
#include "cvProj/Variable.h"
#include "cvProj/Variables.h"
#include "cvProj/WebSite.h"
#include "cvProj/WebSites.h"
#include "cvWHP/WHP.h"
#include "project/DocumentWindow.h"
#include "project/MergePageFile.h"
#include "project/MergeVariables.h"
#include "project/ProgramObjects.h"
#include "support/TestEnvironment.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using Platform::Html::DocumentPtr;
using TamselCore::Settings;
using TamselProject::EscapeMergeValue;
using TamselProject::ProgramObjects;
using TamselProject::RemoveVariablesOfCategory;
using TamselProject::UpdateMergeVariablesInClosedPages;
using TamselProject::UpdateMergeVariablesOnThisPage;
using TamselProject::UpdateProjectMergeVariables;

using TamselTest::readFile;
using TamselTest::writeFile;

namespace {

void addVariable(cvProj::Project& project, const QString& category, const QString& name,
                 const QString& value) {
    const auto variable = project.Variables()->Add();
    variable->setCategory(category);
    variable->setName(name);
    variable->setValue(value);
}

QStringList variablesOf(cvProj::Project& project) {
    QStringList list;
    for (const auto& variable : *project.Variables())
        list << variable->Category() + QLatin1Char(':') + variable->Name();
    return list;
}

QString valueOf(cvProj::Project& project, const QString& name) {
    for (const auto& variable : *project.Variables())
        if (variable->Name() == name)
            return variable->Value();
    return QStringLiteral("<none>");
}

// An open editor window as the upkeep sees it: only its page key.
class OpenWindow : public TamselProject::DocumentWindow {
public:
    explicit OpenWindow(QString key) : m_key(std::move(key)) {}
    QString Tag() const override { return m_key; }
    void Hide() override {}
    void NewDocument() override {}
    bool Busy() const override { return false; }
    void Unload() override {}

private:
    QString m_key;
};

class MergeVariablesTest : public ProjectFixture::ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        site = project().WebSites()->Add();
        site->setName(QStringLiteral("Web Site"));
        folder = env->path(QStringLiteral("pages"));
    }
    void TearDown() override {
        TamselProject::setMergePageFileAccess({});
        ProjectTest::TearDown();
    }

    // A page of the web site whose file holds the bytes.
    std::shared_ptr<cvProj::Page> page(const QString& name, const QByteArray& bytes) {
        const auto made = ProjectFixture::addPage(project(), site->ID(), name, folder);
        writeFile(made->Filename(), bytes);
        return made;
    }

    std::shared_ptr<cvProj::WebSite> site;
    QString folder;
};

// ---- Values ----

TEST_F(MergeVariablesTest, EscapedValueKeepsTextAndLineBreaks) {
    const struct {
        const char* value;
        const char* escaped;
    } cases[] = {
        {"a<b & c\r\nd", "a&lt;b &amp; c<br>d"},
        {"&amp;", "&amp;amp;"},
        {"x > y", "x &gt; y"},
        {"one\rtwo", "one<br>two"},
        {"one\ntwo", "one\ntwo"},
        {"a\r\r\nb", "a<br><br>b"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EscapeMergeValue(QString::fromUtf8(c.value)), QString::fromUtf8(c.escaped)) << c.value;
}

TEST_F(MergeVariablesTest, InsertedElementEscapesNameAndValue) {
    EXPECT_EQ(TamselProject::MergeElementHTML(QStringLiteral("Phone"), QStringLiteral("555 <b>")),
              QStringLiteral("<A type=cvMerge name=\"Phone\">555 &lt;b&gt;</A>"));
    EXPECT_EQ(TamselProject::MergeElementHTML(QStringLiteral("A \"&\" <B>"), QStringLiteral("x")),
              QStringLiteral("<A type=cvMerge name=\"A &quot;&amp;&quot; &lt;B>\">x</A>"));
}

TEST_F(MergeVariablesTest, BuiltInVariablesAreRebuiltAfterTheCustomOnes) {
    addVariable(project(), QStringLiteral("S"), QStringLiteral("Stale"), QStringLiteral("old"));
    addVariable(project(), QStringLiteral("C"), QStringLiteral("Phone"), QStringLiteral("555"));
    addVariable(project(), QStringLiteral("c"), QStringLiteral("Lower"), QStringLiteral("kept"));
    project().setName(QStringLiteral("Bakery"));
    project().setCompanyName(QStringLiteral("Acme"));
    project().setVersionMajor(2);
    project().setVersionMinor(1);
    project().setVersionRevision(7);
    Settings::instance().ProjectFilename = env->path(QStringLiteral("projects/Bakery.tsp"));
    ProgramObjects::instance().whp->setName(QStringLiteral("Host Co"));
    ProgramObjects::instance().whp->setPublishingWebURL(QStringLiteral("http://host.example/"));

    UpdateProjectMergeVariables(project());
    UpdateProjectMergeVariables(project());

    const QStringList builtIns{"Project Name",
                               "Project Description",
                               "Author Name",
                               "Author E-mail",
                               "Author Location",
                               "Project Version Number",
                               "Project Filename",
                               "Project Pages",
                               "Project Size",
                               "Project Created",
                               "Project Created By",
                               "Project Modified",
                               "Project Modified By",
                               "Company Name",
                               "Company Tag Line",
                               "Company Street",
                               "Company City",
                               "Company Province/State",
                               "Company Country",
                               "Company ZIP/Postal Code",
                               "Company Phone",
                               "Company Fax",
                               "Company Web Site",
                               "Company E-mail",
                               "WHP Name",
                               "WHP Web Address"};
    QStringList expected{QStringLiteral("C:Phone"), QStringLiteral("c:Lower")};
    for (const QString& name : builtIns)
        expected << QStringLiteral("S:") + name;
    EXPECT_EQ(variablesOf(project()), expected);
    EXPECT_EQ(valueOf(project(), QStringLiteral("Project Name")), QStringLiteral("Bakery"));
    EXPECT_EQ(valueOf(project(), QStringLiteral("Company Name")), QStringLiteral("Acme"));
    EXPECT_EQ(valueOf(project(), QStringLiteral("Project Version Number")), QStringLiteral("2.1.7"));
    EXPECT_EQ(valueOf(project(), QStringLiteral("Project Filename")), QStringLiteral("Bakery.tsp"));

    // Another project gets its own properties, but the program's provider profile.
    cvProj::Project other;
    other.setName(QStringLiteral("Other"));
    UpdateProjectMergeVariables(other);
    EXPECT_EQ(valueOf(other, QStringLiteral("Project Name")), QStringLiteral("Other"));
    EXPECT_EQ(valueOf(other, QStringLiteral("WHP Name")), QStringLiteral("Host Co"));
    EXPECT_EQ(valueOf(other, QStringLiteral("WHP Web Address")), QStringLiteral("http://host.example/"));
}

TEST_F(MergeVariablesTest, RemovingACategoryMatchesItsCaseExactly) {
    addVariable(project(), QStringLiteral("C"), QStringLiteral("One"), QString());
    addVariable(project(), QStringLiteral("c"), QStringLiteral("Two"), QString());
    addVariable(project(), QStringLiteral("C"), QStringLiteral("Three"), QString());
    addVariable(project(), QStringLiteral("S"), QStringLiteral("Four"), QString());
    RemoveVariablesOfCategory(QStringLiteral("C"), project());
    EXPECT_EQ(variablesOf(project()), (QStringList{QStringLiteral("c:Two"), QStringLiteral("S:Four")}));
}

// ---- A page's document ----

class MergeDocumentTest : public MergeVariablesTest {
protected:
    // Loads a body of paragraphs, updates it and gives each paragraph's HTML.
    QStringList updated(const QString& paragraphs) {
        const QString path = folder + QStringLiteral("/doc.htm");
        QDir().mkpath(folder);
        writeFile(path,
                  (QStringLiteral("<html><body>") + paragraphs + QStringLiteral("</body></html>")).toUtf8());
        const DocumentPtr document = Platform::Html::PageLoader::load(QUrl::fromLocalFile(path));
        UpdateMergeVariablesOnThisPage(document, project());
        QStringList html;
        for (const QVariant& value :
             document->all().tags(QStringLiteral("P")).propertyOfEach(QStringLiteral("innerHTML")))
            html << value.toString();
        return html;
    }
};

TEST_F(MergeDocumentTest, ElementsGetTheValueOfTheirVariable) {
    project().setName(QStringLiteral("Acme Site"));
    UpdateProjectMergeVariables(project());
    addVariable(project(), QStringLiteral("C"), QStringLiteral("Brand"), QStringLiteral("Acme"));
    addVariable(project(), QStringLiteral("C"), QStringLiteral("Pair"), QStringLiteral("first"));
    addVariable(project(), QStringLiteral("C"), QStringLiteral("pair"), QStringLiteral("second"));
    addVariable(project(), QStringLiteral("C"), QStringLiteral("Phone"), QStringLiteral("555 <b>"));
    const struct {
        const char* html;
        const char* expected;
    } cases[] = {
        {R"(<A TYPE=CVMERGE name="project name">old</A>)",
         R"(<a type="CVMERGE" name="project name">Acme Site</a>)"},
        {R"(<a type=cvMerge name="Nobody">kept</a>)", R"(<a type="cvMerge" name="Nobody">kept</a>)"},
        {R"(<a type=cvMerge name=Brand><b>Acme</b></a>)",
         R"(<a type="cvMerge" name="Brand"><b>Acme</b></a>)"},
        {R"(<a name="Brand" href="x.htm">plain</a>)", R"(<a name="Brand" href="x.htm">plain</a>)"},
        {R"(<a type=cvMerge name=PAIR>first</a>)", R"(<a type="cvMerge" name="PAIR">second</a>)"},
        {R"(<a type=cvMerge name=Phone>555 <b></b></a>)",
         R"(<a type="cvMerge" name="Phone">555 &lt;b&gt;</a>)"},
    };
    QString paragraphs;
    QStringList expected;
    for (const auto& c : cases) {
        paragraphs += QStringLiteral("<p>") + QString::fromUtf8(c.html) + QStringLiteral("</p>");
        expected << QString::fromUtf8(c.expected);
    }
    EXPECT_EQ(updated(paragraphs), expected);
}

TEST_F(MergeDocumentTest, QuickStartProjectDissolvesCustomElements) {
    project().setName(QStringLiteral("Acme Site"));
    project().setIsCreatedByStartwell(true);
    UpdateProjectMergeVariables(project());
    addVariable(project(), QStringLiteral("C"), QStringLiteral("Town"), QStringLiteral("Rome & Co"));
    addVariable(project(), QStringLiteral("C"), QStringLiteral("Same"), QStringLiteral("kept"));
    const QStringList html = updated(QStringLiteral("<p>x <a type=cvMerge name=Town>old</a> y</p>"
                                                    "<p><a type=cvMerge name=Same><i>kept</i></a></p>"
                                                    "<p><a type=cvMerge name=\"Project Name\">old</a></p>"));
    EXPECT_EQ(html, (QStringList{QStringLiteral("x Rome &amp; Co y"), QStringLiteral("<i>kept</i>"),
                                 QStringLiteral("<a type=\"cvMerge\" name=\"Project Name\">Acme Site</a>")}));
}

// ---- Page files ----

// A page as the editor of an older version wrote it: document type line, CR LF, Windows-1252,
// a comment and a script that hold merge-like text, attributes in other orders and quotes.
const QByteArray kStoredPage =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\r\n"
    "<html><head><title>Caf\xe9</title>\r\n"
    "<script>var s = '<a type=cvMerge name=\"Company Name\">script</a>';</script>\r\n"
    "</head>\r\n<body>\r\n"
    "<!-- <A type=cvMerge name=\"Company Name\">comment</A> -->\r\n"
    "<p>Caf\xe9 <a name='Company Name' TYPE='CVMERGE' >Old Co</a> and\r\n"
    "<A type=cvMerge name=\"author name\" class=x><b>Old</b> Author</A></p>\r\n"
    "</body></html>\r\n";

TEST_F(MergeVariablesTest, PageFileChangesOnlyInsideItsMergeElements) {
    const auto stored = page(QStringLiteral("Stored"), kStoredPage);
    project().setCompanyName(QStringLiteral("M\u00fcller & S\u00f6hne"));
    project().setAuthorName(QStringLiteral("Ann <A>"));
    UpdateProjectMergeVariables(project());

    UpdateMergeVariablesInClosedPages(project(), true);

    QByteArray expected = kStoredPage;
    expected.replace(">Old Co<", ">M\xfcller &amp; S\xf6hne<");
    expected.replace("><b>Old</b> Author<", ">Ann &lt;A&gt;<");
    EXPECT_EQ(readFile(stored->Filename()), expected);
    EXPECT_EQ(errorLog(), QString());
}

TEST_F(MergeVariablesTest, PageFileKeepsItsCharacterSet) {
    const struct {
        const char* name;
        QByteArray bytes;
        QByteArray expected;
    } cases[] = {
        {"Utf8",
         "<html><head><meta charset=\"utf-8\"></head><body><a type=cvMerge name=\"Company Name\">x</a>"
         "</body></html>",
         "<html><head><meta charset=\"utf-8\"></head><body><a type=cvMerge name=\"Company Name\">"
         "\xe2\x9c\x93 caf\xc3\xa9 \xd0\x96</a></body></html>"},
        {"Ansi", "<html><body><a type=cvMerge name=\"Company Name\">x</a></body></html>",
         "<html><body><a type=cvMerge name=\"Company Name\">&#10003; caf\xe9 &#1046;</a></body></html>"},
        {"Cyrillic",
         "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\"></head>"
         "<body>\xcf\xf0\xe8\xe2\xe5\xf2 <a type=cvMerge name=\"Company Name\">x</a></body></html>",
         "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\"></head>"
         "<body>\xcf\xf0\xe8\xe2\xe5\xf2 <a type=cvMerge name=\"Company Name\">&#10003; caf&#233; \xc6</a>"
         "</body></html>"},
    };
    std::vector<std::shared_ptr<cvProj::Page>> pages;
    for (const auto& c : cases)
        pages.push_back(page(QString::fromLatin1(c.name), c.bytes));
    project().setCompanyName(QStringLiteral("\u2713 caf\u00e9 \u0416"));
    UpdateProjectMergeVariables(project());

    UpdateMergeVariablesInClosedPages(project(), true);

    for (size_t i = 0; i < pages.size(); ++i)
        EXPECT_EQ(readFile(pages[i]->Filename()), cases[i].expected) << cases[i].name;
    EXPECT_EQ(errorLog(), QString());
}

TEST_F(MergeVariablesTest, CurrentPageFilesAreNeitherWrittenNorLoadedNeedlessly) {
    project().setCompanyName(QStringLiteral("Acme"));
    UpdateProjectMergeVariables(project());
    const QByteArray current =
        "<html><body><a type=cvMerge name=\"Company Name\"><b>Acme</b></a></body></html>";
    const auto shows = page(QStringLiteral("Current"), current);
    const auto plain = page(QStringLiteral("Plain"), "<html><body><a href=\"x.htm\">x</a></body></html>");
    const QDateTime old = QDateTime::currentDateTime().addDays(-3);
    for (const auto& p : {shows, plain}) {
        QFile file(p->Filename());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
    }
    QStringList loaded;
    TamselProject::setMergePageFileAccess({[&](const QString& path) {
                                               loaded << QFileInfo(path).fileName();
                                               return Platform::Html::PageLoader::load(
                                                   QUrl::fromLocalFile(path));
                                           },
                                           {}});

    UpdateMergeVariablesInClosedPages(project(), true);

    EXPECT_EQ(loaded, QStringList{QStringLiteral("Current.htm")});
    EXPECT_EQ(readFile(shows->Filename()), current);
    EXPECT_EQ(QFileInfo(shows->Filename()).lastModified(), old);
    EXPECT_EQ(QFileInfo(plain->Filename()).lastModified(), old);
}

TEST_F(MergeVariablesTest, OpenPagesAreLeftToTheirWindowsOnlyWhenAsked) {
    project().setCompanyName(QStringLiteral("New Co"));
    UpdateProjectMergeVariables(project());
    const QByteArray stale = "<html><body><a type=cvMerge name=\"Company Name\">Old</a></body></html>";
    const auto open = page(QStringLiteral("Open"), stale);
    OpenWindow window(open->ID());
    ProgramObjects::instance().Documents().Add(&window, open->ID());

    UpdateMergeVariablesInClosedPages(project(), true);
    const QByteArray skipped = readFile(open->Filename());
    UpdateMergeVariablesInClosedPages(project(), false);
    const QByteArray updated = readFile(open->Filename());
    ProgramObjects::instance().Documents().Remove(&window);

    EXPECT_EQ(skipped, stale);
    EXPECT_TRUE(updated.contains(">New Co</a>")) << updated.constData();
}

TEST_F(MergeVariablesTest, PageThatFailsIsLoggedAndTheNextOneIsStillUpdated) {
    project().setCompanyName(QStringLiteral("New Co"));
    UpdateProjectMergeVariables(project());
    const QByteArray stale = "<html><body><a type=cvMerge name=\"Company Name\">Old</a></body></html>";
    const auto raise = [](const QString& what) {
        throw Platform::ComError(75, QStringLiteral("Test"), QStringLiteral("Path/File access error"),
                                 QStringLiteral("forced %1 failure").arg(what));
    };
    const struct {
        const char* what;
        TamselProject::MergePageFileAccess access;
    } cases[] = {
        {"load",
         {[&](const QString& path) -> DocumentPtr {
              if (path.endsWith(QLatin1String("First.htm")))
                  raise(QStringLiteral("load"));
              return Platform::Html::PageLoader::load(QUrl::fromLocalFile(path));
          },
          {}}},
        {"write",
         {{},
          [&](const QString& path, const QByteArray& bytes) {
              if (path.endsWith(QLatin1String("First.htm")))
                  raise(QStringLiteral("write"));
              QFile file(path);
              ASSERT_TRUE(file.open(QIODevice::WriteOnly));
              file.write(bytes);
          }}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto first = page(QStringLiteral("First"), stale);
        const auto second = page(QStringLiteral("Second"), stale);
        TamselProject::setMergePageFileAccess(c.access);

        UpdateMergeVariablesInClosedPages(project(), false);

        EXPECT_EQ(readFile(first->Filename()), stale);
        EXPECT_TRUE(readFile(second->Filename()).contains(">New Co</a>"));
        EXPECT_TRUE(errorLog().contains(QStringLiteral("AppMain.UpdateMergeVariablesInClosedPages")));
        EXPECT_TRUE(errorLog().contains(QStringLiteral("forced %1 failure").arg(QString::fromUtf8(c.what))));
        site->Pages()->RemoveAll();
    }
}

TEST_F(MergeVariablesTest, PageWhoseTextAndDocumentDisagreeIsLeftAsItIs) {
    project().setCompanyName(QStringLiteral("New Co"));
    UpdateProjectMergeVariables(project());
    // The parser reads XMP as text, which a scan of the markup does not know.
    const QByteArray odd = "<html><body><xmp><a type=cvMerge name=\"Company Name\">in xmp</a></xmp>"
                           "<a type=cvMerge name=\"Company Name\">Old</a></body></html>";
    const auto made = page(QStringLiteral("Odd"), odd);

    UpdateMergeVariablesInClosedPages(project(), true);

    EXPECT_EQ(readFile(made->Filename()), odd);
    EXPECT_TRUE(errorLog().contains(QStringLiteral("AppMain.UpdateMergeVariablesInClosedPages")));
    EXPECT_TRUE(errorLog().contains(QStringLiteral("do not agree")));
}

} // namespace
