// The table dialog on a real page: the table it inserts through the editor's insert-table
// command, the attributes it sets on a table or a cell (their content untouched), the background
// image it brings into the media folder, and the Table menu and Properties that open it.
#include "ElementDialogRun.h"

#include "Platform/Ui/CommandBand.h"
#include "Platform/Ui/CommandBar.h"
#include "Platform/Ui/CommandTool.h"
#include "dialogs/element/frmElementTable.h"
#include "dialogs/element/frmSource.h"
#include "mainwindow/PaneState.h"
#include "mainwindow/frmMDIMain.h"
#include "project/ProjectItems.h"

#include "Platform/Ui/ModalDialogs.h"
#include "core/BarTools.h"
#include "core/ToolIds.h"
#include "support/ToolPrinting.h"
#include <QAction>
#include <QCheckBox>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace Tool = TamselCore::Tool;
using ElementDialogTesting::elementsOf;
using ElementDialogTesting::runDialog;
using ElementDialogTesting::WhenShown;
using Platform::Html::ElementPtr;
using TamselCore::ToolOf;
using TamselDialogs::frmElementTable;
using TamselEditor::SelectedElement;
using TamselEditor::SetDialogMode;

namespace {

// The colour picker as the user answers it: a named colour.
void pickRed(const QString&, QString& name, QString& value) {
    name = QStringLiteral("red");
    value = QStringLiteral("#FF0000");
}

class TableDialogTest : public ElementDialogTesting::ElementDialogTest {
protected:
    static void clickOK(frmElementTable& shown) { QTest::mouseClick(shown.cmdOK[0], Qt::LeftButton); }

    ElementPtr byId(TamselEditor::frmDocument& page, const char* id) {
        return HtmlTest::byId(*page.docDHTMLEditor, QString::fromLatin1(id));
    }
    QString attribute(const ElementPtr& element, const char* name) {
        return element->getAttribute(QString::fromLatin1(name)).value_or(QStringLiteral("(none)"));
    }
    // A small picture outside the project.
    QString picture(const QString& name) {
        const QString path = env->tempDir() + QLatin1Char('/') + name;
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::blue);
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }
    // Inserts a table at "here" with the dialog as set; the page's tables afterwards.
    QList<ElementPtr> insertWith(TamselEditor::frmDocument& page, std::function<void(frmElementTable&)> set) {
        selectText(page, QStringLiteral("here"));
        SetDialogMode(1);
        frmElementTable dialog(&pickRed);
        set(dialog);
        EXPECT_EQ(runDialog<frmElementTable>(dialog, clickOK), QDialog::Accepted);
        return elementsOf(page, "TABLE");
    }
    // View > Properties on the element, as the user chooses it.
    void properties(const ElementPtr& element) {
        TamselMainWindow::PaneState::SetFocusPane(TamselMainWindow::PaneState::Editor);
        SelectedElement() = element;
        Platform::Ui::CommandBand& view = window->barMain->band(QStringLiteral("mnuView"));
        emit view.menu()->aboutToShow();
        ToolOf(view, Tool::Properties).action()->trigger();
    }
};

