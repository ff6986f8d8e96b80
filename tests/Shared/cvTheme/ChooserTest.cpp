// The theme chooser, offscreen with the real browser engine, over the shipped themes and a few
// of our own.
#include "ThemeTestSupport.h"
#include "support/WaitUntil.h"

#include "Platform/Html/Browser.h"
#include "Platform/Html/Document.h"
#include "Platform/Html/Element.h"
#include "Platform/Ui/ModalDialogs.h"
#include "cvTheme/CColorObject.h"
#include "cvTheme/CTheme.h"
#include "cvTheme/CThemeBaseObject.h"
#include "cvTheme/ThemeChooser.h"
#include "cvTheme/frmMain.h"
#include "support/ModalWatchdog.h"
#include "support/TestResponder.h"
#include "support/UrlRecorder.h"

#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <gtest/gtest.h>

#include <functional>
#include <set>

using cvTheme::CTheme;
using cvTheme::frmMain;
using Platform::Ui::vbOK;

namespace {

using TamselTest::waitUntil;

// The prefix has 28 characters, so with 72 x's the title has 100, and its first 79 characters are
// the prefix and 51 x's. The theme written in SetUp adds more text after these 100, so the cut
// falls well inside the title.
const QString kLongTitle = QStringLiteral("A theme whose title runs on ") + QString(72, QLatin1Char('x'));

// The sample page of Harbour in its normal colours with active graphics and its background,
// "{W}" standing for the working folder.
const char* const kHarbourPreview[] = {
    R"(<body background="{W}/harbour-background.png" bgcolor="#F0F6FC" text="#102040" link="#003399" vlink="#663399" alink="#CC0000">)",
    R"(<img src="{W}/harbour-banner-active.png">)",
    R"(<h1>)",
    R"(   <font face="Georgia, Times New Roman, serif" color="#003366">)",
    R"(       Heading 1)",
    R"(   </font>)",
    R"(</h1>)",
    R"(<font face="Verdana, Arial, sans-serif">)",
    R"(<table border="0" cellpadding="0" cellspacing="0" width="100%">)",
    R"(<tr>)",
    R"(<td valign="baseline" width="42"><img src="{W}/harbour-bullet1-active.png" width="20" height="20" hspace="11"></td>)",
    R"(<td valign="top" width="100%">Bullet 1)",
    R"(<table border="0" cellpadding="0" cellspacing="0" width="100%">)",
    R"(<tr>)",
    R"(<td valign="baseline" width="42"><img src="{W}/harbour-bullet2-active.png" width="12" height="12" hspace="15"></td>)",
    R"(<td valign="top" width="100%">Bullet 2)",
    R"(<table border="0" cellpadding="0" cellspacing="0" width="100%">)",
    R"(<tr>)",
    R"(<td valign="baseline" width="42"><img src="{W}/harbour-bullet3-active.png" width="12" height="12" hspace="15"></td>)",
    R"(<td valign="top" width="100%">Bullet 3)",
    R"(</td>)",
    R"(</tr>)",
    R"(</table>)",
    R"(</td>)",
    R"(</tr>)",
    R"(</table>)",
    R"(</td>)",
    R"(</tr>)",
    R"(</table>)",
    R"(</font>)",
    R"(<h2>)",
    R"(   <font face="Georgia, Times New Roman, serif" color="#004488">)",
    R"(       Heading 2)",
    R"(   </font>)",
    R"(</h2>)",
    R"(Regular Text Sample<br><br>)",
    R"(<img src="{W}/harbour-separator-active.png"><br><br>)",
    R"(<img src="{W}/harbour-prev-normal-active.png">)",
    R"(<img src="{W}/harbour-home-normal-active.png">)",
    R"(<img src="{W}/harbour-up-normal-active.png">)",
    R"(<img src="{W}/harbour-next-normal-active.png">)",
    R"(<br>)",
    R"(<u><font color="#003399">Regular Link</font></u><br>)",
    R"(<u><font color="#663399">Followed Link</font></u><br>)",
    R"(<u><font color="#CC0000">Active Link</font></u><br>)",
    R"(</body>)",
};

// Fixture for the tests below. Tests either drive a dialog that open() shows without blocking, or
// go through CTheme::SelectTheme with selectWith(), which is where the result codes are checked.
// After an action that may reload the preview, settle() has to run before the page is inspected;
// the click helpers do that themselves.
class ChooserTest : public TamselTest::GuiTest {
protected:
    // These initialisers run while the fixture is constructed, before SetUp, so env must already
    // be usable then. Their order matters too: theme is built from work and has to stay below it.
    QString themes = env->root() + QStringLiteral("/themes");
    QString work = env->root() + QStringLiteral("/work");
    // open() and selectWith() use whatever theme is held here at the time of the call. Some tests
    // put a second theme in its place while a dialog on the first is still open.
    std::shared_ptr<CTheme> theme = ThemeTesting::themeIn(work);

