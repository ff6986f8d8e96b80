// The image dialog's "Image Library" and "Theme Images" pages in the real main window: the folder
// tree of the library, the thumbnail rows, a click on a thumbnail and the images of the page's
// theme.
#include "ImageDialogTesting.h"
#include "TestTheme.h"

#include "FunctionLibrary/FormatFunctions.h"
#include "Platform/Html/Browser.h"
#include "Platform/Html/Document.h"
#include "Platform/Html/Element.h"
#include "Platform/Html/ElementCollection.h"
#include "Platform/Ui/CommandBand.h"
#include "Platform/Ui/CommandBar.h"
#include "Platform/Ui/CommandTool.h"
#include "core/BarTools.h"
#include "core/Settings.h"
#include "core/ToolIds.h"
#include "cvTheme/CTheme.h"
#include "dialogs/media/frmElementImage.h"
#include "editor/SelectedElement.h"
#include "mainwindow/PaneState.h"
#include "mainwindow/frmMDIMain.h"
#include "support/TestEnvironment.h"
#include "support/ToolPrinting.h"

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace Tool = TamselCore::Tool;
using ImageDialogTesting::gif;
using ImageDialogTesting::whenShown;
using Platform::Html::ElementPtr;
using TamselCore::ToolOf;
using TamselDialogs::frmElementImage;
using TamselEditor::frmDocument;

