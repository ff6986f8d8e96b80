/*
 * Tests the "created with" badge at two levels: as plain text edits on a page's HTML, and as a run
 * over the pages of a project. The text tests are tables of pages with the result expected for
 * each, where an empty result means that the page must stay as it is. The project tests call
 * ManageCreatedWithHTMLOnAllPages with 0 to put the badge in and with 1 to take it out. Closed
 * pages are compared byte by byte on disk, while a page open in an editor must change in its DOM
 * and leave its file alone.
 */
#include "support/EditorFixture.h"

#include "Platform/Html/Document.h"
#include "Platform/Html/Element.h"
#include "Platform/Html/ElementCollection.h"
#include "Platform/Html/HtmlEditor.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "cvProj/Page.h"
#include "editor/frmDocument.h"
#include "publishing/transfer/BadgeText.h"
#include "publishing/transfer/CreatedWithBadge.h"

#include <QFileInfo>
#include <QStringEncoder>
#include <sys/stat.h>

using TamselTest::readFile;
using namespace TamselPublishing::Transfer;

namespace {

// A minimal table with the id that marks a badge, so that expected pages can be put together by
// plain concatenation.
const QString kBadge = QStringLiteral("<TABLE id=\"CreatedWith\"></TABLE>");

TEST(BadgeTextTest, TheBadgeGoesBeforeTheBodysEndAndComesOutWhole) {
    struct Case {
        const char* name;
        QString page;
        QString withBadge; // "" when nothing is inserted
    };
    // The place falls back step by step: before the body's end tag, else before the html end tag,
    // else at the end of the text. End tags inside comments and scripts do not count. The last two
    // pages already have a badge, one with its id in another case and one with it unquoted, so
    // insertion must refuse them.
    const Case cases[] = {
        {"body", QStringLiteral("<!DOCTYPE html><html><body><p>a</p></BODY></html>"),
         QStringLiteral("<!DOCTYPE html><html><body><p>a</p>") + kBadge + QStringLiteral("</BODY></html>")},
        {"no body end", QStringLiteral("<html><p>a</html>\r\n"),
         QStringLiteral("<html><p>a") + kBadge + QStringLiteral("</html>\r\n")},
        {"fragment", QStringLiteral("<p>a"), QStringLiteral("<p>a") + kBadge},
        {"body end in a comment and a script",
         QStringLiteral("<body><!-- </body> --><script>var s='</body>';</script></body>"),
         QStringLiteral("<body><!-- </body> --><script>var s='</body>';</script>") + kBadge +
             QStringLiteral("</body>")},
        {"badge in other case",
         QStringLiteral("<body><table border=0 ID='createdWITH'><tr><td>x</td></tr></table></body>"),
         QString()},
        {"unquoted id", QStringLiteral("<body><TABLE id=CreatedWith><tr><td></td></tr></TABLE></body>"),
         QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString text = c.page;
        EXPECT_EQ(BadgeText::InsertBadge(text, kBadge), !c.withBadge.isEmpty());
        EXPECT_EQ(text, c.withBadge.isEmpty() ? c.page : c.withBadge);
        // This holds for both kinds of case: the page either just got the badge or brought its
        // own.
        EXPECT_TRUE(BadgeText::HasBadge(text));
        EXPECT_TRUE(BadgeText::RemoveBadge(text));
        // Only an inserted badge can be checked as a round trip. A page that came with its own
        // badge loses it here and so ends up different from c.page.
        if (!c.withBadge.isEmpty()) {
            EXPECT_EQ(text, c.page);
        }
        EXPECT_FALSE(BadgeText::HasBadge(text));
    }
}

TEST(BadgeTextTest, OnlyTheFirstBadgeTableComesOutWithItsInnerTables) {
    struct Case {
        const char* name;
        QString page;
        QString after;
    };
    // Removal has to pair table tags: in "nested" the inner end tag must not end the cut, and the
    // earlier table with another id stays. A badge that is never closed is cut up to the body's
    // end tag. An empty "after" stands for a page where nothing may be removed.
    const Case cases[] = {
        {"nested",
         QStringLiteral("<body><table id=x></table><table id=\"createdwith\"><tr><td><table><tr><td>"
                        "</td></tr></table></td></tr></table><p>b</p></body>"),
         QStringLiteral("<body><table id=x></table><p>b</p></body>")},
        {"two badges",
         QStringLiteral("<body>") + kBadge + QStringLiteral("<p>") + kBadge + QStringLiteral("</body>"),
         QStringLiteral("<body><p>") + kBadge + QStringLiteral("</body>")},
        {"left open", QStringLiteral("<body><p>a</p><table id=CreatedWith><tr><td>x</body></html>"),
         QStringLiteral("<body><p>a</p></body></html>")},
        {"in a comment only", QStringLiteral("<body><!--") + kBadge + QStringLiteral("--></body>"),
         QString()},
        {"a div with the id", QStringLiteral("<body><div id=CreatedWith></div></body>"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString text = c.page;
        EXPECT_EQ(BadgeText::RemoveBadge(text), !c.after.isEmpty());
        EXPECT_EQ(text, c.after.isEmpty() ? c.page : c.after);
    }
}

class MakerHostTest : public TamselTest::EnvironmentTest {
protected:
    // Settings is shared by the whole process, so the host set here would otherwise carry over
    // into later tests.
    void TearDown() override { TamselCore::Settings::instance().reset(); }
};

TEST_F(MakerHostTest, TheBadgeLinksToTheMakersTrialPageOnTheHostOfTheSettings) {
    TamselCore::Settings::instance().reset();
    TamselCore::LoadSettings();
    EXPECT_TRUE(CreatedWithHTML().contains(QStringLiteral("\"http://www.corvana.com/tamsel/tstrial.htm\"")));
    TamselCore::SettingsStore::createKey(TamselCore::SettingsKey::Other);
    // The host is written to the store, and the second LoadSettings then brings it into the
    // settings that the badge is built from.
    TamselCore::SettingsStore::writeText(TamselCore::SettingsValues::MakerWebHost,
                                         QStringLiteral("maker.test"));
    TamselCore::LoadSettings();
    // The whole markup is compared, so a change in attribute order, spacing or the line breaks
    // shows up here as well.
    EXPECT_EQ(
        CreatedWithHTML(),
        QStringLiteral("<TABLE id=\"CreatedWith\" border=0 cellPadding=0 cellSpacing=0 width=\"100%\">\r\n"
                       "<TR><TD align=middle height=100 vAlign=center width=120><A "
                       "href=\"http://maker.test/tamsel/tstrial.htm\"><IMG alt=\"Corvana Tamsel\" border=0 "
                       "hspace=0 src=\"http://maker.test/media/tstrial_button.gif\"></A></TD>"
                       "<TD align=left height=100 vAlign=center>&nbsp;</TD></TR></TABLE>"));
}

QByteArray utf16le(const QString& text) {
    // The encoder writes no byte order mark by default, so the tests put U+FEFF into the text
    // themselves where a file needs one.
    QStringEncoder encoder(QStringConverter::Utf16LE);
    return encoder(text);
}

ino_t inodeOf(const QString& path) {
    struct stat info {};
    // Gives 0 when the file cannot be examined. A changed inode shows that a file was replaced by
    // a new one even if its bytes are the same.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

class ClosedPageBadgeTest : public EditorTesting::ProjectTest {};

TEST_F(ClosedPageBadgeTest, ClosedPagesChangeOnlyByTheBadgeAndOnlyWhenItGoesInOrOut) {
    // The lone byte E9 is not valid UTF-8, and the page also has CRLF line ends and an entity.
    // Reading and writing it through the wrong encoding, or through an HTML parser, would alter
    // bytes outside the badge.
    const QByteArray plain =
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\r\n"
        "<HTML><HEAD><TITLE>Caf\xE9</TITLE></HEAD>\r\n<BODY><P>Bread &amp; rolls</P>\r\n</BODY></HTML>\r\n";
    // The Cyrillic letter has no Latin-1 form, so this page survives only if it is written back as
    // UTF-16 with its mark.
    const QByteArray utf16 = utf16le(QStringLiteral("\uFEFF<html><body>\u0416</body></html>"));
    const QByteArray badged =
        "<html><body><table id=\"CREATEDWITH\"><tr><td>old</td></tr></table></body></html>";
    const auto home =
        addPage(QStringLiteral("W0001"), QStringLiteral("Home"), QStringLiteral("home.htm"), plain);
    const auto wide =
        addPage(QStringLiteral("W0001"), QStringLiteral("Wide"), QStringLiteral("wide.htm"), utf16);
    const auto old =
        addPage(QStringLiteral("W0001"), QStringLiteral("Old"), QStringLiteral("old.htm"), badged);
    // This page is in the project but has no file on disk. The run must neither create one nor
    // write to the error log.
    addPage(QStringLiteral("W0001"), QStringLiteral("Gone"), QStringLiteral("gone.htm"), QByteArray());
    const ino_t oldInode = inodeOf(old->Filename());

    ManageCreatedWithHTMLOnAllPages(0);
    const QByteArray badge = CreatedWithHTML().toLatin1();
    EXPECT_EQ(readFile(home->Filename()),
              plain.left(plain.indexOf("</BODY>")) + badge + plain.mid(plain.indexOf("</BODY>")));
    EXPECT_EQ(readFile(wide->Filename()), utf16le(QStringLiteral("\uFEFF<html><body>\u0416") +
                                                  CreatedWithHTML() + QStringLiteral("</body></html>")));
    // A page with a badge in another case gets no second one and is not written.
    EXPECT_EQ(readFile(old->Filename()), badged);
    EXPECT_EQ(inodeOf(old->Filename()), oldInode);
    EXPECT_FALSE(QFileInfo::exists(preview() + QStringLiteral("/gone.htm")));

    // The first two pages return to their exact original bytes. The third loses the badge it came
    // with, so it does not return to its earlier content.
    ManageCreatedWithHTMLOnAllPages(1);
    EXPECT_EQ(readFile(home->Filename()), plain);
    EXPECT_EQ(readFile(wide->Filename()), utf16);
    EXPECT_EQ(readFile(old->Filename()), "<html><body></body></html>");

    // A page without a badge is not rewritten by the removal.
    const ino_t homeInode = inodeOf(home->Filename());
    ManageCreatedWithHTMLOnAllPages(1);
    EXPECT_EQ(inodeOf(home->Filename()), homeInode);
    EXPECT_EQ(errorLog(), QString());
}

class OpenPageBadgeTest : public EditorTesting::EditorTest {};

TEST_F(OpenPageBadgeTest, AnOpenPageChangesInItsEditorOnly) {
    const QByteArray html = "<html><head><title>Home</title></head><body><p id=\"p\">Hello</p></body></html>";
    const auto home =
        addPage(QStringLiteral("W0001"), QStringLiteral("Home"), QStringLiteral("home.htm"), html);
    showProject();
    clickNode(QStringLiteral("W0001P0001"));
    TamselEditor::frmDocument* window = document(QStringLiteral("W0001P0001"));
    ASSERT_NE(window, nullptr);
    // Counts badge tables in the live document rather than in the file. The id is compared with
    // its exact case, as CreatedWithHTML writes it.
    const auto badgeTables = [&] {
        const auto tables = window->docDHTMLEditor->DOM()->all().tags(QStringLiteral("TABLE"));
        int count = 0;
        for (const QVariant& id : tables.propertyOfEach(QStringLiteral("id")))
            count += id.toString() == QLatin1String("CreatedWith") ? 1 : 0;
        return count;
    };

    ManageCreatedWithHTMLOnAllPages(0);
    EXPECT_EQ(badgeTables(), 1);
    // Child 0 is the paragraph, so index 1 means that the badge comes after the existing content.
    EXPECT_EQ(window->docDHTMLEditor->DOM()->body()->children().tagNameAt(1), QStringLiteral("TABLE"));
    // A second insertion must find the badge already in the editor's document and leave the count
    // at one.
    ManageCreatedWithHTMLOnAllPages(0);
    EXPECT_EQ(badgeTables(), 1);
    EXPECT_EQ(readFile(home->Filename()), html);

    ManageCreatedWithHTMLOnAllPages(1);
    EXPECT_EQ(badgeTables(), 0);
    EXPECT_EQ(readFile(home->Filename()), html);
    EXPECT_EQ(errorLog(), QString());
}

} // namespace