TEST_F(TableDialogTest, TheAttributeTextFollowsTheControls) {
    const struct {
        const char* what;
        std::function<void(frmElementTable&)> set;
        const char* image;
        const char* text;
    } cases[] = {
        {"defaults", [](frmElementTable&) {}, "", "cellPadding=0 cellSpacing=0 border=1 width=100%\r\n"},
        {"background and border colour, alignment, height in per cent",
         [](frmElementTable& d) {
             d.chkColor[0]->setChecked(true);
             d.optColor_Click(0);
             d.chkColor[1]->setChecked(true);
             d.optColor_Click(1);
             d.cboAlignment[0]->setCurrentIndex(2);
             d.txtSize[1]->setText(QStringLiteral("50"));
             d.cboUnits[1]->setCurrentIndex(1);
         },
         "",
         "bgcolor=red BorderColor=red cellPadding=0 cellSpacing=0 border=1 align=center width=100% "
         "height=50%\r\n"},
        {"a colour unticked again, empty sizes and padding, a background",
         [](frmElementTable& d) {
             d.chkColor[2]->setChecked(true);
             d.optColor_Click(2);
             d.chkColor[2]->setChecked(false);
             d.txtSize[0]->clear();
             d.cboUnits[1]->setCurrentIndex(1);
             d.txtLayout[0]->clear();
         },
         "media/a.png", "cellSpacing=0 border=1 background=media/a.png\r\n"},
    };
    for (const auto& c : cases) {
        frmElementTable dialog(&pickRed);
        c.set(dialog);
        EXPECT_EQ(dialog.TableAttributes(QString::fromLatin1(c.image)), QString::fromLatin1(c.text))
            << c.what;
    }
}

TEST_F(TableDialogTest, InsertGivesATableOfTheChosenShape) {
    TamselEditor::frmDocument& page = openHome("<html><body><p>put it here</p></body></html>");
    const QList<ElementPtr> tables = insertWith(page, [](frmElementTable& d) {
        d.txtDimensions[0]->setText(QStringLiteral("3"));
        d.txtCaption->setText(QStringLiteral("Prices & terms"));
    });
    ASSERT_EQ(tables.size(), 1);
    const ElementPtr& table = tables[0];
    EXPECT_EQ(attribute(table, "cellpadding"), QStringLiteral("0"));
    EXPECT_EQ(attribute(table, "cellspacing"), QStringLiteral("0"));
    EXPECT_EQ(attribute(table, "border"), QStringLiteral("1"));
    EXPECT_EQ(attribute(table, "width"), QStringLiteral("100%"));
    EXPECT_EQ(elementsOf(page, "TR").size(), 3);
    EXPECT_EQ(elementsOf(page, "TD").size(), 6);
    const auto caption = table->property(QStringLiteral("caption")).value<ElementPtr>();
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->innerText(), QStringLiteral("Prices & terms"));
}

TEST_F(TableDialogTest, ABackgroundIsCopiedIntoTheMediaFolderOrNamedWhenItCannotBe) {
    TamselEditor::frmDocument& page = openHome("<html><body><p>one here</p><p>two here</p></body></html>");
    const QString media = TamselProject::GetMediaFolder(kHome);
    ASSERT_TRUE(QDir(media).removeRecursively());
    const QString image = picture(QStringLiteral("sky.png"));

    // Chosen through the media source dialog; a missing media folder is made.
    QList<ElementPtr> tables = insertWith(page, [&](frmElementTable& d) {
        d.chkImage->setChecked(true);
        responder.expectFileName(TamselTest::TestResponder::Kind::OpenFile, image);
        WhenShown<TamselDialogs::frmSource> source([](TamselDialogs::frmSource& shown) {
            EXPECT_EQ(shown.mode(), QStringLiteral("5"));
            QTest::mouseClick(shown.cmdBrowse[0], Qt::LeftButton);
            QTest::mouseClick(shown.cmdOK[0], Qt::LeftButton);
        });
        QTest::mouseClick(d.cmdBrowse, Qt::LeftButton);
        EXPECT_TRUE(source.acted());
        EXPECT_EQ(d.ImagePath(), image);
    });
    ASSERT_EQ(tables.size(), 1);
    EXPECT_EQ(attribute(tables[0], "background"), QStringLiteral("media/sky.png"));
    EXPECT_TRUE(QFileInfo(media + QStringLiteral("/sky.png")).isFile());

    // A plain file where the media folder belongs: the message names the file, no background.
    ASSERT_TRUE(QDir(media).removeRecursively());
    QFile blocker(media);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    responder.expectMessage(Platform::Ui::vbOK, QStringLiteral("could not be copied"));
    tables = insertWith(page, [&](frmElementTable& d) {
        d.chkImage->setChecked(true);
        d.SetMediaSource(5, image);
    });
    ASSERT_EQ(tables.size(), 2);
    EXPECT_TRUE(responder.asked().last().detail.contains(image));
    EXPECT_FALSE(tables[1]->getAttribute(QStringLiteral("background")).has_value());
}