    // Builds a fresh themes folder: copies of three shipped themes, which keep the originals out
    // of reach of the tests, and four small folders that each exercise one case of listing or
    // loading.
    void SetUp() override {
        for (const char* name : {"Harbour", "Orchard", "Slate"}) {
            const QString from = TamselTest::dataDir() + QStringLiteral("/themes/") + QLatin1String(name);
            const QString to = themes + QLatin1Char('/') + QLatin1String(name);
            ASSERT_TRUE(QDir().mkpath(to));
            // The copy is flat: subfolders are not followed. QFile::copy does not overwrite, so a
            // file already present at the target makes the assertion fail and ends SetUp.
            for (const QString& file : QDir(from).entryList(QDir::Files))
                ASSERT_TRUE(QFile::copy(from + QLatin1Char('/') + file, to + QLatin1Char('/') + file));
        }
        // A bundle with no .inf beside it. The expected tree has no node called NoInfo and no
        // second Slate, so the chooser must not fall back on the folder name or on the contents of
        // the bundle.
        TamselTest::writeFile(themes + QStringLiteral("/NoInfo/NoInfo.elm"),
                              TamselTest::readFile(themes + QStringLiteral("/Slate/Slate.elm")));
        // An .inf that has a name but no title, and no bundle. No node called Untitled is
        // expected, so the name key must not be used as a title.
        TamselTest::writeFile(themes + QStringLiteral("/Untitled/Untitled.inf"),
                              "[info]\r\nname=Untitled\r\n");
        // The two file names differ in case from each other and from the folder. The chooser must
        // still find both on a file system that distinguishes case, and must keep the real
        // spelling in the path it stores.
        TamselTest::writeFile(themes + QStringLiteral("/Long/LONG.INF"),
                              "[info]\r\ntitle=" + kLongTitle.toLatin1() + "tail of the long title\r\n");
        TamselTest::writeFile(themes + QStringLiteral("/Long/long.ELM"),
                              TamselTest::readFile(themes + QStringLiteral("/Slate/Slate.elm")));
        // The .inf is valid, so the theme is listed and can be clicked. The damage is in the
        // second line of the bundle, which is the line the error detail is expected to name.
        TamselTest::writeFile(themes + QStringLiteral("/Broken/Broken.inf"), "[info]\r\ntitle=Broken\r\n");
        TamselTest::writeFile(themes + QStringLiteral("/Broken/Broken.elm"), "1.0\n-1\n");
        theme->setThemesFolder(themes);
        // Sets the hook through which SelectTheme shows the dialog. Without it SelectTheme returns
        // 0 at once, and every selectWith() call would report that the chooser was not shown.
        cvTheme::InstallChooser();
    }

    // The hook is set on the class, not on one theme, so it would outlive this fixture and reach
    // later tests if it were not cleared. The base class is torn down last, after the theme has
    // been reset.
    void TearDown() override {
        CTheme::setSelectThemeHook({});
        theme->setHelpFile(QString());
        GuiTest::TearDown();
    }

