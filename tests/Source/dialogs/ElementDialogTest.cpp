// The open and OK contract every element dialog shares, on a real page in the real main window:
// insert at the cursor in mode 1, rewrite the element the dialog acts on otherwise, stay open
// when the dialog has nothing to write, Help and F1.
#include "dialogs/common/ElementDialog.h"
#include "ElementDialogFixture.h"
#include "Platform/Html/Bridge.h"
#include "Platform/Html/Element.h"
#include "Platform/Html/HtmlEditor.h"
#include "Platform/Ui/ModalDialogs.h"
#include "dialogs/element/frmElementActiveX.h"
#include "dialogs/element/frmElementLine.h"
#include "dialogs/element/frmElementMarquee.h"
#include "dialogs/element/frmElementPlugIn.h"
#include "dialogs/element/frmElementScript.h"
#include "dialogs/element/frmElementTable.h"
#include "editor/SelectedElement.h"
#include "editor/frmDocument.h"
#include "mainwindow/frmMDIMain.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using ElementDialogTesting::WhenShown;
using Platform::Html::ElementPtr;
using TamselDialogs::ElementDialog;
using TamselEditor::frmDocument;
using TamselEditor::SelectedElement;
using TamselEditor::SetDialogMode;

namespace {

// A dialog that inserts or rewrites what the test tells it to and records what it was given.
class ProbeDialog : public ElementDialog {
    Q_OBJECT
public:
    ProbeDialog() {
        auto* layout = new QVBoxLayout(this);
        txtValue = new QLineEdit(this);
        layout->addWidget(txtValue);
        layout->addLayout(makeButtonRow());
        SetHelpContextID(10310);
    }

    QLineEdit* txtValue;
    std::optional<QString> html;
    bool rewriteResult = true;
    QList<ElementPtr> rewritten;

protected:
    std::optional<QString> BuildHTML() override { return html; }
    bool RewriteElement(const ElementPtr& element) override {
        rewritten << element;
        if (element && rewriteResult)
            element->setAttribute(QStringLiteral("title"), txtValue->text());
        return rewriteResult;
    }
};

class ElementDialogTest : public ElementDialogTesting::ElementDialogTest {
protected:
    static constexpr const char* kPage = "<html><body><p id=p>one two</p><table><tr><td id=cell><b "
                                         "id=b>bold</b></td></tr></table></body></html>";

    ElementPtr byId(frmDocument& page, const char* id) {
        return HtmlTest::byId(*page.docDHTMLEditor, QString::fromLatin1(id));
    }

