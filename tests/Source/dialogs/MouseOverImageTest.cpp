// The rollover image of the image dialog on real pages in the real main window: its two pictures
// chosen on their pages, the image and its anchor written at OK, an image turned into a rollover
// in place, and a rollover taken apart again.
#include "ImageDialogTesting.h"

#include "FunctionLibrary/PathFunctions.h"
#include "Platform/Html/Browser.h"
#include "Platform/Html/Document.h"
#include "Platform/Html/Element.h"
#include "Platform/Html/ElementCollection.h"
#include "Platform/Html/HtmlEditor.h"
#include "Platform/Ui/CommandBand.h"
#include "Platform/Ui/CommandBar.h"
#include "Platform/Ui/CommandTool.h"
#include "core/BarTools.h"
#include "core/ToolIds.h"
#include "cvProj/Attachments.h"
#include "cvProj/Page.h"
#include "dialogs/media/frmElementImage.h"
#include "editor/SelectedElement.h"
#include "editor/frmDocument.h"
#include "mainwindow/PaneState.h"
#include "mainwindow/frmMDIMain.h"
#include "project/ProjectItems.h"
#include "support/ToolPrinting.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QWebEngineView>
#include <gtest/gtest.h>

namespace Tool = TamselCore::Tool;
using ImageDialogTesting::gif;
using ImageDialogTesting::whenShown;
using Platform::Html::ElementPtr;
using TamselCore::ToolOf;
using TamselDialogs::frmElementImage;
using TamselEditor::frmDocument;

namespace {

QString swapIn(const QString& id) {
    const QString image = QStringLiteral("document['%1']").arg(id);
    return QStringLiteral("%1.imgRolln=%1.src;%1.src=%1.lowsrc;").arg(image);
}

class MouseOverImageTest : public ImageDialogTesting::ImagePageTest {
protected:
    void TearDown() override {
        frmElementImage::SetMouseOverClock({});
        ImagePageTest::TearDown();
    }