    // The dialog on the theme, loaded and shown (not modal).
    std::unique_ptr<frmMain> open() {
        auto dialog = std::make_unique<frmMain>(theme);
        dialog->Form_Load();
        dialog->show();
        // The window must be exposed before a test clicks in it, because the click helpers take
        // their positions from the laid-out widgets.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get(), TamselTest::PatienceMs));
        settle(*dialog);
        return dialog;
    }

    // Waits until the browser is no longer busy, and returns at once if nothing is loading. A
    // timeout is recorded as a failure but does not stop the test, so later checks may then fail
    // as a consequence.
    static void settle(frmMain& dialog) {
        EXPECT_TRUE(waitUntil([&] { return !dialog.docPreview->Busy(); })) << "the preview did not load";
    }

    static QStringList titles(frmMain& dialog) {
        QStringList list;
        for (int i = 0; i < dialog.tvwThemes->topLevelItemCount(); ++i)
            list << dialog.tvwThemes->topLevelItem(i)->text(0);
        return list;
    }

    // Finding no node or several fails the test. With none the result is null, which a caller must
    // check before using it; with several it is the first.
    static QTreeWidgetItem* node(frmMain& dialog, const QString& title) {
        const auto found = dialog.tvwThemes->findItems(title, Qt::MatchExactly | Qt::MatchCaseSensitive);
        EXPECT_EQ(found.size(), 1) << title.toStdString();
        return found.value(0);
    }

    // A real click on the node, then the preview loaded.
    static void clickNode(frmMain& dialog, const QString& title) {
        QTreeWidgetItem* item = node(dialog, title);
        ASSERT_TRUE(item);
        // visualItemRect gives viewport coordinates, so the click goes to the viewport and not to
        // the tree widget itself, whose origin may differ by the frame or header.
        const QPoint at = dialog.tvwThemes->visualItemRect(item).center();
        QTest::mouseClick(dialog.tvwThemes->viewport(), Qt::LeftButton, {}, at);
        settle(dialog);
    }

    // A check box reacts to clicks on its indicator and label, not on the empty space to the right
    // of them. A point 8 pixels from the left edge hits the indicator even when the box is much
    // wider than its text.
    static void click(frmMain& dialog, QCheckBox* box) {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        settle(dialog);
    }

    // Splitting "a\r\nb\r\n" gives "a", "b" and an empty string. That last piece is removed, and
    // its being empty proves that the final line was terminated too.
    static QStringList lines(const frmMain& dialog) {
        QStringList list = dialog.PreviewText().split(QStringLiteral("\r\n"));
        EXPECT_EQ(list.takeLast(), QString()) << "every line ends with CR LF";
        return list;
    }

    // The 1-based numbers of the lines that differ.
    static std::set<int> changed(const QStringList& before, const QStringList& after) {
        // value(i) gives an empty string past the end of the shorter list, so surplus lines count
        // as changed unless they are blank. For a, b against a, c, d the result is {2, 3}.
        std::set<int> numbers;
        for (int i = 0; i < std::max(before.size(), after.size()); ++i)
            if (before.value(i) != after.value(i))
                numbers.insert(i + 1);
        return numbers;
    }

    // Puts the working folder in place of "{W}" and ends every line with CR LF, the last one
    // included, so that the result can be compared with PreviewText() character by character.
    QString harbourPreview() const {
        QString text;
        for (const char* line : kHarbourPreview)
            text += QString::fromLatin1(line).replace(QStringLiteral("{W}"), work) + QStringLiteral("\r\n");
        return text;
    }