TEST_F(TableDialogTest, EditingATableSetsItsAttributesAndCaptionOnly) {
    TamselEditor::frmDocument& page = openHome(
        "<html><body><table id=t class=keep border=2 cellpadding=4 width=60% background=\"../pics/wall.png\" "
        "style=\"width: 300px\"><tr><td id=c><b>kept</b></td></tr></table></body></html>");
    const ElementPtr table = byId(page, "t");
    const struct {
        const char* caption;
        const char* shown; // the caption the dialog shows when it opens
        bool hasCaption;
        const char* width; // the width the dialog shows when it opens, and its unit
        int unit;
    } steps[] = {
        {"First", "", true, "60", 1},
        {"Second", "First", true, "400", 0},
        {"   ", "Second", false, "400", 0},
    };
    for (const auto& step : steps) {
        SetDialogMode(2);
        SelectedElement() = table;
        frmElementTable dialog(&pickRed);
        dialog.FillFrom(table, TamselProject::GetMediaFolder(kHome));
        EXPECT_EQ(dialog.txtCaption->text(), QString::fromLatin1(step.shown));
        EXPECT_TRUE(dialog.fraDimensions->isHidden());
        EXPECT_EQ(dialog.txtLayout[0]->text(), QStringLiteral("4"));
        EXPECT_EQ(dialog.txtSize[0]->text(), QString::fromLatin1(step.width));
        EXPECT_EQ(dialog.cboUnits[0]->currentIndex(), step.unit);
        EXPECT_TRUE(dialog.chkImage->isChecked());
        dialog.txtCaption->setText(QString::fromLatin1(step.caption));
        dialog.txtSize[0]->setText(QStringLiteral("400"));
        dialog.cboUnits[0]->setCurrentIndex(0);
        EXPECT_EQ(runDialog<frmElementTable>(dialog, clickOK), QDialog::Accepted);
        const auto caption = table->property(QStringLiteral("caption")).value<ElementPtr>();
        ASSERT_EQ(caption != nullptr, step.hasCaption) << step.caption;
        if (caption) {
            EXPECT_EQ(caption->innerText(), QString::fromLatin1(step.caption));
        }
    }
    EXPECT_EQ(attribute(table, "width"), QStringLiteral("400"));
    EXPECT_EQ(table->style(QStringLiteral("width")), QStringLiteral("400px"));
    EXPECT_EQ(attribute(table, "class"), QStringLiteral("keep"));
    EXPECT_EQ(attribute(table, "border"), QStringLiteral("2"));
    // The background outside the media folder was not touched.
    EXPECT_EQ(attribute(table, "background"), QStringLiteral("../pics/wall.png"));
    EXPECT_EQ(byId(page, "c")->innerHTML(), QStringLiteral("<b>kept</b>"));
}

