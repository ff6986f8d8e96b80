// Format > Theme on a page: the real chooser over a theme of our own, and what the chosen theme
// writes into the page.
#include "editor/PageTheme.h"
#include "Platform/Html/Browser.h"
#include "Platform/Html/Document.h"
#include "Platform/Html/Element.h"
#include "Platform/Html/HtmlEditor.h"
#include "Platform/Ui/ModalDialogs.h"
#include "core/Settings.h"
#include "core/ToolIds.h"
#include "cvProj/Page.h"
#include "cvTheme/CTheme.h"
#include "cvTheme/ThemeChooser.h"
#include "cvTheme/frmMain.h"
#include "editor/frmDocument.h"
#include "mainwindow/frmMDIMain.h"
#include "project/ProjectLifeCycle.h"
#include "support/EditorFixture.h"
#include "support/ToolPrinting.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace Tool = TamselCore::Tool;

using cvTheme::CTheme;
using cvTheme::frmMain;
using HtmlTest::byId;
using TamselCore::Settings;
using TamselEditor::frmDocument;

namespace {

using EditorTesting::kHome;

// A style sheet of these lines, each ended by CR LF.
QByteArray sheetBytes(std::initializer_list<const char*> lines) {
    QByteArray out;
    for (const char* line : lines)
        out += QByteArray(line) + "\r\n";
    return out;
}

// A theme bundle: the version line, the count, one "name,length" line per file, then each file
// behind its marker.
QByteArray bundleBytes(const QList<std::pair<QByteArray, QByteArray>>& files) {
    QByteArray out = "1.0\n" + QByteArray::number(files.size()) + "\n";
    for (const auto& [name, data] : files)
        out += name + ',' + QByteArray::number(data.size()) + "\n";
    for (const auto& [name, data] : files)
        out += "<==MS-Theme==>" + data;
    return out;
}
const QByteArray
    kSkyGif("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00!\xf9\x04\x01\x00\x00\x00\x00,"
            "\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
            43);
const QByteArray kThemedPage =
    "<html><head><title>t</title></head><body bgcolor=\"#ffffff\" link=\"#ff0000\">"
    "<h2 id=\"fonted\"><font face=\"Arial\" color=\"#000000\">One</font></h2>"
    "<h2 id=\"plain\">Two</h2><h2 id=\"bold\"><b>Three</b></h2>"
    "<table id=\"t1\"><tr><td id=\"c1\">a</td></tr></table>"
    "<table id=\"t2\"><tr><td>b</td></tr></table></body></html>";

class PageThemeTest : public EditorTesting::EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        themes = env->path(QStringLiteral("themes"));
        Settings::instance().ThemesFolder = themes;
        Settings::instance().ThemePreviewFolder = env->path(QStringLiteral("theme work"));
        writeSky(sheetBytes({"a:link", "{", "color: rgb(0, 0, 255);", "}"}));
        cvTheme::InstallChooser();
    }
    void TearDown() override {
        CTheme::setSelectThemeHook({});
        EditorTest::TearDown();
    }

    // The theme "Sky": its background "sky blue.gif", its colours, a font for H2.
    void writeSky(const QByteArray& linkSheet) {
        const QByteArray colors = sheetBytes({"body",
                                              "{",
                                              "color: rgb(16, 32, 64);",
                                              "background-color: rgb(200, 220, 255);",
                                              "}",
                                              "a:visited",
                                              "{",
                                              "color: rgb(102, 51, 153);",
                                              "}",
                                              "a:active",
                                              "{",
                                              "color: rgb(204, 0, 0);",
                                              "}",
                                              "h2",
                                              "{",
                                              "color: rgb(0, 68, 136);",
                                              "}",
                                              "table",
                                              "{",
                                              "table-border-color-dark: rgb(0, 0, 128);",
                                              "table-border-color-light: rgb(128, 128, 255);",
                                              "}"}) +
                                  linkSheet;
        const QByteArray sheet = sheetBytes({"body { background-image: url('sky blue.gif'); }", "h2", "{",
                                             "font-family: Georgia, serif;", "}"});
        TamselTest::writeFile(
            themes + QStringLiteral("/Sky/Sky.elm"),
            bundleBytes({{"sky blue.gif", kSkyGif}, {"theme.css", sheet}, {"color0.css", colors}}));
        TamselTest::writeFile(themes + QStringLiteral("/Sky/Sky.inf"), "[info]\r\ntitle=Sky\r\n");
    }

    frmDocument& openHome(const QString& file = QStringLiteral("index.htm")) {
        home = addPage(QStringLiteral("W0001"), QStringLiteral("Home"), file, kThemedPage);
        showProject();
        frmDocument* window = openByClick(kHome);
        EXPECT_NE(window, nullptr);
        return *window;
    }

    // Format > Theme, the chooser answered: Sky chosen, its background image on or off, then OK;
    // or Cancel.
    void chooseSky(bool ok, bool background = true) { chooseTheme(QStringLiteral("Sky"), ok, background); }

    // The same with the theme of that title.
    void chooseTheme(const QString& title, bool ok, bool background) {
        bool shown = false;
        QTimer timer;
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<frmMain*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            timer.stop();
            shown = true;
            const auto found = dialog->tvwThemes->findItems(title, Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1);
            QTest::mouseClick(dialog->tvwThemes->viewport(), Qt::LeftButton, {},
                              dialog->tvwThemes->visualItemRect(found.first()).center());
            if (dialog->chkBackgroundImage->isChecked() != background)
                QTest::mouseClick(dialog->chkBackgroundImage, Qt::LeftButton, {},
                                  QPoint(8, dialog->chkBackgroundImage->height() / 2));
            QTest::mouseClick(ok ? dialog->cmdOK : dialog->cmdCancel, Qt::LeftButton);
        });
        timer.start();
        window->MenuFormat(Tool::Theme);
        EXPECT_TRUE(shown) << "the chooser was not shown";
    }

    QString attribute(frmDocument& page, const QString& id, const QString& name) {
        return byId(*page.docDHTMLEditor, id)->getAttribute(name).value_or(QStringLiteral("(none)"));
    }

    QString themes;
    std::shared_ptr<cvProj::Page> home;
};