    // Runs the action on the chooser once SelectTheme shows it modally; gives SelectTheme's result.
    qint32 selectWith(const std::function<void(frmMain&)>& action) {
        // SelectTheme blocks until the dialog closes, so the action has to run from a timer inside
        // the dialog's own event loop. The lambda may capture these locals by reference because
        // they outlive that call.
        bool ran = false;
        QTimer timer;
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            // The timer can fire before the chooser is up, or while some other modal window is
            // active. Those ticks are ignored and the next one, 5 ms later, tries again.
            auto* dialog = qobject_cast<frmMain*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            // Stopped before the action runs: settle() and the action process events themselves,
            // and a further tick would start the action a second time. It also means that the
            // action gets one chance and must close the dialog itself.
            timer.stop();
            ran = true;
            const TamselTest::ModalWatchdog::Driving driving(dialog);
            settle(*dialog);
            action(*dialog);
        });
        timer.start();
        const qint32 result = theme->SelectTheme(theme);
        EXPECT_TRUE(ran) << "the chooser was not shown";
        return result;
    }
};

TEST_F(ChooserTest, TheTreeListsTheTitlesSortedAndCut) {
    const auto dialog = open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Select Theme"));
    // An empty title sorts first, then "A theme…" comes before "Broken". The long title is
    // expected at 79 characters of its 122.
    EXPECT_EQ(titles(*dialog),
              (QStringList{QString(), kLongTitle.left(79), QStringLiteral("Broken"),
                           QStringLiteral("Harbour"), QStringLiteral("Orchard"), QStringLiteral("Slate")}));
    EXPECT_EQ(kLongTitle.size(), 100);
    // Each node checked here carries the full path of its bundle as user data, with the file name
    // spelled as it is on disk.
    EXPECT_EQ(node(*dialog, kLongTitle.left(79))->data(0, Qt::UserRole).toString(),
              themes + QStringLiteral("/Long/long.ELM"));
    EXPECT_EQ(node(*dialog, QStringLiteral("Harbour"))->data(0, Qt::UserRole).toString(),
              themes + QStringLiteral("/Harbour/Harbour.elm"));
}

// The theme starts with its settings switched off and no name. Opening the chooser is expected to
// switch them on and to write the defaults, active graphics and background image, back to the
// theme as well as to the check boxes.
TEST_F(ChooserTest, ANewThemeOpensOnNoThemeSelected) {
    theme->setUseThemeSettings(false);
    const auto dialog = open();
    EXPECT_TRUE(dialog->docPreview->DocumentHTML().contains(QStringLiteral("No theme selected.")));
    EXPECT_TRUE(dialog->chkUseThemeOnPage->isChecked());
    EXPECT_FALSE(dialog->chkVividColors->isChecked());
    EXPECT_TRUE(dialog->chkActiveGraphics->isChecked());
    EXPECT_TRUE(dialog->chkBackgroundImage->isChecked());
    EXPECT_FALSE(dialog->chkUseCustom->isChecked());
    EXPECT_TRUE(theme->UseThemeSettings());
    EXPECT_EQ(theme->GraphIndex(), 1);
    EXPECT_TRUE(theme->UseBackgroundImage());
    EXPECT_TRUE(dialog->tvwThemes->isEnabled());
    EXPECT_EQ(dialog->tvwThemes->currentItem(), nullptr);
    // Loading a theme puts its images in the working folder, so an empty folder shows that opening
    // the dialog loaded none.
    EXPECT_TRUE(QDir(work).entryList(QDir::Files).isEmpty()) << "nothing was loaded";
}