TEST_F(TableDialogTest, PropertiesOnTextInACellEditsTheCell) {
    TamselEditor::frmDocument& page =
        openHome("<html><body><table border=1><tr><th id=h rowspan=2>Head</th><td id=c valign=Top>"
                 "<b id=b>bold</b> text</td></tr><tr><td>x</td></tr></table></body></html>");
    WhenShown<frmElementTable> cell([](frmElementTable& shown) {
        EXPECT_EQ(shown.windowTitle(), QStringLiteral("Table Cell Properties"));
        EXPECT_EQ(shown.fraDimensions->title(), QStringLiteral("Cells Spanned"));
        EXPECT_FALSE(shown.chkLayout[0]->isChecked());
        EXPECT_EQ(shown.cboAlignment[1]->currentText(), QStringLiteral("top"));
        EXPECT_EQ(shown.txtDimensions[0]->text(), QStringLiteral("1"));
        EXPECT_TRUE(shown.txtLayout[0]->isHidden());
        shown.txtDimensions[1]->setText(QStringLiteral("2"));
        shown.chkLayout[1]->setChecked(true);
        shown.cboAlignment[1]->setCurrentIndex(2);
        clickOK(shown);
    });
    properties(byId(page, "b"));
    ASSERT_TRUE(cell.acted());
    const ElementPtr c = byId(page, "c");
    EXPECT_EQ(attribute(c, "colspan"), QStringLiteral("2"));
    EXPECT_EQ(attribute(c, "valign"), QStringLiteral("middle"));
    EXPECT_TRUE(c->getAttribute(QStringLiteral("nowrap")).has_value());
    EXPECT_EQ(c->innerHTML(), QStringLiteral("<b id=\"b\">bold</b> text"));

    WhenShown<frmElementTable> header([](frmElementTable& shown) {
        EXPECT_TRUE(shown.chkLayout[0]->isChecked());
        EXPECT_EQ(shown.txtDimensions[0]->text(), QStringLiteral("2"));
        clickOK(shown);
    });
    properties(byId(page, "h"));
    ASSERT_TRUE(header.acted());
    EXPECT_EQ(byId(page, "h")->tagName(), QStringLiteral("TH"));
    EXPECT_EQ(attribute(byId(page, "h"), "rowspan"), QStringLiteral("2"));
}

// A shape the table cannot have is named, with its range, and never made into another.
TEST_F(TableDialogTest, TheTableMenuOpensTheDialogAndRowsOutOfRangeAreRefused) {
    TamselEditor::frmDocument& page = openHome("<html><body><p>put it here</p></body></html>");
    selectText(page, QStringLiteral("here"));
    WhenShown<frmElementTable> shown([this](frmElementTable& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Table Properties"));
        ASSERT_TRUE(ElementDialogTesting::focusOn(dialog.txtDimensions[0]));
        for (const char* typed : {"x", "0"}) {
            QLineEdit* rows = dialog.txtDimensions[0];
            rows->setFocus();
            rows->selectAll();
            QTest::keyClick(rows, Qt::Key_Backspace);
            QTest::keyClicks(rows, QLatin1String(typed));
            QTest::keyClick(rows, Qt::Key_Tab);
            EXPECT_EQ(dialog.txtDimensions[0]->text(), QLatin1String(typed) == QLatin1String("x") ? "" : "0")
                << "nothing is changed behind the user's back";
            responder.expectMessage(
                Platform::Ui::vbOK,
                QStringLiteral("The field 'Rows' in 'Dimensions' takes a whole number from 1 to 99."));
            clickOK(dialog);
            responder.verifyAndReset();
            ASSERT_TRUE(dialog.isVisible());
            EXPECT_EQ(dialog.focusWidget(), dialog.txtDimensions[0]);
        }
        dialog.txtDimensions[0]->setFocus();
        dialog.txtDimensions[0]->selectAll();
        QTest::keyClicks(dialog.txtDimensions[0], QStringLiteral("1"));
        // F1 opens the help of the tab shown.
        QTest::keyClick(dialog.txtDimensions[0], Qt::Key_F1);
        dialog.tabMain->setCurrentIndex(1);
        QTest::keyClick(&dialog, Qt::Key_F1);
        clickOK(dialog);
    });
    window->MenuTable(Tool::InsertTable);
    ASSERT_TRUE(shown.acted());
    EXPECT_EQ(elementsOf(page, "TR").size(), 1);
    EXPECT_EQ(elementsOf(page, "TD").size(), 2);
    EXPECT_EQ(recording().help, (QList<qint16>{10330, 10340}));
}

} // namespace