    // Shows the dialog with ShowModal and clicks the button once it is shown; the dialog's result.
    int showAndClick(ProbeDialog& dialog, int button) {
        WhenShown<ProbeDialog> click([&](ProbeDialog& shown) {
            EXPECT_EQ(shown.parentWidget(), window.get());
            EXPECT_TRUE(shown.isModal());
            QTest::mouseClick(shown.cmdOK[button], Qt::LeftButton);
            if (shown.isVisible())
                shown.reject();
        });
        const int result = dialog.ShowModal();
        EXPECT_TRUE(click.acted());
        return result;
    }
};

TEST_F(ElementDialogTest, OkInsertsAtTheCursorInModeOne) {
    frmDocument& page = openHome(kPage);
    selectText(page, QStringLiteral("two"));
    SelectedElement() = byId(page, "b");
    SetDialogMode(1);
    ProbeDialog dialog;
    dialog.html = QStringLiteral("<i>2</i>");
    EXPECT_EQ(showAndClick(dialog, 0), QDialog::Accepted);
    EXPECT_EQ(byId(page, "p")->innerHTML(), QStringLiteral("one <i>2</i>"));
    EXPECT_TRUE(dialog.rewritten.isEmpty());
}

TEST_F(ElementDialogTest, OkRewritesTheElementTheDialogActsOnInEveryOtherMode) {
    frmDocument& page = openHome(kPage);
    // Bold text in a cell is handed over as its cell; 0 is the mode before any dialog was opened.
    for (const int mode : {2, 0}) {
        SetDialogMode(mode);
        SelectedElement() = byId(page, "b");
        ProbeDialog dialog;
        dialog.txtValue->setText(QString::number(mode));
        dialog.html = QStringLiteral("<i>never</i>");
        EXPECT_EQ(showAndClick(dialog, 0), QDialog::Accepted) << mode;
        ASSERT_EQ(dialog.rewritten.size(), 1) << mode;
        EXPECT_EQ(dialog.rewritten[0]->id(), QStringLiteral("cell")) << mode;
        EXPECT_EQ(byId(page, "cell")->getAttribute(QStringLiteral("title")), QString::number(mode));
    }
    EXPECT_EQ(byId(page, "p")->innerHTML(), QStringLiteral("one two"));
    // Nothing selected: the dialog is told so.
    SelectedElement().reset();
    ProbeDialog dialog;
    EXPECT_EQ(showAndClick(dialog, 0), QDialog::Accepted);
    ASSERT_EQ(dialog.rewritten.size(), 1);
    EXPECT_EQ(dialog.rewritten[0], nullptr);
}

TEST_F(ElementDialogTest, NothingToWriteKeepsTheDialogOpenAndThePageAsItWas) {
    frmDocument& page = openHome(kPage);
    selectText(page, QStringLiteral("two"));
    SelectedElement() = byId(page, "b");
    for (const int mode : {1, 2}) {
        SetDialogMode(mode);
        ProbeDialog dialog;
        dialog.rewriteResult = false;
        bool openAfterOk = false;
        WhenShown<ProbeDialog> act([&](ProbeDialog& shown) {
            QTest::mouseClick(shown.cmdOK[0], Qt::LeftButton);
            openAfterOk = shown.isVisible();
            QTest::mouseClick(shown.cmdOK[1], Qt::LeftButton);
        });
        EXPECT_EQ(dialog.ShowModal(), QDialog::Rejected) << mode;
        EXPECT_TRUE(openAfterOk) << mode;
    }
    EXPECT_EQ(byId(page, "p")->innerHTML(), QStringLiteral("one two"));
    EXPECT_FALSE(byId(page, "cell")->getAttribute(QStringLiteral("title")));
}

// An error while OK changes the page is trapped: logged under the dialog's own name, told to the
// user, and the dialog stays open with what was entered. Here the page's editor does not answer
// (inserting), or the element the dialog rewrites has left the page.
TEST_F(ElementDialogTest, AnErrorOfOkIsLoggedUnderTheDialogsNameAndTold) {
    frmDocument& page = openHome(kPage);
    selectText(page, QStringLiteral("two"));
    const auto noColour = [](const QString&, QString&, QString&) {};
    const struct {
        const char* module;
        int mode;
        std::function<std::unique_ptr<ElementDialog>()> make;
    } cases[] = {
        {"ElementLine", 1, [&] { return std::make_unique<TamselDialogs::frmElementLine>(noColour); }},
        {"ElementMarquee", 1,
         [] {
             auto d = std::make_unique<TamselDialogs::frmElementMarquee>();
             d->txtText->setPlainText(QStringLiteral("News"));
             return d;
         }},
        {"ElementTable", 1, [&] { return std::make_unique<TamselDialogs::frmElementTable>(noColour); }},
        {"ElementScript", 1,
         [] {
             auto d = std::make_unique<TamselDialogs::frmElementScript>();
             d->txtScript->setPlainText(QStringLiteral("alert(1)"));
             return d;
         }},
        {"ElementPlugIn", 1, [] { return std::make_unique<TamselDialogs::frmElementPlugIn>(); }},
        {"ElementActiveX", 1,
         [] {
             auto d = std::make_unique<TamselDialogs::frmElementActiveX>();
             d->txtControlName->setText(QStringLiteral("Clock"));
             d->txtClassID->setText(QStringLiteral("{00000000-0000-0000-0000-000000000001}"));
             return d;
         }},
        {"ElementLine", 2, [&] { return std::make_unique<TamselDialogs::frmElementLine>(noColour); }},
        {"ElementMarquee", 2, [] { return std::make_unique<TamselDialogs::frmElementMarquee>(); }},
        {"ElementTable", 2, [&] { return std::make_unique<TamselDialogs::frmElementTable>(noColour); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.module << " mode " << c.mode);
        SetDialogMode(c.mode);
        // Rewriting: the element was on the page when it was chosen and is gone now.
        SelectedElement() = byId(page, "cell");
        if (c.mode == 2)
            byId(page, "cell")->setOuterHTML(QStringLiteral("<td id=\"cell\">new</td>"));
        const auto dialog = c.make();
        responder.expectMessage(Platform::Ui::vbOK, QStringLiteral("The page could not be changed."));
        bool openAfterOk = false;
        WhenShown<ElementDialog> act([&](ElementDialog& shown) {
            if (c.mode == 1)
                page.docDHTMLEditor->bridge()->setCallTimeout(0);
            QTest::mouseClick(shown.cmdOK[0], Qt::LeftButton);
            page.docDHTMLEditor->bridge()->setCallTimeout(Platform::Html::Bridge::DefaultCallTimeoutMs);
            openAfterOk = shown.isVisible();
            shown.reject();
        });
        dialog->ShowModal();
        EXPECT_TRUE(openAfterOk);
        EXPECT_TRUE(errorLog().contains(QLatin1String(c.module) + QStringLiteral(".cmdOK_Click")))
            << errorLog().toStdString();
        responder.verifyAndReset();
    }
}

TEST_F(ElementDialogTest, HelpAndF1OpenTheDialogsHelpTopic) {
    openHome(kPage);
    ProbeDialog dialog;
    WhenShown<ProbeDialog> act([&](ProbeDialog& shown) {
        QTest::mouseClick(shown.cmdHelp, Qt::LeftButton);
        shown.txtValue->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), shown.txtValue);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        shown.reject();
    });
    EXPECT_EQ(dialog.ShowModal(), QDialog::Rejected);
    EXPECT_EQ(recording().help, (QList<qint16>{10310, 10310}));
}

} // namespace

#include "ElementDialogTest.moc"
