// Every dialog opened over a page of the real main window, each tab in turn: the window fits the
// smallest supported screen (1024 x 768) and no label, check box or button shows its text cut.
#include "ElementDialogFixture.h"
#include "FakeOptionsHost.h"

#include "Platform/Ui/ModalDialogs.h"
#include "core/frmAbout.h"
#include "core/frmCustInfo.h"
#include "core/frmTip.h"
#include "cvColor/ColorPicker.h"
#include "cvColor/frmColorPicker.h"
#include "dialogs/element/frmCharacter.h"
#include "dialogs/element/frmElementActiveX.h"
#include "dialogs/element/frmElementHTML.h"
#include "dialogs/element/frmElementJava.h"
#include "dialogs/element/frmElementLine.h"
#include "dialogs/element/frmElementMarquee.h"
#include "dialogs/element/frmElementPlugIn.h"
#include "dialogs/element/frmElementScript.h"
#include "dialogs/element/frmElementTable.h"
#include "dialogs/element/frmLink.h"
#include "dialogs/element/frmNameValue.h"
#include "dialogs/element/frmTOC.h"
#include "dialogs/element/frmText.h"
#include "dialogs/element/frmVariables.h"
#include "dialogs/find/frmFindReplace.h"
#include "dialogs/forms/frmAutoForms.h"
#include "dialogs/forms/frmElementForm.h"
#include "dialogs/forms/frmElementFormItems.h"
#include "dialogs/links/frmVerifyLinks.h"
#include "dialogs/media/frmElementImage.h"
#include "dialogs/options/frmOptions.h"
#include "dialogs/page/frmPage.h"
#include "editor/SelectedElement.h"
#include "frames/frmFrames.h"
#include "project/frmProject.h"
#include "project/frmProjectOpen.h"
#include "project/frmTask.h"
#include "startwell/frmStartwell.h"
#include "support/WaitUntil.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>
#include <vector>

namespace {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

QString describe(const QWidget* widget, const QString& text) {
    return QStringLiteral("%1 '%2' %3x%4")
        .arg(QString::fromLatin1(widget->metaObject()->className()), text)
        .arg(widget->width())
        .arg(widget->height());
}

// What the user cannot read whole among the widgets shown now.
QStringList cutShown(QWidget& dialog) {
    QStringList cut;
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        if (!label->isVisibleTo(&dialog) || label->text().isEmpty() || label->textFormat() == Qt::RichText)
            continue;
        const int neededHeight = label->wordWrap() ? label->heightForWidth(label->contentsRect().width())
                                                   : label->sizeHint().height();
        const bool tooNarrow = !label->wordWrap() && label->width() < label->sizeHint().width();
        if (tooNarrow || label->height() < neededHeight - 1)
            cut << describe(label, label->text());
    }
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(&dialog) || button->text().isEmpty() ||
            qobject_cast<QTabBar*>(button->parent()))
            continue;
        // A tool button that shows its picture keeps its text for the tip.
        const auto* tool = qobject_cast<QToolButton*>(button);
        if (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull())
            continue;
        QString text = button->text();
        text.remove(QLatin1Char('&'));
        const int needed = qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button)
                               ? button->sizeHint().width()
                               : button->fontMetrics().horizontalAdvance(text) + 6;
        if (button->width() < needed)
            cut << describe(button, text);
    }
    return cut;
}

// The same for every page of every tab of the dialog, and the window's own size.
QStringList cutOff(QWidget& dialog) {
    QStringList cut;
    const QSize size = dialog.frameGeometry().size().expandedTo(dialog.size());
    if (size.width() > kScreenWidth || size.height() > kScreenHeight)
        cut << QStringLiteral("window %1x%2").arg(size.width()).arg(size.height());
    cut << cutShown(dialog);
    for (QTabWidget* tabs : dialog.findChildren<QTabWidget*>()) {
        if (!tabs->isVisibleTo(&dialog))
            continue;
        const int shown = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            for (const QString& problem : cutShown(dialog))
                if (!cut.contains(problem))
                    cut << tabs->tabText(i) + QStringLiteral(": ") + problem;
        }
        tabs->setCurrentIndex(shown);
    }
    return cut;
}

class DialogLayoutTest : public ElementDialogTesting::ElementDialogTest {};