TEST_F(PageThemeTest, TheChosenThemeGoesIntoThePageAndCancelChangesNothing) {
    frmDocument& page = openHome();
    Platform::Html::HtmlEditor& editor = *page.docDHTMLEditor;
    // The preview has been shown once, so that it holds the page.
    clickTab(page, 2000);
    page.docBrowser->waitWhileBusy();
    clickTab(page, 0);
    const QString before = editor.DocumentHTML();
    const std::shared_ptr<CTheme> themeBefore = page.GetCurrentTheme();

    chooseSky(false);
    EXPECT_EQ(editor.DocumentHTML(), before);
    EXPECT_EQ(page.GetCurrentTheme(), themeBefore);
    EXPECT_EQ(home->ThemeName(), QString());

    chooseSky(true);
    EXPECT_NE(page.GetCurrentTheme(), themeBefore);
    const auto body = editor.DOM()->body();
    EXPECT_EQ(body->getAttribute(QStringLiteral("background")).value_or(QString()),
              QStringLiteral("media/sky_blue.gif"));
    EXPECT_EQ(TamselTest::readFile(preview() + QStringLiteral("/media/sky_blue.gif")), kSkyGif);
    const Platform::Html::DocumentPtr document = editor.DOM();
    EXPECT_EQ(document->property(QStringLiteral("bgColor")).toString().toLower(), QStringLiteral("#c8dcff"));
    EXPECT_EQ(document->property(QStringLiteral("fgColor")).toString().toLower(), QStringLiteral("#102040"));
    EXPECT_EQ(document->property(QStringLiteral("linkColor")).toString().toLower(),
              QStringLiteral("#0000ff"));
    EXPECT_EQ(document->property(QStringLiteral("vlinkColor")).toString().toLower(),
              QStringLiteral("#663399"));
    EXPECT_EQ(document->property(QStringLiteral("alinkColor")).toString().toLower(),
              QStringLiteral("#cc0000"));
    // The preview follows.
    ASSERT_TRUE(page.docBrowser->DOM());
    EXPECT_EQ(page.docBrowser->DOM()->property(QStringLiteral("bgColor")).toString().toLower(),
              QStringLiteral("#c8dcff"));

    const QString font = byId(editor, QStringLiteral("fonted"))->innerHTML();
    EXPECT_EQ(font, QStringLiteral("<font face=\"Georgia, serif\" color=\"#004488\">One</font>"))
        << font.toStdString();
    EXPECT_EQ(byId(editor, QStringLiteral("plain"))->innerHTML(), QStringLiteral("Two"));
    EXPECT_EQ(byId(editor, QStringLiteral("bold"))->innerHTML(), QStringLiteral("<b>Three</b>"));
    for (const QString& table : {QStringLiteral("t1"), QStringLiteral("t2")}) {
        EXPECT_EQ(attribute(page, table, QStringLiteral("bordercolordark")).toUpper(),
                  QStringLiteral("#000080"));
        EXPECT_EQ(attribute(page, table, QStringLiteral("bordercolorlight")).toUpper(),
                  QStringLiteral("#8080FF"));
    }
    EXPECT_EQ(attribute(page, QStringLiteral("c1"), QStringLiteral("bordercolordark")),
              QStringLiteral("(none)"));
    EXPECT_EQ(home->ThemeName(), page.GetCurrentTheme()->CurrentThemeName());
    EXPECT_FALSE(home->ThemeName().isEmpty());
    EXPECT_EQ(home->ThemeFilename(), QStringLiteral("Sky.elm"));
    EXPECT_TRUE(errorLog().isEmpty()) << errorLog().toStdString();
}

