// Every dialog of the program opened over a page of the real main window, each tab in turn: the
// window fits the smallest supported screen (1024 x 768), no label, check box or button shows its
// text cut, and only a dialog whose lists, texts or pages use more room as it opens (a wizard: on
// one of its steps) can be resized (the window manager draws a resize handle below every other as
// a stray strip). The check finds the program's dialog classes in its sources, so none is left out.
#include "ElementDialogFixture.h"
#include "FakeOptionsHost.h"

#include "Platform/Ui/ModalDialogs.h"
#include "core/frmAbout.h"
#include "core/frmCustInfo.h"
#include "core/frmTip.h"
#include "cvColor/ColorPicker.h"
#include "cvColor/frmColorPicker.h"
#include "cvTheme/CTheme.h"
#include "cvTheme/frmMain.h"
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
#include "dialogs/element/frmSource.h"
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
#include "frames/frmFrameSource.h"
#include "frames/frmFrames.h"
#include "mainwindow/frmWindows.h"
#include "project/frmFolder.h"
#include "project/frmProject.h"
#include "project/frmProjectOpen.h"
#include "project/frmTask.h"
#include "publishing/transfer/frmProgress.h"
#include "publishing/web/frmCustomer.h"
#include "publishing/web/frmSignUp.h"
#include "publishing/web/frmWaiting.h"
#include "publishing/wizard/frmPublish.h"
#include "publishing/wizard/frmPublishDetails.h"
#include "publishing/wizard/frmThankYou.h"
#include "publishing/wizard/frmWHPMaintain.h"
#include "publishing/wizard/frmWhoIs.h"
#include "startwell/frmStartwell.h"
#include "support/WaitUntil.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QStackedWidget>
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

// What shows the dialog's content and can use more room: lists, trees, text boxes of many lines
// and pages.
bool usesRoom(const QWidget* widget) {
    return widget->inherits("QAbstractScrollArea") || widget->inherits("Platform::Html::HtmlView");
}

// Whether something the dialog shows now grows when the dialog does.
bool shownContentGrows(QDialog& dialog) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QList<std::pair<QWidget*, QSize>> shown;
    for (QWidget* widget : dialog.findChildren<QWidget*>())
        if (usesRoom(widget) && widget->isVisibleTo(&dialog))
            shown.append({widget, widget->size()});
    const QSize size = dialog.size();
    dialog.resize(size + QSize(120, 120));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    bool grows = false;
    for (const auto& [widget, before] : shown)
        grows = grows || widget->width() > before.width() || widget->height() > before.height();
    dialog.resize(size);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    return grows;
}

// A dialog the user can resize gives the room to a list, a tree, a text or a page it shows as it
// opens, a wizard on one of its steps at least (pages shown one at a time that are not the pages
// of tabs); one that gains nothing from it has a fixed size, so the window manager offers no
// resizing.
QString roomUnused(QDialog& dialog) {
    if (dialog.minimumSize() == dialog.maximumSize() || shownContentGrows(dialog))
        return QString();
    for (QStackedWidget* steps : dialog.findChildren<QStackedWidget*>()) {
        if (qobject_cast<QTabWidget*>(steps->parentWidget()))
            continue;
        const int shown = steps->currentIndex();
        bool grows = false;
        for (int i = 0; i < steps->count() && !grows; ++i) {
            steps->setCurrentIndex(i);
            grows = shownContentGrows(dialog);
        }
        steps->setCurrentIndex(shown);
        if (grows)
            return QString();
    }
    return QStringLiteral("resizable from %1x%2, but nothing it shows grows")
        .arg(dialog.width())
        .arg(dialog.height());
}

// The dialog classes the program declares in Platform/, Shared/ and Source/ (every class derived
// from QDialog, directly or through another of them), by their qualified names. The add-ins'
// windows are the add-ins' own (their tests check them).
QSet<QString> declaredDialogs() {
    static const QRegularExpression declaration(
        QStringLiteral(R"(\bclass\s+(\w+)\s*(?:final\s*)?:\s*public\s+([\w:]+))"));
    static const QRegularExpression space(QStringLiteral(R"(\bnamespace\s+([\w:]+)\s*\{)"));
    QMap<QString, QString> baseOf;
    const QString root = qEnvironmentVariable("TAMSEL_SOURCE_DIR");
    for (const QString& top :
         {QStringLiteral("Platform"), QStringLiteral("Shared"), QStringLiteral("Source")}) {
        QDirIterator files(root + QLatin1Char('/') + top, {QStringLiteral("*.h"), QStringLiteral("*.cpp")},
                           QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString text = QString::fromUtf8(TamselTest::readFile(files.next()));
            for (const QRegularExpressionMatch& found : declaration.globalMatch(text)) {
                // The class stands in the namespace opened last before it.
                QString name = found.captured(1);
                for (const QRegularExpressionMatch& opened :
                     space.globalMatch(text.left(found.capturedStart())))
                    name = opened.captured(1) + QStringLiteral("::") + found.captured(1);
                baseOf.insert(name, found.captured(2).section(QStringLiteral("::"), -1));
            }
        }
    }
    QSet<QString> dialogs;
    QSet<QString> bases{QStringLiteral("QDialog")};
    for (bool more = true; more;) {
        more = false;
        for (auto it = baseOf.cbegin(); it != baseOf.cend(); ++it) {
            if (bases.contains(it.value()) && !dialogs.contains(it.key())) {
                dialogs.insert(it.key());
                bases.insert(it.key().section(QStringLiteral("::"), -1));
                more = true;
            }
        }
    }
    return dialogs;
}