TEST_F(DialogLayoutTest, EveryDialogFitsTheSmallestScreenAndShowsItsTextsWhole) {
    openHome("<html><head><title>Home</title></head><body><p id=p>text</p></body></html>");
    TamselEditor::SetDialogMode(1);
    FakeOptionsHost optionsHost;
    cvColor::ColorPicker picker;
    using namespace TamselDialogs;
    const auto noColor = [](const QString&, QString&, QString&) {};
    const std::vector<std::pair<const char*, std::function<std::unique_ptr<QDialog>()>>> dialogs = {
        {"image", [] { return std::make_unique<frmElementImage>(); }},
        {"line", [&] { return std::make_unique<frmElementLine>(noColor); }},
        {"marquee", [] { return std::make_unique<frmElementMarquee>(); }},
        {"table", [&] { return std::make_unique<frmElementTable>(noColor); }},
        {"script", [] { return std::make_unique<frmElementScript>(); }},
        {"plug-in", [] { return std::make_unique<frmElementPlugIn>(); }},
        {"applet", [] { return std::make_unique<frmElementJava>(); }},
        {"form", [] { return std::make_unique<frmElementForm>(); }},
        {"form field", [] { return std::make_unique<frmElementFormItems>(); }},
        {"HTML", [] { return std::make_unique<frmElementHTML>(); }},
        {"link", [] { return std::make_unique<frmLink>(); }},
        {"text", [] { return std::make_unique<frmText>([](const QString&) {}); }},
        {"character", [] { return std::make_unique<frmCharacter>(); }},
        {"AutoForms", [] { return std::make_unique<frmAutoForms>(); }},
        {"name and value", [] { return std::make_unique<frmNameValue>(); }},
        {"find", [] { return std::make_unique<frmFindReplace>(); }},
        {"merge variables", [] { return std::make_unique<frmVariables>(); }},
        {"options", [&] { return std::make_unique<frmOptions>(optionsHost); }},
        {"page properties",
         [&] {
             auto page = std::make_unique<frmPage>(&picker, window.get());
             page->setWindowFlag(Qt::Dialog);
             EXPECT_TRUE(page->Form_Load());
             return page;
         }},
        {"colour picker", [] { return std::make_unique<cvColor::frmColorPicker>(); }},
        {"user information", [] { return std::make_unique<TamselCore::frmCustInfo>(); }},
        {"tip of the day", [] { return std::make_unique<TamselCore::frmTip>(); }},
        {"about", [] { return std::make_unique<TamselCore::frmAbout>(); }},
        {"table of contents", [] { return std::make_unique<frmTOC>(); }},
        {"verify links", [] { return std::make_unique<frmVerifyLinks>(); }},
        {"frames", [] { return std::make_unique<TamselFrames::frmFrames>(); }},
        {"project open", [] { return std::make_unique<TamselProject::frmProjectOpen>(); }},
        {"project properties", [] { return std::make_unique<TamselProject::frmProject>(); }},
        {"task", [] { return std::make_unique<TamselProject::frmTask>(); }},
        {"quick start", [] { return std::make_unique<TamselStartwell::frmStartwell>(); }},
    };
    for (const auto& [name, make] : dialogs) {
        SCOPED_TRACE(name);
        std::unique_ptr<QDialog> dialog = make();
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get(), TamselTest::PatienceMs));
        EXPECT_EQ(cutOff(*dialog), QStringList());
        if (qobject_cast<TamselStartwell::frmStartwell*>(dialog.get()))
            responder.expectMessage(Platform::Ui::vbYes, QStringLiteral("cancel Startwell"));
        dialog->close();
    }

    // The ActiveX dialog's properties, with the window's margin around its buttons.
    TamselEditor::SetDialogMode(2);
    frmElementActiveX activeX;
    activeX.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&activeX, TamselTest::PatienceMs));
    EXPECT_EQ(cutOff(activeX), QStringList());
    for (QPushButton* button : activeX.cmdOK)
        EXPECT_GE(activeX.width() - (button->mapTo(&activeX, QPoint(button->width(), 0)).x()), 6)
            << "the buttons keep off the window's edge";
}

// The tip uses the window's width when no co-brand picture stands beside it; the merge
// variables show their names whole.
TEST_F(DialogLayoutTest, TheTipAndTheMergeVariablesUseTheRoomTheyHave) {
    openHome("<html><body><p id=p>text</p></body></html>");
    TamselCore::frmTip tip;
    tip.show();
    EXPECT_GE(tip.lblTip->width(), tip.width() * 8 / 10);

    TamselDialogs::frmVariables variables;
    variables.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&variables, TamselTest::PatienceMs));
    EXPECT_LE(variables.frameGeometry().width(), kScreenWidth);
    for (QTreeWidget* list : variables.lvwVariables)
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = list->topLevelItem(i);
            EXPECT_GE(list->columnWidth(0), list->fontMetrics().horizontalAdvance(row->text(0)) + 16 + 8)
                << row->text(0).toStdString();
        }
}

// A source box that only a Browse button changes looks read-only: the colour of a button face.
TEST_F(DialogLayoutTest, ReadOnlySourceBoxesLookReadOnly) {
    openHome("<html><body><p id=p>text</p></body></html>");
    TamselDialogs::frmElementImage image;
    const auto noColor = [](const QString&, QString&, QString&) {};
    TamselDialogs::frmElementTable table(noColor);
    for (QLineEdit* box : {image.txtSource, table.txtSource}) {
        EXPECT_TRUE(box->isReadOnly());
        EXPECT_EQ(box->palette().color(QPalette::Base), box->palette().color(QPalette::Button));
    }
}

} // namespace