TEST_F(PageThemeTest, TheBackgroundAndColoursFollowWhatThereIs) {
    const struct {
        const char* what;
        bool background;
        bool mediaFolder;
        bool image;
        bool linkColor;
        bool otherSkyBlue;
        const char* reference; // "" for none
    } cases[] = {
        {"no background use", false, true, true, true, false, ""},
        {"no media folder", true, false, true, true, false, ""},
        {"a missing image", true, true, false, true, false, ""},
        {"no link colour", true, true, true, false, false, "media/sky_blue.gif"},
        {"another sky_blue.gif in media", true, true, true, true, true, "media/sky_blue_1.gif"},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeSky(c.linkColor ? sheetBytes({"a:link", "{", "color: rgb(0, 0, 255);", "}"}) : QByteArray());
        const QString folder = QStringLiteral("f%1").arg(++round);
        const QString media = preview() + QLatin1Char('/') + folder + QStringLiteral("/media");
        addFolder(QStringLiteral("W0001"), folder);
        if (!c.mediaFolder)
            QDir(media).removeRecursively();
        if (c.otherSkyBlue)
            TamselTest::writeFile(media + QStringLiteral("/sky_blue.gif"), "GIF89a someone else's");
        const QString key = QStringLiteral("W0001F%1").arg(round, 4, 10, QLatin1Char('0'));
        const auto page =
            addPage(key, QStringLiteral("Page"), folder + QStringLiteral("/index.htm"), kThemedPage);
        showProject();
        frmDocument* window = openByClick(page->ID());
        ASSERT_NE(window, nullptr);
        if (!c.image) {
            // The image is gone from the theme's work folder by the time the theme is applied.
            CTheme::setSelectThemeHook([&](const std::shared_ptr<CTheme>& theme, QWidget*) -> qint32 {
                theme->ClearAndLoad(themes + QStringLiteral("/Sky/Sky.elm"));
                theme->setUseBackgroundImage(true);
                QFile::remove(Settings::instance().ThemePreviewFolder + QStringLiteral("/sky blue.gif"));
                return 1;
            });
            window->docDHTMLEditor->DOM()->body()->setAttribute(QStringLiteral("background"),
                                                                QStringLiteral("old.gif"));
            this->window->MenuFormat(Tool::Theme);
            cvTheme::InstallChooser();
        } else {
            window->docDHTMLEditor->DOM()->body()->setAttribute(QStringLiteral("background"),
                                                                QStringLiteral("old.gif"));
            chooseSky(true, c.background);
        }
        const auto body = window->docDHTMLEditor->DOM()->body();
        EXPECT_EQ(body->getAttribute(QStringLiteral("background")).value_or(QString()),
                  QString::fromLatin1(c.reference));
        const QString link = window->docDHTMLEditor->DOM()->property(QStringLiteral("linkColor")).toString();
        EXPECT_EQ(link.isEmpty(), !c.linkColor) << link.toStdString();
        if (c.otherSkyBlue) {
            EXPECT_EQ(TamselTest::readFile(media + QStringLiteral("/sky_blue.gif")), "GIF89a someone else's");
            EXPECT_EQ(TamselTest::readFile(media + QStringLiteral("/sky_blue_1.gif")), kSkyGif);
        }
        if (!*c.reference && c.mediaFolder) {
            EXPECT_FALSE(QFileInfo::exists(media + QStringLiteral("/sky_blue.gif")));
        }
        TamselProject::HideAllDocuments(false);
        deleteClosedWindows();
    }
}