namespace {

// A picture of that size as PNG bytes.
QByteArray png(int width, int height, const QColor& color = QColor(40, 120, 200)) {
    // The buffer writes straight into bytes and has to be open for writing before the save. The
    // default colour matters to the callers: its blue part of 200 is what the row test looks for
    // in a thumbnail's centre pixel.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// One thumbnail row as the thumbnail pane shows it.
struct Row {
    QString src;
    QString id;
    // Each field is set by parseRow; the -1 is a size that no row can show, since the pattern
    // takes digits only.
    int width = -1;
    int height = -1;
    QString text;
};

// Matches the whole row from start to end, so any other markup, a second row or an empty string
// gives nullopt. The font tag is not closed in the expected row: the last group runs up to the
// closing cell, so a closing font tag would turn up in the text and fail its comparison.
std::optional<Row> parseRow(const QString& html) {
    static const QRegularExpression pattern(QStringLiteral(
        "^<tr><td width=120 height=60 valign=top><img src=\"([^\"]*)\" ID=\"([^\"]*)\" width=(\\d+) "
        "height=(\\d+)></td><td height=60 valign=top><font face=Verdana size=1>(.*)</td></tr>\r\n$"));
    const QRegularExpressionMatch match = pattern.match(html);
    if (!match.hasMatch())
        return std::nullopt;
    return Row{match.captured(1), match.captured(2), match.captured(3).toInt(), match.captured(4).toInt(),
               match.captured(5)};
}

// The picture a data address carries.
QImage dataImage(const QString& src) {
    // An address without this exact prefix gives a null image. Its size is 0 x 0, so the caller's
    // size check fails instead of reading pixels from something else.
    const QString prefix = QStringLiteral("data:image/png;base64,");
    if (!src.startsWith(prefix))
        return {};
    return QImage::fromData(QByteArray::fromBase64(src.mid(prefix.size()).toLatin1()), "PNG");
}

TEST(ImageLibraryRows, EachPictureIsScaledToItsThumbnail) {
    TamselTest::TestEnvironment env;
    // Pictures up to 200 pixels keep their size and larger ones shrink. The photo's size fits a
    // scale cut to a whole percent: 200 / 600 is 33 %, so 600 becomes 198 and 450 becomes 148.5,
    // cut to 148. The wide picture has the same shape, but its scale is exactly 50 %, so it
    // reaches 200 x 150. A width of 0 marks the file that is no picture.
    const struct {
        const char* name;
        QByteArray bytes;
        int width;
        int height;
    } cases[] = {
        {"small.png", png(199, 199), 199, 199},
        {"banner.png", png(1000, 200), 200, 40},
        {"photo.png", png(600, 450), 198, 148},
        {"wide.png", png(400, 300), 200, 150},
        {"broken.png", QByteArray("not a picture"), 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path =
            env.path(QStringLiteral("rows")) + QLatin1Char('/') + QString::fromLatin1(c.name);
        TamselTest::writeFile(path, c.bytes);
        // The rows are built by a static function from the path alone, so this test needs files on
        // disk but no dialog and no main window.
        const std::optional<Row> row = parseRow(frmElementImage::BuildPreviewHTML(path));
        ASSERT_TRUE(row) << frmElementImage::BuildPreviewHTML(path).toStdString();
        EXPECT_EQ(row->id, path);
        EXPECT_EQ(row->width, c.width);
        EXPECT_EQ(row->height, c.height);
        // The size shown is that of the file as written, not that of the scaled picture in the
        // row.
        EXPECT_EQ(row->text, QString::fromLatin1(c.name) + QStringLiteral("<br>") +
                                 FunctionLibrary::FormatByteSize(static_cast<float>(c.bytes.size())));
        // The row carries the picture at its thumbnail size, never the whole file.
        const QImage thumbnail = dataImage(row->src);
        // A file that cannot be read as a picture still gets its row with id, name and size, but
        // with an empty source and 0 x 0.
        if (c.width == 0) {
            EXPECT_EQ(row->src, QString());
        } else {
            EXPECT_EQ(thumbnail.size(), QSize(c.width, c.height));
            // The size alone would also fit a blank image. The test pictures have one colour and
            // PNG loses nothing, so the centre pixel keeps its blue of 200 through the scaling.
            EXPECT_EQ(thumbnail.pixelColor(c.width / 2, c.height / 2).blue(), 200);
        }
    }

    // A name that HTML would read otherwise stays one value and one text.
    const QString odd = env.path(QStringLiteral("rows")) + QStringLiteral("/a\"b&<c>.png");
    // The name holds the characters that HTML treats specially, and the two places need different
    // escapes. In the quoted ID a quote would end the value and becomes &quot;, while > may stay;
    // in the text the quote may stay, but > is escaped with & and <.
    TamselTest::writeFile(odd, png(10, 10));
    const QString html = frmElementImage::BuildPreviewHTML(odd);
    EXPECT_TRUE(html.contains(QStringLiteral(" ID=\"") + env.path(QStringLiteral("rows")) +
                              QStringLiteral("/a&quot;b&amp;&lt;c>.png\"")))
        << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("size=1>a\"b&amp;&lt;c&gt;.png<br>"))) << html.toStdString();

    // A missing file gives no row at all, unlike the broken picture above, which keeps a row of
    // size 0 x 0.
    EXPECT_EQ(
        frmElementImage::BuildPreviewHTML(env.path(QStringLiteral("rows")) + QStringLiteral("/none.png")),
        QString());
}

// Drives the dialog as a user does, with clicks on its tabs, its folder tree and its thumbnail
// page. The helpers that use ASSERT end only themselves when they fail: the calling test runs on,
// so what follows them has to bear that.
class ImageLibraryTest : public ImageDialogTesting::ImagePageTest {
protected:
    // The extensions are set on the class and not on one dialog, so a list set by one test would
    // reach the next. They are put back before the base class takes its window down.
    void TearDown() override {
        frmElementImage::SetExtensions({});
        ImagePageTest::TearDown();
    }

    // A library of our own: a.gif, b.TXT and c.Png, and a folder "names" holding a picture whose
    // name has a quote and a "#".
    QString makeLibrary() {
        // The sizes are chosen for the tests that follow: 40 x 30 fits a thumbnail as it is, while
        // 300 x 150 has to be scaled, which tells a picture's natural size from its thumbnail's.
        // The mixed case of .TXT and .Png tests the extension filter both ways.
        const QString library = env->path(QStringLiteral("library"));
        TamselTest::writeFile(library + QStringLiteral("/a.gif"), gif(40, 30));
        TamselTest::writeFile(library + QStringLiteral("/b.TXT"), "text");
        TamselTest::writeFile(library + QStringLiteral("/c.Png"), png(300, 150));
        TamselTest::writeFile(library + QStringLiteral("/names/say \"hi\" #2.png"), png(80, 60));
        // The settings are one shared object, so a test calls this before it opens the dialog. The
        // returned path has no slash at its end; the tests append "/a.gif" and the like to get the
        // expected ids.
        TamselCore::Settings::instance().ImageLibraryFolder = library;
        return library;
    }