class DialogLayoutTest : public ElementDialogTesting::ElementDialogTest {};

TEST_F(DialogLayoutTest, EveryDialogFitsTheSmallestScreenAndShowsItsTextsWhole) {
    openHome("<html><head><title>Home</title></head><body><p id=p>text</p></body></html>");
    TamselEditor::SetDialogMode(1);
    FakeOptionsHost optionsHost;
    cvColor::ColorPicker picker;
    using namespace TamselDialogs;
    const auto noColor = [](const QString&, QString&, QString&) {};
    auto wizard = std::make_unique<TamselPublishing::frmPublish>();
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
        {"link to an address",
         [] {
             auto link = std::make_unique<frmLink>();
             link->PresetFromAddress(QStringLiteral("http://www.example.com/"));
             return link;
         }},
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
        {"media source", [] { return std::make_unique<frmSource>(nullptr); }},
        {"windows", [&] { return std::make_unique<TamselMainWindow::frmWindows>(*services); }},
        {"folder", [] { return std::make_unique<TamselProject::frmFolder>(); }},
        {"publishing details", [] { return std::make_unique<TamselPublishing::frmPublishDetails>(); }},
        {"sign-up", [] { return std::make_unique<TamselPublishing::Web::frmSignUp>(); }},
        {"thank you", [] { return std::make_unique<TamselPublishing::frmThankYou>(); }},
        {"domain name", [] { return std::make_unique<TamselPublishing::frmWhoIs>(); }},
        {"frame source", [] { return std::make_unique<TamselFrames::frmFrameSource>(kHome, nullptr); }},
        {"publishing wizard", [] { return std::make_unique<TamselPublishing::frmPublish>(); }},
        {"provider profiles", [&] { return std::make_unique<TamselPublishing::frmWHPMaintain>(*wizard); }},
        {"waiting", [] { return std::make_unique<TamselPublishing::Web::frmWaiting>(); }},
        {"customer", [] { return std::make_unique<TamselPublishing::Web::frmCustomer>(); }},
        {"progress", [] { return std::make_unique<TamselPublishing::Transfer::frmProgress>(); }},
        {"theme chooser",
         [] { return std::make_unique<cvTheme::frmMain>(std::make_shared<cvTheme::CTheme>()); }},
    };
    QSet<QString> checked;
    for (const auto& [name, make] : dialogs) {
        SCOPED_TRACE(name);
        std::unique_ptr<QDialog> dialog = make();
        checked.insert(QString::fromLatin1(dialog->metaObject()->className()));
        if (qobject_cast<TamselPublishing::frmPublish*>(dialog.get()))
            responder.expectMessage(Platform::Ui::vbOK, QStringLiteral("profile is not available"));
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get(), TamselTest::PatienceMs));
        EXPECT_EQ(cutOff(*dialog), QStringList());
        EXPECT_EQ(roomUnused(*dialog), QString());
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
    EXPECT_EQ(roomUnused(activeX), QString());
    for (QPushButton* button : activeX.cmdOK)
        EXPECT_GE(activeX.width() - (button->mapTo(&activeX, QPoint(button->width(), 0)).x()), 6)
            << "the buttons keep off the window's edge";
    checked.insert(QString::fromLatin1(activeX.metaObject()->className()));

    // Every dialog of the program is here: a new one cannot miss the check. The element dialogs'
    // common base is never shown alone.
    QSet<QString> declared = declaredDialogs();
    declared.remove(QStringLiteral("TamselDialogs::ElementDialog"));
    QStringList unchecked = (declared - checked).values();
    unchecked.sort();
    EXPECT_EQ(unchecked, QStringList());
    EXPECT_GT(declared.size(), 40) << "the program's dialogs were found";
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