// A theme's pictures come from its own bundle only, and only pictures: a bundle whose background
// names a file outside it, or holds no picture under a picture's name, puts nothing into the page's
// media folder and no background into the page; the second is named to the user.
TEST_F(PageThemeTest, AHostileBundlePutsNothingFromOutsideIntoThePage) {
    const QString secret = env->path(QStringLiteral("outside/id_rsa"));
    TamselTest::writeFile(secret, "-----BEGIN OPENSSH PRIVATE KEY-----\n");
    QByteArray climb;
    for (int i = 0; i < 30; ++i)
        climb += "../";
    const QByteArray away = climb + QFile::encodeName(secret).mid(1);
    const struct {
        const char* title;
        QByteArray sheet;
        QList<std::pair<QByteArray, QByteArray>> files;
        bool told;
    } cases[] = {
        {"Trap", "body { background-image: url('" + away + "'); }\r\n", {}, false},
        {"Absolute", "body { background-image: url('" + QFile::encodeName(secret) + "'); }\r\n", {}, false},
        {"Fake",
         "body { background-image: url('fake.gif'); }\r\n",
         {{"fake.gif", "-----BEGIN OPENSSH"}},
         true},
    };
    frmDocument& page = openHome();
    const QString media = preview() + QStringLiteral("/media");
    const QStringList before = QDir(media).entryList(QDir::Files);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const QString title = QLatin1String(c.title);
        QList<std::pair<QByteArray, QByteArray>> files = c.files;
        files.append({"theme.css", c.sheet});
        TamselTest::writeFile(themes + QLatin1Char('/') + title + QLatin1Char('/') + title +
                                  QStringLiteral(".elm"),
                              bundleBytes(files));
        TamselTest::writeFile(themes + QLatin1Char('/') + title + QLatin1Char('/') + title +
                                  QStringLiteral(".inf"),
                              "[info]\r\ntitle=" + QByteArray(c.title) + "\r\n");
        page.docDHTMLEditor->DOM()->body()->setAttribute(QStringLiteral("background"),
                                                         QStringLiteral("old.gif"));
        if (c.told)
            responder.expectMessage(Platform::Ui::vbOK, QStringLiteral("is not a picture"));
        chooseTheme(title, true, true);
        EXPECT_EQ(page.docDHTMLEditor->DOM()->body()->getAttribute(QStringLiteral("background")),
                  std::nullopt);
        EXPECT_EQ(QDir(media).entryList(QDir::Files), before);
    }
    EXPECT_EQ(TamselTest::readFile(secret), "-----BEGIN OPENSSH PRIVATE KEY-----\n");
}

} // namespace