TEST_F(ChooserTest, AThemeWhoseNameMatchesANodeOpensWithThatNodeLoaded) {
    theme->setCurrentThemeName(QStringLiteral("Orchard"));
    // Colour index 1 corresponds to Vivid Colors. The graphics and background boxes stay unticked
    // here because a theme that already has a name keeps its own settings, unlike the new theme in
    // the test above.
    theme->setColorIndex(1);
    const auto dialog = open();
    EXPECT_EQ(dialog->tvwThemes->currentItem(), node(*dialog, QStringLiteral("Orchard")));
    EXPECT_TRUE(dialog->chkVividColors->isChecked());
    EXPECT_FALSE(dialog->chkActiveGraphics->isChecked());
    EXPECT_FALSE(dialog->chkBackgroundImage->isChecked());
    EXPECT_EQ(theme->CurrentThemeFile(), themes + QStringLiteral("/Orchard/Orchard.elm"));
    // Active graphics are off, so the banner is the plain file, without the "-active" that the
    // new-theme tests see. The text is checked first, then the page the browser really holds.
    EXPECT_TRUE(dialog->PreviewText().contains(work + QStringLiteral("/orchard-banner.png")));
    EXPECT_TRUE(dialog->docPreview->DocumentHTML().contains(QStringLiteral("orchard-banner.png")));

    // A second theme on the same folders, its name differing only in the case of the first letter.
    // The match is case-sensitive, so no node is selected and nothing is previewed.
    theme = ThemeTesting::themeIn(work);
    theme->setThemesFolder(themes);
    theme->setCurrentThemeName(QStringLiteral("orchard"));
    const auto other = open();
    EXPECT_EQ(other->tvwThemes->currentItem(), nullptr);
    EXPECT_TRUE(other->docPreview->DocumentHTML().contains(QStringLiteral("No theme selected.")));
}

TEST_F(ChooserTest, ClickingHarbourShowsItsSamplePageWithItsImages) {
    const auto dialog = open();
    clickNode(*dialog, QStringLiteral("Harbour"));
    EXPECT_EQ(dialog->PreviewText(), harbourPreview());
    EXPECT_EQ(theme->CurrentThemeName(), QStringLiteral("Harbour"));
    EXPECT_TRUE(theme->IncludePath());

    const Platform::Html::ElementCollection images = dialog->docPreview->DOM()->images();
    // One banner, three bullets, one separator and four navigation buttons make 9. The page
    // background is an attribute of the body and is not among the images.
    ASSERT_EQ(images.length(), 9);
    for (const Platform::Html::ElementPtr& image : images.toList()) {
        const QString source = image->property(QStringLiteral("src")).toString();
        EXPECT_TRUE(source.startsWith(work + QLatin1Char('/'))) << source.toStdString();
        // A broken image also reports complete, but with a natural width of 0, so both properties
        // are needed to tell that the file was found and decoded.
        EXPECT_TRUE(waitUntil([&] {
            return image->property(QStringLiteral("complete")).toBool() &&
                   image->property(QStringLiteral("naturalWidth")).toInt() > 0;
        })) << source.toStdString()
            << " did not load";
    }
}

TEST_F(ChooserTest, TheKeyboardMovesThroughTheThemesAndFocusAloneLoadsNothing) {
    const auto dialog = open();
    // Focus starts on the check box so that a real Tab key brings it to the tree. An item view can
    // make an item current merely by receiving focus, and that must not count as choosing a theme.
    dialog->chkUseThemeOnPage->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), dialog->tvwThemes);
    settle(*dialog);
    EXPECT_TRUE(theme->CurrentThemeName().isEmpty());
    EXPECT_TRUE(QDir(work).entryList(QDir::Files).isEmpty());

    clickNode(*dialog, QStringLiteral("Harbour"));
    // Orchard follows Harbour in the sorted tree, so one Down key must select and load it without
    // a click.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    settle(*dialog);
    EXPECT_EQ(theme->CurrentThemeName(), QStringLiteral("Orchard"));
    EXPECT_TRUE(dialog->PreviewText().contains(QStringLiteral("orchard-banner-active.png")));
}