    ElementPtr byId(frmDocument& page, const QString& id) { return HtmlTest::byId(editor(page), id); }
    static QString attribute(const ElementPtr& element, const char* name) {
        return element->getAttribute(QString::fromLatin1(name)).value_or(QStringLiteral("<none>"));
    }
    QString media() const { return preview() + QStringLiteral("/media"); }
    QString picture(const char* name, quint16 width, quint16 height) {
        const QString path =
            env->path(QStringLiteral("pictures")) + QLatin1Char('/') + QString::fromLatin1(name);
        TamselTest::writeFile(path, gif(width, height));
        return path;
    }
    // The page's attachments filed under the file's path in the media folder.
    QList<std::shared_ptr<cvProj::Attachment>> attachmentsOf(const char* name) {
        QList<std::shared_ptr<cvProj::Attachment>> found;
        const QString path = QDir::cleanPath(media() + QLatin1Char('/') + QString::fromLatin1(name));
        for (const auto& attachment : *TamselProject::GetPage(kHome)->Attachments())
            if (QDir::cleanPath(attachment->Filename()) == path)
                found << attachment;
        return found;
    }
    void addAttachment(const char* name) {
        const auto attachment = TamselProject::GetPage(kHome)->Attachments()->Add();
        attachment->setFilename(FunctionLibrary::BuildPath(media(), QString::fromLatin1(name)));
    }
    // Selects the element as a click on it does and chooses View > Properties.
    void properties(frmDocument& page, const QString& id) {
        TamselEditor::SelectedElement() = byId(page, id);
        TamselMainWindow::PaneState::SetFocusPane(TamselMainWindow::PaneState::Editor);
        Platform::Ui::CommandBand& view = window->barMain->band(QStringLiteral("mnuView"));
        emit view.menu()->aboutToShow();
        ToolOf(view, Tool::Properties).action()->trigger();
    }
    // A real click on a page of the rollover tab strip.
    static void clickPage(frmElementImage& dialog, int index) {
        QTest::mouseClick(dialog.tabMouseOvers, Qt::LeftButton, {},
                          dialog.tabMouseOvers->tabRect(index).center());
        ASSERT_EQ(dialog.tabMouseOvers->currentIndex(), index);
    }
    // Ticks Mouse Over and chooses the secondary picture on its page, as the media source dialog
    // hands it over.
    static void makeRollover(frmElementImage& dialog, const QString& secondary) {
        dialog.chkMouseOver->click();
        clickPage(dialog, 1);
        dialog.SetMediaSource(0, secondary);
    }
};

// A new rollover image: OK waits for both pictures; the secondary picture keeps the primary
// one's size and caption; both files are copied into the media folder and the secondary one is
// attached to the page once. Two rollovers made in the same second get ids of their own.
TEST_F(MouseOverImageTest, InsertWritesBothPicturesAndOneAttachment) {
    frmDocument& page = openPage("<p id=p>text</p>");
    QDir(media()).removeRecursively();
    frmElementImage::SetMouseOverClock([] { return QDateTime(QDate(2026, 3, 5), QTime(9, 7, 3)); });
    const QString primary = picture("a.gif", 200, 100);
    const QString secondary = picture("b.gif", 50, 20);

    for (int round = 0; round < 2; ++round) {
        HtmlTest::placeCaret(editor(page), byId(page, QStringLiteral("p")));
        bool shown = false;
        whenShown<frmElementImage>([&](frmElementImage& dialog) {
            shown = true;
            dialog.SetMediaSource(0, primary);
            dialog.PreviewImage(false);
            const QString caption = dialog.txtCaption->text();
            dialog.chkMouseOver->click();
            EXPECT_TRUE(dialog.tabMouseOvers->isVisible());
            EXPECT_FALSE(dialog.fraPreview[0]->isVisible());
            EXPECT_EQ(dialog.lblPrimaryInfoVal[2]->text(), QStringLiteral("200 W x 100 H pixels"));
            EXPECT_FALSE(dialog.cmdOK[0]->isEnabled()) << "the secondary picture is missing";
            clickPage(dialog, 1);
            EXPECT_EQ(dialog.source(), QString());
            dialog.SetMediaSource(0, secondary);
            EXPECT_EQ(dialog.lblSecondaryInfoVal[2]->text(), QStringLiteral("50 W x 20 H pixels"));
            EXPECT_EQ(dialog.txtSize[0]->text(), QStringLiteral("200"));
            EXPECT_EQ(dialog.txtSize[1]->text(), QStringLiteral("100"));
            EXPECT_EQ(dialog.txtCaption->text(), caption);
            ASSERT_TRUE(dialog.cmdOK[0]->isEnabled());
            dialog.cmdOK[0]->click();
        });
        window->MenuInsert(Tool::InsertImage);
        ASSERT_TRUE(shown);
    }

    const QList<ElementPtr> written = images(page);
    ASSERT_EQ(written.size(), 2);
    QStringList ids;
    for (const ElementPtr& img : written) {
        const QString id = img->id();
        ids << id;
        EXPECT_EQ(attribute(img, "name"), id);
        EXPECT_EQ(attribute(img, "src"), QStringLiteral("media/a.gif"));
        EXPECT_EQ(attribute(img, "lowsrc"), QStringLiteral("media/b.gif"));
        EXPECT_EQ(attribute(img, "width"), QStringLiteral("200"));
        const ElementPtr anchor = img->parentElement();
        ASSERT_EQ(anchor->tagName(), QStringLiteral("A"));
        EXPECT_EQ(anchor->id(), id + QStringLiteral("_2"));
        EXPECT_EQ(attribute(anchor, "name"), id + QStringLiteral("_2"));
        EXPECT_EQ(attribute(anchor, "href"), QStringLiteral("javascript:void(0)"));
        EXPECT_EQ(attribute(anchor, "onmouseout"),
                  QStringLiteral("document['%1'].src=document['%1'].imgRolln").arg(id));
        EXPECT_TRUE(attribute(anchor, "onmouseover").startsWith(swapIn(id)))
            << attribute(anchor, "onmouseover").toStdString();
    }
    ids.sort();
    EXPECT_EQ(ids,
              QStringList({QStringLiteral("MouseOver_05090703"), QStringLiteral("MouseOver_05090703a")}));
    EXPECT_TRUE(QFileInfo(media() + QStringLiteral("/a.gif")).isFile());
    EXPECT_EQ(TamselTest::readFile(media() + QStringLiteral("/b.gif")), gif(50, 20));
    const auto attached = attachmentsOf("b.gif");
    ASSERT_EQ(attached.size(), 1);
    EXPECT_EQ(attached.at(0)->Save(), 1);
    EXPECT_EQ(attached.at(0)->Mode(), 1);
    EXPECT_EQ(attached.at(0)->Size(), gif(50, 20).size());
    EXPECT_TRUE(attachmentsOf("a.gif").isEmpty());
}

// An image on the page becomes a rollover in place: it keeps its id and the attributes the
// dialog does not own, a link of the user's own keeps its href and gains the swap, an image
// outside a link gets an anchor of its own, and a web address is written as typed.
TEST_F(MouseOverImageTest, EditTurnsAnImageIntoARolloverInPlace) {
    frmDocument& page =
        openPage("<a id=link href=\"next.htm\" target=_top><img id=inlink src=\"media/a.gif\"></a>"
                 "<p><img id=logo class=brand src=\"media/a.gif\"></p>"
                 "<p><img id=styled title=t style=\"width: 10px; height: 10px\" src=\"media/a.gif\"></p>");
    TamselTest::writeFile(media() + QStringLiteral("/a.gif"), gif(40, 40));
    TamselTest::writeFile(media() + QStringLiteral("/b.gif"), gif(40, 40));
    const struct {
        const char* id;
        const char* secondary;
        const char* href;
        const char* kept; // an attribute of the image that must stay
        const char* keptValue;
    } cases[] = {
        {"inlink", "media/b.gif", "next.htm", "src", "media/a.gif"},
        {"logo", "media/b.gif", "javascript:void(0)", "class", "brand"},
        {"styled", "https://127.0.0.1:1/b.gif", "javascript:void(0)", "title", "t"},
    };
    for (const auto& c : cases) {
        const QString id = QString::fromLatin1(c.id);
        whenShown<frmElementImage>([&](frmElementImage& dialog) {
            EXPECT_FALSE(dialog.chkMouseOver->isChecked()) << c.id;
            makeRollover(dialog, QString::fromLatin1(c.secondary));
            dialog.txtSize[0]->setText(QStringLiteral("30"));
            dialog.txtSize[1]->setText(QStringLiteral("20"));
            ASSERT_TRUE(dialog.cmdOK[0]->isEnabled());
            dialog.cmdOK[0]->click();
        });
        properties(page, id);
        const ElementPtr img = byId(page, id);
        ASSERT_TRUE(img) << c.id;
        EXPECT_EQ(attribute(img, "name"), id);
        EXPECT_EQ(attribute(img, "src"), QStringLiteral("media/a.gif")) << c.id;
        EXPECT_EQ(attribute(img, "lowsrc"), QString::fromLatin1(c.secondary)) << c.id;
        EXPECT_EQ(attribute(img, c.kept), QString::fromLatin1(c.keptValue)) << c.id;
        const ElementPtr anchor = img->parentElement();
        ASSERT_EQ(anchor->tagName(), QStringLiteral("A")) << c.id;
        EXPECT_EQ(anchor->id(), id + QStringLiteral("_2"));
        EXPECT_EQ(attribute(anchor, "href"), QString::fromLatin1(c.href)) << c.id;
        EXPECT_EQ(attribute(anchor, "onmouseover").trimmed(), swapIn(id)) << c.id;
    }
    EXPECT_EQ(attribute(byId(page, QStringLiteral("inlink_2")), "target"), QStringLiteral("_top"));
    const ElementPtr styled = byId(page, QStringLiteral("styled"));
    EXPECT_EQ(styled->style(QStringLiteral("width")), QStringLiteral("30px"));
    EXPECT_EQ(styled->style(QStringLiteral("height")), QStringLiteral("20px"));
    EXPECT_EQ(editor(page).DOM()->images().length(), 3);
}

// A rollover image opens in rollover mode on its primary page with both pictures loaded;
// clearing Mouse Over takes it apart in place: our own anchor gives way to the plain image and
// the secondary picture's attachment goes, a link of the user's own keeps its href.
TEST_F(MouseOverImageTest, ClearingMouseOverTakesTheRolloverApart) {
    const QByteArray ours = "<a id=MouseOver_1_2 name=MouseOver_1_2 href=\"javascript:void(0)\" "
                            "onmouseover=\"x()\" onmouseout=\"y()\"><img id=MouseOver_1 name=MouseOver_1 "
                            "class=keep width=60 height=30 src=\"media/a.gif\" lowsrc=\"media/b.gif\"></a>";
    const QByteArray users = "<a id=MouseOver_2_2 href=\"next.htm\" onmouseover=\"x()\" onmouseout=\"y()\">"
                             "<img id=MouseOver_2 src=\"media/a.gif\" lowsrc=\"media/c.gif\"></a>";
    frmDocument& page = openPage("<p id=p>" + ours + "</p><p id=q>" + users + "</p>");
    TamselTest::writeFile(media() + QStringLiteral("/a.gif"), gif(60, 30));
    TamselTest::writeFile(media() + QStringLiteral("/b.gif"), gif(20, 10));
    addAttachment("b.gif");
    addAttachment("other.gif");

    whenShown<frmElementImage>([&](frmElementImage& dialog) {
        EXPECT_TRUE(dialog.chkMouseOver->isChecked());
        EXPECT_EQ(dialog.tabMouseOvers->currentIndex(), 0);
        EXPECT_EQ(dialog.source(), QStringLiteral("media/a.gif"));
        EXPECT_EQ(dialog.MouseOverRecords()[1].source, QStringLiteral("media/b.gif"));
        EXPECT_EQ(dialog.lblSecondaryInfoVal[2]->text(), QStringLiteral("20 W x 10 H pixels"));
        EXPECT_TRUE(dialog.cmdOK[0]->isEnabled());
        dialog.txtCaption->setText(QStringLiteral("typed"));
        clickPage(dialog, 1);
        EXPECT_EQ(dialog.source(), QStringLiteral("media/b.gif"));
        EXPECT_EQ(dialog.txtCaption->text(), QString()) << "the primary caption comes back";
        EXPECT_EQ(dialog.txtSize[0]->text(), QStringLiteral("60")) << "the secondary picture keeps the size";
        dialog.chkMouseOver->click();
        EXPECT_FALSE(dialog.tabMouseOvers->isVisible());
        EXPECT_EQ(dialog.source(), QStringLiteral("media/a.gif"));
        dialog.cmdOK[0]->click();
    });
    properties(page, QStringLiteral("MouseOver_1"));
    const ElementPtr p = byId(page, QStringLiteral("p"));
    const QList<ElementPtr> inP = p->children().toList();
    ASSERT_EQ(inP.size(), 1);
    EXPECT_EQ(inP.at(0)->tagName(), QStringLiteral("IMG"));
    EXPECT_EQ(attribute(inP.at(0), "class"), QStringLiteral("keep"));
    for (const char* gone : {"id", "name", "lowsrc"})
        EXPECT_EQ(attribute(inP.at(0), gone), QStringLiteral("<none>")) << gone;
    EXPECT_EQ(attribute(inP.at(0), "src"), QStringLiteral("media/a.gif"));
    EXPECT_TRUE(attachmentsOf("b.gif").isEmpty());
    EXPECT_EQ(attachmentsOf("other.gif").size(), 1);

    whenShown<frmElementImage>([&](frmElementImage& dialog) {
        dialog.chkMouseOver->click();
        dialog.cmdOK[0]->click();
    });
    properties(page, QStringLiteral("MouseOver_2"));
    const ElementPtr link = byId(page, QStringLiteral("q"))->children().item(0);
    ASSERT_EQ(link->tagName(), QStringLiteral("A"));
    EXPECT_EQ(attribute(link, "href"), QStringLiteral("next.htm"));
    for (const char* gone : {"onmouseover", "onmouseout", "id"})
        EXPECT_EQ(attribute(link, gone), QStringLiteral("<none>")) << gone;
    const ElementPtr img = link->children().item(0);
    ASSERT_TRUE(img);
    EXPECT_EQ(attribute(img, "lowsrc"), QStringLiteral("<none>"));
    EXPECT_EQ(editor(page).DOM()->images().length(), 2);
}

// The written rollover works in the page: in Preview a real mouse move over the picture shows
// the secondary picture, and moving away brings the primary one back.
TEST_F(MouseOverImageTest, PreviewSwapsThePictureUnderThePointer) {
    frmDocument& page = openPage("<p id=p>text</p>");
    frmElementImage::SetMouseOverClock([] { return QDateTime(QDate(2026, 3, 5), QTime(9, 7, 3)); });
    const QString primary = picture("a.gif", 120, 90);
    const QString secondary = picture("b.gif", 120, 90);
    HtmlTest::placeCaret(editor(page), byId(page, QStringLiteral("p")));
    whenShown<frmElementImage>([&](frmElementImage& dialog) {
        dialog.SetMediaSource(0, primary);
        dialog.PreviewImage(false);
        makeRollover(dialog, secondary);
        dialog.cmdOK[0]->click();
    });
    window->MenuInsert(Tool::InsertImage);

    clickTab(page, 2000);
    Platform::Html::Browser& browser = *page.docBrowser;
    ElementPtr img;
    ASSERT_TRUE(HtmlTest::waitUntil([&] {
        img = HtmlTest::byId(browser, QStringLiteral("MouseOver_05090703"));
        return img && img->invoke(QStringLiteral("getBoundingClientRect"))
                              .toMap()
                              .value(QStringLiteral("width"))
                              .toDouble() > 0;
    }));
    const auto pictureShown = [&] {
        return img->property(QStringLiteral("src")).toString().section(QLatin1Char('/'), -1);
    };
    EXPECT_EQ(pictureShown(), QStringLiteral("a.gif"));

    QWidget* target = browser.view()->focusProxy();
    ASSERT_NE(target, nullptr);
    const auto moveTo = [&](const QPointF& point) {
        QMouseEvent move(QEvent::MouseMove, point, target->mapToGlobal(point), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(target, &move);
    };
    const QVariantMap rect = img->invoke(QStringLiteral("getBoundingClientRect")).toMap();
    moveTo(QPointF(rect.value(QStringLiteral("x")).toDouble() + 10,
                   rect.value(QStringLiteral("y")).toDouble() + 10));
    EXPECT_TRUE(HtmlTest::waitUntil([&] { return pictureShown() == QStringLiteral("b.gif"); }))
        << pictureShown().toStdString();
    moveTo(QPointF(rect.value(QStringLiteral("x")).toDouble() + 10,
                   rect.value(QStringLiteral("y")).toDouble() +
                       rect.value(QStringLiteral("height")).toDouble() + 40));
    EXPECT_TRUE(HtmlTest::waitUntil([&] { return pictureShown() == QStringLiteral("a.gif"); }))
        << pictureShown().toStdString();
}

} // namespace