    // A real click on a page of the dialog's tab strip.
    static void clickTab(frmElementImage& dialog, int index) {
        // A disabled tab ignores the click and the index stays as it was, so the check also
        // catches a page that is switched off.
        QTabBar* tabs = dialog.tabMain->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
        ASSERT_EQ(dialog.tabMain->currentIndex(), index);
    }
    // A real click on a node of the folder tree.
    static void clickNode(frmElementImage& dialog, QTreeWidgetItem* node) {
        // The node often comes straight from child(), which gives null for a name it does not
        // find; this check turns that into a failure instead of a crash.
        ASSERT_NE(node, nullptr);
        QTreeWidget* tree = dialog.tvwFolders;
        // The item must be scrolled into view first, since the rectangle of an item outside the
        // viewport lies outside it too and the click would miss. The rectangle is in viewport
        // coordinates, so the viewport gets the click, not the tree.
        tree->scrollToItem(node);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
        ASSERT_EQ(tree->currentItem(), node);
    }
    // Looks at direct children only and takes a null node, so that calls can be nested. A folder
    // below a closed node is not found until opening that node has replaced its placeholder.
    static QTreeWidgetItem* child(QTreeWidgetItem* node, const QString& text) {
        for (int i = 0; node && i < node->childCount(); ++i)
            if (node->child(i)->text(0) == text)
                return node->child(i);
        return nullptr;
    }
    // Reads one role of each direct child, in tree order: the visible name by default, or the key.
    // A null node gives an empty list too, so an empty result proves a folder childless only if
    // the folder is known to exist.
    static QStringList texts(QTreeWidgetItem* node, int role = Qt::DisplayRole) {
        QStringList list;
        for (int i = 0; node && i < node->childCount(); ++i)
            list << node->child(i)->data(0, role).toString();
        return list;
    }
    // Waits until the thumbnail pane shows a table whose images carry these ids, in order.
    static ::testing::AssertionResult showsThumbnails(frmElementImage& dialog, const QStringList& ids) {
        QStringList shown;
        // The page loads on its own time, so the whole state is read again on each try. Requiring
        // exactly one table makes an empty id list mean a finished table without pictures, and not
        // a page that has yet to load.
        const bool done = HtmlTest::waitUntil([&] {
            if (dialog.wbThumbnails->Busy())
                return false;
            const auto document = dialog.wbThumbnails->DOM();
            if (!document || document->all().tags(QStringLiteral("TABLE")).length() != 1)
                return false;
            // Each try starts a new list. The last one read stays in shown for the failure
            // message.
            shown.clear();
            for (const ElementPtr& img : document->images().toList())
                shown << img->id();
            return shown == ids;
        });
        if (done)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "thumbnails of " << shown.join(QStringLiteral(", ")).toStdString() << " instead of "
               << ids.join(QStringLiteral(", ")).toStdString();
    }
    // A thumbnail's element id is the full path of its file, so the path finds it. The escapes in
    // the markup are gone by then, since the page's parser has resolved them.
    static ElementPtr thumbnail(frmElementImage& dialog, const QString& path) {
        return HtmlTest::byId(*dialog.wbThumbnails, path);
    }
    // Selects the element as a click on it does and chooses View > Properties.
    void properties(frmDocument& page, const QString& id) {
        // The selection is shared state that the command works from, so it and the focus pane are
        // set before the menu is used.
        TamselEditor::SelectedElement() = HtmlTest::byId(editor(page), id);
        TamselMainWindow::PaneState::SetFocusPane(TamselMainWindow::PaneState::Editor);
        Platform::Ui::CommandBand& view = window->barMain->band(QStringLiteral("mnuView"));
        // The menu is not really opened here, so its signal is sent by hand to let the program
        // bring its tools up to date. An action that is still disabled would ignore the trigger.
        emit view.menu()->aboutToShow();
        ToolOf(view, Tool::Properties).action()->trigger();
    }
};

// The library the program ships: its folders are listed under the library's own node, a folder
// with folders inside gets a placeholder that expanding replaces by the real folders, and each
// folder shows the thumbnails of its pictures.
TEST_F(ImageLibraryTest, TheShippedLibraryListsItsFoldersAndReadsDeeperOnesWhenOpened) {
    openPage("<p id=p>text</p>");
    // The setting's default folder.
    const QString library = TamselTest::dataDir() + QStringLiteral("/media/clipart");
    TamselCore::Settings::instance().ImageLibraryFolder = library;
    bool shown = false;
    // The handler must be armed before the command runs, because the command returns only when the
    // modal dialog has closed. The handler therefore runs inside that call, while the locals it
    // captures by reference are still alive. A failed ASSERT in it leaves only the handler, and
    // whenShown then cancels the dialog.
    whenShown<frmElementImage>([&](frmElementImage& dialog) {
        shown = true;
        ASSERT_TRUE(dialog.tabMain->isTabEnabled(1));
        // The thumbnail pane is shared by the library page (index 1) and the theme page (index 2)
        // and stays hidden on "General" (index 0).
        EXPECT_FALSE(dialog.fraThumbnails->isVisible());
        clickTab(dialog, 1);
        EXPECT_TRUE(dialog.fraThumbnails->isVisible());
        ASSERT_EQ(dialog.tvwFolders->topLevelItemCount(), 1);
        QTreeWidgetItem* root = dialog.tvwFolders->topLevelItem(0);
        EXPECT_EQ(root->text(0), QStringLiteral("clipart"));
        EXPECT_EQ(root->data(0, frmElementImage::NodeKeyRole).toString(), QStringLiteral("1IL"));
        // The path is cleaned before it is compared, so a slash at its end or a doubled one in the
        // node's tag makes no difference.
        EXPECT_EQ(QDir::cleanPath(root->data(0, frmElementImage::NodeTagRole).toString()), library);
        EXPECT_TRUE(root->isExpanded());
        EXPECT_EQ(texts(root), QStringList({QStringLiteral("Arrows"), QStringLiteral("Scenes"),
                                            QStringLiteral("Shapes")}));
        // A key is the parent's key plus the folder's place among its siblings, counted from 1.
        // Scenes is second and gets 1IL_2, so its first folder Skies gets 1IL_2_1 further down.
        EXPECT_EQ(texts(root, frmElementImage::NodeKeyRole),
                  QStringList({QStringLiteral("1IL_1"), QStringLiteral("1IL_2"), QStringLiteral("1IL_3")}));
        EXPECT_EQ(dialog.lblFolders->text(), QStringLiteral("&Folders:"));
        EXPECT_TRUE(showsThumbnails(dialog, {})) << "the library's own folder holds no pictures";

        QTreeWidgetItem* scenes = child(root, QStringLiteral("Scenes"));
        // The single "\\" child is the placeholder: it gives Scenes something to expand before its
        // folders have been read. Arrows has no folders inside and so has no child at all.
        EXPECT_EQ(texts(scenes), QStringList({QStringLiteral("\\")}));
        EXPECT_EQ(texts(child(root, QStringLiteral("Arrows"))), QStringList());
        clickNode(dialog, scenes);
        // The folder is taken from the node's tag, so the expected ids begin with the same
        // spelling of the path that the tree holds.
        const QString scenesFolder = scenes->data(0, frmElementImage::NodeTagRole).toString();
        const QStringList scenePictures = {scenesFolder + QStringLiteral("/dunes.jpg"),
                                           scenesFolder + QStringLiteral("/hills.jpg")};
        EXPECT_TRUE(showsThumbnails(dialog, scenePictures));

        // Opening the folder with the keyboard reads its folders.
        dialog.tvwFolders->setFocus();
        // The Right key opens the current node, which the click above made Scenes. The selection
        // does not move, so the same thumbnails are expected afterwards.
        QTest::keyClick(dialog.tvwFolders, Qt::Key_Right);
        EXPECT_TRUE(scenes->isExpanded());
        EXPECT_EQ(texts(scenes), QStringList({QStringLiteral("Skies")}));
        EXPECT_EQ(texts(scenes, frmElementImage::NodeKeyRole), QStringList({QStringLiteral("1IL_2_1")}));
        EXPECT_EQ(dialog.lblFolders->text(), QStringLiteral("&Folders:"));
        EXPECT_TRUE(showsThumbnails(dialog, scenePictures));
        // Skies can be looked up only now; before the expansion the only child of Scenes was the
        // placeholder.
        QTreeWidgetItem* skies = child(scenes, QStringLiteral("Skies"));
        clickNode(dialog, skies);
        const QString skiesFolder = skies->data(0, frmElementImage::NodeTagRole).toString();
        EXPECT_TRUE(showsThumbnails(
            dialog, {skiesFolder + QStringLiteral("/dawn.jpg"), skiesFolder + QStringLiteral("/dusk.jpg")}));

        // Back on "General" the pane goes; coming back shows the chosen folder again.
        clickTab(dialog, 0);
        EXPECT_FALSE(dialog.fraThumbnails->isVisible());
        clickTab(dialog, 1);
        // Compares the item itself and not its name, so the tree must keep its nodes when the page
        // is left and entered again.
        EXPECT_EQ(dialog.tvwFolders->currentItem(), skies);
        EXPECT_TRUE(showsThumbnails(
            dialog, {skiesFolder + QStringLiteral("/dawn.jpg"), skiesFolder + QStringLiteral("/dusk.jpg")}));
        dialog.cmdOK[1]->click();
    });
    window->MenuInsert(Tool::InsertImage);
    EXPECT_TRUE(shown);
}

// Only pictures are listed, whatever the case of their extension; a click on one makes it the
// source with its caption and natural size and goes back to "General"; a name with a quote and a
// "#" comes back whole from the click and is inserted.
TEST_F(ImageLibraryTest, AClickOnAThumbnailMakesItTheSource) {
    frmDocument& page = openPage("<p id=p>text</p>");
    const QString library = makeLibrary();
    const QString named = library + QStringLiteral("/names/say \"hi\" #2.png");
    HtmlTest::placeCaret(editor(page), HtmlTest::byId(editor(page), QStringLiteral("p")));
    bool shown = false;
    whenShown<frmElementImage>([&](frmElementImage& dialog) {
        shown = true;
        clickTab(dialog, 1);
        // b.TXT is left out in spite of its place between the two, and so is the picture in
        // "names", since a folder shows only its own files.
        ASSERT_TRUE(showsThumbnails(
            dialog, {library + QStringLiteral("/a.gif"), library + QStringLiteral("/c.Png")}));
        // A click beside the pictures chooses nothing.
        int clicks = 0;
        // A click beside the pictures has no effect to wait for, so the clicks are counted.
        // Without the wait the checks below would pass before the click had been handled at all.
        QObject::connect(dialog.wbThumbnails, &Platform::Html::HtmlView::onclick, &dialog,
                         [&clicks] { ++clicks; });
        // Each row has one FONT element for its text, so two rows give two of them, and item 1 is
        // the text beside c.Png.
        const auto cells = dialog.wbThumbnails->DOM()->all().tags(QStringLiteral("FONT"));
        ASSERT_EQ(cells.length(), 2);
        HtmlTest::click(*dialog.wbThumbnails, cells.item(1));
        ASSERT_TRUE(HtmlTest::waitUntil([&] { return clicks == 1; }));
        EXPECT_EQ(dialog.tabMain->currentIndex(), 1);
        EXPECT_EQ(dialog.source(), QString());

        HtmlTest::click(*dialog.wbThumbnails, thumbnail(dialog, library + QStringLiteral("/c.Png")));
        // The click reaches the dialog through the page's events and not within the call, so the
        // change back to "General" is awaited before anything is read.
        ASSERT_TRUE(HtmlTest::waitUntil([&] { return dialog.tabMain->currentIndex() == 0; }));
        EXPECT_EQ(dialog.source(), library + QStringLiteral("/c.Png"));
        // Only the part before the first space is compared. The name stands in lower case there,
        // although the file is c.Png and the source keeps that spelling.
        EXPECT_EQ(dialog.txtCaption->text().section(QLatin1Char(' '), 0, 0), QStringLiteral("c.png"));
        // These are the 300 x 150 of the file, not the size of the scaled thumbnail that was
        // clicked.
        EXPECT_EQ(dialog.txtSize[0]->text(), QStringLiteral("300"));
        EXPECT_EQ(dialog.txtSize[1]->text(), QStringLiteral("150"));
        EXPECT_EQ(dialog.DefaultImgWidth(), 300);
        EXPECT_EQ(dialog.DefaultImgHeight(), 150);
        EXPECT_EQ(dialog.lblInfoVal[2]->text(), QStringLiteral("300 W x 150 H pixels"));
        EXPECT_TRUE(dialog.cmdOK[0]->isEnabled());

        clickTab(dialog, 1);
        clickNode(dialog, child(dialog.tvwFolders->topLevelItem(0), QStringLiteral("names")));
        ASSERT_TRUE(showsThumbnails(dialog, {named}));
        // The quotes would end an HTML attribute and the "#" would start a fragment in an address,
        // so the exact comparison below shows that the path survives both.
        HtmlTest::click(*dialog.wbThumbnails, thumbnail(dialog, named));
        ASSERT_TRUE(HtmlTest::waitUntil([&] { return dialog.tabMain->currentIndex() == 0; }));
        EXPECT_EQ(dialog.source(), named);
        EXPECT_EQ(dialog.txtSize[0]->text(), QStringLiteral("80"));
        dialog.cmdOK[0]->click();
    });
    // Runs the command through the tool on the Insert bar, where the other tests call MenuInsert
    // directly.
    ToolOf(window->barMain->band(QStringLiteral("Insert")), Tool::InsertImage).action()->trigger();
    ASSERT_TRUE(shown);

    const QList<ElementPtr> inserted = images(page);
    ASSERT_EQ(inserted.size(), 1);
    // The page refers to a file under media/ and not to the library. The bytes are compared and
    // not the names, so the copy may be called something else.
    const QString src = inserted.at(0)->getAttribute(QStringLiteral("src")).value_or(QString());
    ASSERT_TRUE(src.startsWith(QStringLiteral("media/"))) << src.toStdString();
    EXPECT_EQ(TamselTest::readFile(preview() + QLatin1Char('/') + src), TamselTest::readFile(named));
}

// In rollover mode a thumbnail fills the rollover page that is current; looking at the library
// without choosing keeps the natural size that the aspect ratio works from.
TEST_F(ImageLibraryTest, RolloverPagesAndTheNaturalSizeFollowTheClick) {
    frmDocument& page = openPage("<img id=logo src=\"media/logo.gif\" width=120 height=60>");
    // The file is 240 x 120, twice the size in the tag. The 120 expected below therefore shows
    // that the dialog works from the tag's size and not from the file's header.
    TamselTest::writeFile(preview() + QStringLiteral("/media/logo.gif"), gif(240, 120));
    const QString library = makeLibrary();
    bool shown = false;
    whenShown<frmElementImage>([&](frmElementImage& dialog) {
        shown = true;
        EXPECT_EQ(dialog.DefaultImgWidth(), 120);
        clickTab(dialog, 1);
        ASSERT_TRUE(showsThumbnails(
            dialog, {library + QStringLiteral("/a.gif"), library + QStringLiteral("/c.Png")}));
        // Leaves the library without a choice; the sizes below must be those from before the
        // visit.
        clickTab(dialog, 0);
        EXPECT_EQ(dialog.DefaultImgWidth(), 120);
        EXPECT_EQ(dialog.DefaultImgHeight(), 60);
        EXPECT_EQ(dialog.txtSize[0]->text(), QStringLiteral("120"));

        // Switches rollover on and makes the second picture's page current. The next thumbnail
        // goes to the record of that index, while record 0 keeps the logo.
        dialog.chkMouseOver->click();
        QTest::mouseClick(dialog.tabMouseOvers, Qt::LeftButton, {},
                          dialog.tabMouseOvers->tabRect(1).center());
        ASSERT_EQ(dialog.tabMouseOvers->currentIndex(), 1);
        clickTab(dialog, 1);
        ASSERT_TRUE(showsThumbnails(
            dialog, {library + QStringLiteral("/a.gif"), library + QStringLiteral("/c.Png")}));
        HtmlTest::click(*dialog.wbThumbnails, thumbnail(dialog, library + QStringLiteral("/a.gif")));
        ASSERT_TRUE(HtmlTest::waitUntil([&] { return dialog.tabMain->currentIndex() == 0; }));
        EXPECT_EQ(dialog.MouseOverRecords()[1].source, library + QStringLiteral("/a.gif"));
        EXPECT_EQ(dialog.MouseOverRecords()[1].fileName, QStringLiteral("a.gif"));
        EXPECT_EQ(dialog.MouseOverRecords()[0].source, QStringLiteral("media/logo.gif"));
        // The 40 x 30 comes from the chosen file, while the size fields stay at the first
        // picture's 120.
        EXPECT_EQ(dialog.lblSecondaryInfoVal[2]->text(), QStringLiteral("40 W x 30 H pixels"));
        EXPECT_EQ(dialog.tabMouseOvers->currentIndex(), 1);
        EXPECT_EQ(dialog.txtSize[0]->text(), QStringLiteral("120")) << "the two pictures share one size";
        EXPECT_TRUE(dialog.cmdOK[0]->isEnabled());
        dialog.cmdOK[1]->click();
    });
    properties(page, QStringLiteral("logo"));
    EXPECT_TRUE(shown);
}

// The page's theme offers its 23 base images in their order, read from the folder the theme was
// unpacked into; a name that leads out of that folder does not leave it. A page without a theme
// keeps the page off.
TEST_F(ImageLibraryTest, ThemeImagesShowTheThemesBaseImagesInOrder) {
    frmDocument& page = openPage("<p id=p>text</p>");
    const QString folder = TamselCore::Settings::instance().ThemePreviewFolder;
    // Puts a real picture just outside the theme's folder. A missing file gets no row anyway, so
    // without this one the test could not tell a refused name from one that found nothing.
    TamselTest::writeFile(QFileInfo(folder).absolutePath() + QStringLiteral("/x.gif"), gif(20, 20));

    // With -1 no image is left out and the list has 23 ids. With 3 it has 22, and everything
    // behind the gap moves up: at(4) is then image5.png instead of image4.png.
    const auto expectedIds = [&](int outside) {
        QStringList ids;
        for (int i = 0; i < 23; ++i)
            if (i != outside)
                ids << QDir(folder).filePath(QStringLiteral("image%1.png").arg(i));
        return ids;
    };

    for (int outside : {-1, 3}) {
        SCOPED_TRACE(outside < 0 ? "23 images" : "one name outside the folder");
        // Each round gives the page its theme before the dialog opens, as the dialog is expected
        // to offer the theme page at once.
        page.SetCurrentTheme(ImageDialogTesting::loadTestTheme(
            env->path(QStringLiteral("bundles")) + QStringLiteral("/test.elm"), folder, outside));
        bool shown = false;
        whenShown<frmElementImage>([&](frmElementImage& dialog) {
            shown = true;
            ASSERT_TRUE(dialog.tabMain->isTabEnabled(2));
            clickTab(dialog, 2);
            EXPECT_TRUE(dialog.fraThumbnails->isVisible());
            EXPECT_TRUE(showsThumbnails(dialog, expectedIds(outside)));
            // nullopt means that the table has no border attribute at all, which differs from an
            // empty one.
            EXPECT_EQ(dialog.wbThumbnails->DOM()
                          ->all()
                          .tags(QStringLiteral("TABLE"))
                          .item(0)
                          ->getAttribute(QStringLiteral("border")),
                      std::nullopt);
            HtmlTest::click(*dialog.wbThumbnails, thumbnail(dialog, expectedIds(outside).at(4)));
            ASSERT_TRUE(HtmlTest::waitUntil([&] { return dialog.tabMain->currentIndex() == 0; }));
            EXPECT_EQ(dialog.source(), expectedIds(outside).at(4));
            dialog.cmdOK[1]->click();
        });
        window->MenuInsert(Tool::InsertImage);
        EXPECT_TRUE(shown);
    }

    // A newly made theme object stands for a page without a theme. Only the theme page is switched
    // off by it; the library page stays open.
    page.SetCurrentTheme(std::make_shared<cvTheme::CTheme>());
    whenShown<frmElementImage>([&](frmElementImage& dialog) {
        EXPECT_TRUE(dialog.tabMain->isTabEnabled(1));
        EXPECT_FALSE(dialog.tabMain->isTabEnabled(2));
        dialog.cmdOK[1]->click();
    });
    window->MenuInsert(Tool::InsertImage);
}

} // namespace