TEST_F(ChooserTest, EachSwitchChangesExactlyItsLines) {
    // Custom settings are off while the theme already holds a custom link colour. The baseline is
    // therefore pure Harbour, and ticking the custom box has a visible effect to measure.
    theme->setUseCustomSettings(false);
    theme->Color(QStringLiteral("link"))->setColor(QStringLiteral("#123456"));
    const auto dialog = open();
    clickNode(*dialog, QStringLiteral("Harbour"));
    const QStringList baseline = lines(*dialog);
    ASSERT_EQ(baseline.size(), 46);
    struct Row {
        const char* name;
        QCheckBox* box;
        std::set<int> lines;
    };
    // The numbers are 1-based positions in the sample page. Colours sit in the body (1), the two
    // heading fonts (4, 32) and the link samples (43 to 45); the nine images are on 2, 11, 15, 19
    // and 37 to 41. A custom link colour touches the body's link attribute and the Regular Link
    // sample, hence {1, 43}.
    const Row rows[] = {
        {"Vivid Colors", dialog->chkVividColors, {1, 4, 32, 43, 44, 45}},
        {"Active Graphics", dialog->chkActiveGraphics, {2, 11, 15, 19, 37, 38, 39, 40, 41}},
        {"Background Image", dialog->chkBackgroundImage, {1}},
        {"Use Custom Settings with a custom link colour", dialog->chkUseCustom, {1, 43}},
    };
    // The second click must restore the baseline exactly. This also means every row starts from
    // the same state, so the order of the rows does not matter.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        click(*dialog, row.box);
        EXPECT_EQ(changed(baseline, lines(*dialog)), row.lines);
        click(*dialog, row.box);
        EXPECT_EQ(lines(*dialog), baseline);
    }
    click(*dialog, dialog->chkUseCustom);
    EXPECT_TRUE(dialog->PreviewText().contains(QStringLiteral("link=\"#123456\"")));
}

TEST_F(ChooserTest, UncheckingUsesThemesDisablesTheOptionsAndLeavesThePreview) {
    const auto dialog = open();
    clickNode(*dialog, QStringLiteral("Slate"));
    const QString before = dialog->PreviewText();
    // Created after the click on Slate has settled, so it counts just the loads that unticking the
    // box would cause.
    QSignalSpy loads(dialog->docPreview, &Platform::Html::Browser::DocumentComplete);
    click(*dialog, dialog->chkUseThemeOnPage);
    QCoreApplication::processEvents();
    EXPECT_FALSE(theme->UseThemeSettings());
    // The casts give the mixed label, tree and check boxes one common type, which the braced list
    // needs for its element type to be deduced.
    for (QWidget* control :
         {static_cast<QWidget*>(dialog->lblAvailable), static_cast<QWidget*>(dialog->tvwThemes),
          static_cast<QWidget*>(dialog->chkVividColors), static_cast<QWidget*>(dialog->chkActiveGraphics),
          static_cast<QWidget*>(dialog->chkBackgroundImage), static_cast<QWidget*>(dialog->chkUseCustom)})
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    EXPECT_EQ(dialog->PreviewText(), before);
    EXPECT_EQ(loads.count(), 0);
    click(*dialog, dialog->chkUseThemeOnPage);
    EXPECT_TRUE(theme->UseThemeSettings());
    EXPECT_TRUE(dialog->chkUseCustom->isEnabled());
}

TEST_F(ChooserTest, HarbourThenSlateLeavesNothingOfHarbour) {
    // Slate chosen in a fresh dialog is the reference. The second half uses another theme with its
    // own working folder, so images copied for the first cannot hide a leftover.
    const auto alone = open();
    clickNode(*alone, QStringLiteral("Slate"));
    const QStringList slate = lines(*alone);

    theme = ThemeTesting::themeIn(env->root() + QStringLiteral("/other"));
    theme->setThemesFolder(themes);
    const auto dialog = open();
    clickNode(*dialog, QStringLiteral("Harbour"));
    const QString harbour = dialog->PreviewText();
    clickNode(*dialog, QStringLiteral("Slate"));
    QStringList after = lines(*dialog);
    for (const char* value :
         {"harbour", "Georgia", "Verdana", "#003399", "#663399", "#102040", "#F0F6FC", "#004488"}) {
        // Each value must first be present in Harbour's page; otherwise its absence from Slate's
        // would prove nothing.
        EXPECT_TRUE(harbour.contains(QLatin1String(value))) << value;
        EXPECT_FALSE(after.join(QLatin1Char('\n')).contains(QLatin1String(value))) << value;
    }
    // The body keeps the folder Harbour's background rule gave it; the rest is Slate's own page.
    const QString other = env->root() + QStringLiteral("/other");
    EXPECT_TRUE(after.first().startsWith(QStringLiteral("<body background=\"%1/\" ").arg(other)));
    // The pages were made in different working folders, so the paths are brought to one folder
    // first. The replacement of the body's background after this loop looks for that folder and
    // would not match if it came earlier.
    for (QString& line : after)
        line.replace(other, work);
    after.first().replace(QStringLiteral("background=\"%1/\"").arg(work), QStringLiteral("background=\"\""));
    EXPECT_EQ(after, slate);
}

TEST_F(ChooserTest, ValuesAreEscapedForTheirAttributes) {
    const auto dialog = open();
    clickNode(*dialog, QStringLiteral("Slate"));
    // The value would close the attribute and open a bold element if it were written unescaped.
    // Both values are set on the theme directly and reach the preview once the custom box is
    // ticked and the page is rebuilt.
    theme->Color(QStringLiteral("link"))->setColor(QStringLiteral("\"><b>x</b>"));
    theme->Base(QStringLiteral("h1"))->setFontFamily(QStringLiteral("A & B <C>"));
    click(*dialog, dialog->chkUseCustom);
    const QStringList page = lines(*dialog);
    EXPECT_EQ(
        page.at(42),
        QStringLiteral("<u><font color=\"&quot;&gt;&lt;b&gt;x&lt;/b&gt;\">Regular Link</font></u><br>"));
    EXPECT_TRUE(page.at(3).startsWith(QStringLiteral("   <font face=\"A &amp; B &lt;C&gt;\" ")));
    // The shown page holds the value as an attribute, not as markup.
    const Platform::Html::DocumentPtr document = dialog->docPreview->DOM();
    EXPECT_EQ(document->all().tags(QStringLiteral("b")).length(), 0);
    const Platform::Html::ElementCollection fonts = document->all().tags(QStringLiteral("font"));
    // Two headings, the body text and three link samples make six font elements, so item 3 is the
    // Regular Link. Its attribute must read back as the original, unescaped value.
    ASSERT_EQ(fonts.length(), 6);
    EXPECT_EQ(fonts.item(3)->getAttribute(QStringLiteral("color")), QStringLiteral("\"><b>x</b>"));
}

TEST_F(ChooserTest, ADamagedBundleIsReportedAndChangesNothing) {
    const auto dialog = open();
    clickNode(*dialog, QStringLiteral("Harbour"));
    const QString contents = ThemeTesting::themeContents(theme);
    const QString preview = dialog->PreviewText();
    // The expectation has to be in place before the click, since the message appears while the
    // click is still being handled.
    responder.expectMessage(vbOK, QStringLiteral("The theme \"Broken\" could not be loaded."));
    clickNode(*dialog, QStringLiteral("Broken"));
    ASSERT_FALSE(responder.asked().isEmpty());
    EXPECT_TRUE(responder.asked().last().detail.contains(QStringLiteral("line 2")))
        << responder.asked().last().detail.toStdString();
    EXPECT_EQ(responder.asked().last().title, QStringLiteral("Corvana Tamsel"));
    // The failed load must leave the theme's contents, its name, the selected node and the preview
    // as they were with Harbour, so the selection has to move back from the clicked node.
    EXPECT_EQ(ThemeTesting::themeContents(theme), contents);
    EXPECT_EQ(theme->CurrentThemeName(), QStringLiteral("Harbour"));
    EXPECT_EQ(dialog->tvwThemes->currentItem(), node(*dialog, QStringLiteral("Harbour")));
    EXPECT_EQ(dialog->PreviewText(), preview);
    EXPECT_TRUE(dialog->docPreview->DocumentHTML().contains(QStringLiteral("harbour-banner-active.png")));
}

TEST_F(ChooserTest, OkCancelAndTheCloseBoxGiveTheirResultsAndEscapeDoesNothing) {
    // The results are 1 for OK, 2 for Cancel and 0 for the close box. Cancel does not undo: a
    // click on a node changes the theme at once, so Orchard stays, and the next call opens with a
    // theme that OK can accept.
    EXPECT_EQ(selectWith([&](frmMain& dialog) {
                  clickNode(dialog, QStringLiteral("Orchard"));
                  QTest::mouseClick(dialog.cmdCancel, Qt::LeftButton);
              }),
              2);
    EXPECT_EQ(theme->CurrentThemeName(), QStringLiteral("Orchard")) << "the theme keeps what was chosen";
    EXPECT_EQ(selectWith([](frmMain& dialog) { QTest::mouseClick(dialog.cmdOK, Qt::LeftButton); }), 1);
    EXPECT_EQ(selectWith([](frmMain& dialog) { dialog.close(); }), 0);
    EXPECT_EQ(selectWith([](frmMain& dialog) {
                  dialog.tvwThemes->setFocus();
                  // A QDialog normally closes on Escape, so the chooser has to suppress that.
                  // Space on Cancel then ends the dialog, without which SelectTheme would not
                  // return.
                  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                  QCoreApplication::processEvents();
                  EXPECT_TRUE(dialog.isVisible()) << "Escape closed the chooser";
                  QTest::keyClick(dialog.cmdCancel, Qt::Key_Space);
              }),
              2);
    // SelectTheme is called directly here because selectWith() would fail when no dialog appears.
    CTheme::setSelectThemeHook({});
    EXPECT_EQ(theme->SelectTheme(theme), 0) << "no chooser installed";
}

// With no node selected, OK gives 2, the same result as Cancel, so a caller cannot take it for a
// theme to apply.
TEST_F(ChooserTest, OkWithThemesOnAndNoThemeChosenChangesNothing) {
    EXPECT_EQ(selectWith([](frmMain& dialog) {
                  EXPECT_TRUE(dialog.chkUseThemeOnPage->isChecked());
                  EXPECT_EQ(dialog.tvwThemes->currentItem(), nullptr);
                  QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
              }),
              2)
        << "nothing to apply: the page keeps its fonts and colours";
    EXPECT_EQ(theme->CurrentThemeName(), QString());
}

TEST_F(ChooserTest, HelpOpensItsPageOrSaysTheHelpFileIsMissing) {
    TamselTest::UrlRecorder recorder;
    const auto dialog = open();
    const QString help = env->root() + QStringLiteral("/help");
    TamselTest::writeFile(help + QStringLiteral("/index.htm"), "<p>Contents</p>");
    TamselTest::writeFile(help + QStringLiteral("/10250.htm"), "<p>Themes</p>");
    // The help setting names the contents page. The chooser opens 10250.htm from the same folder
    // instead.
    theme->setHelpFile(help + QStringLiteral("/index.htm"));
    QTest::mouseClick(dialog->cmdHelp, Qt::LeftButton);
    ASSERT_EQ(recorder.opened.size(), 1);
    EXPECT_EQ(recorder.opened.first(), QUrl::fromLocalFile(help + QStringLiteral("/10250.htm")));

    // 10250.htm still exists in that folder, so it is the absence of the configured file that
    // brings up the message. The recorder's count staying at 1 shows that no page was opened.
    theme->setHelpFile(help + QStringLiteral("/missing.htm"));
    responder.expectMessage(vbOK,
                            QStringLiteral("Corvana Tamsel cannot locate the help file.\r\n\r\n"
                                           "Please re-install Corvana Tamsel to install the help files."));
    QTest::mouseClick(dialog->cmdHelp, Qt::LeftButton);
    ASSERT_FALSE(responder.asked().isEmpty());
    EXPECT_EQ(responder.asked().last().title, QStringLiteral("Corvana Tamsel"));
    EXPECT_EQ(recorder.opened.size(), 1);
}

} // namespace
