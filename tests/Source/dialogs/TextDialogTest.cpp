// The text insertion dialog in its four modes on a real page: comment, datestamp, HTML and
// copyright notice.
#include "ElementDialogRun.h"

#include "FunctionLibrary/FormatFunctions.h"
#include "dialogs/element/frmText.h"

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

using ElementDialogTesting::runDialog;
using TamselDialogs::frmText;
using TamselEditor::SetDialogMode;

namespace {

const QDateTime kNow(QDate(2026, 3, 5), QTime(9, 7, 3));

class TextDialogTest : public ElementDialogTesting::ElementDialogTest {
protected:
    static constexpr const char* kPage = "<html><body><p id=p>one two</p></body></html>";

    // A dialog in the mode, set up as the Insert menu does, with a fixed clock.
    std::unique_ptr<frmText> textDialog(const char* tag) {
        // Comment text leaves the dialog through this callback, which is how it ends up in
        // recording().comments instead of in the page.
        auto dialog = std::make_unique<frmText>(
            [this](const QString& text) { services->dialogs().InsertComment(text); });
        // Clock and tag are set before Setup because the tests read the caption, labels and format
        // list as soon as this returns, before the dialog is shown.
        dialog->setClock([] { return kNow; });
        dialog->setTag(QString::fromLatin1(tag));
        dialog->Setup();
        return dialog;
    }
    QString paragraph(TamselEditor::frmDocument& page) {
        return HtmlTest::byId(*page.docDHTMLEditor, QStringLiteral("p"))->innerHTML();
    }
};

TEST_F(TextDialogTest, EachModeInsertsItsTextAtTheCursor) {
    TamselEditor::frmDocument& page = openHome(kPage);
    // A null typed text accepts what the dialog offers by itself; a null paragraph means the
    // expected text is computed below from the fixed clock.
    const struct {
        const char* tag;
        const char* caption;
        const char* typed;
        const char* paragraph;
    } cases[] = {
        // Raw HTML, blanks at the ends trimmed.
        {"3", "HTML Properties", "  <i>2</i> ", "one <i>2</i>"},
        // The copyright line, as the user edited it.
        {"4", "Copyright Properties", nullptr, "one Copyright 2026. All rights reserved."},
        // The first datestamp line.
        {"2", "Datestamp Properties", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        // The insertion replaces the selection, so "one two" becomes "one " followed by the
        // inserted text.
        selectText(page, QStringLiteral("two"));
        SetDialogMode(1);
        auto dialog = textDialog(c.tag);
        EXPECT_EQ(dialog->windowTitle(), QString::fromLatin1(c.caption));
        const int result = runDialog<frmText>(*dialog, [&](frmText& shown) {
            if (c.typed) {
                ASSERT_TRUE(ElementDialogTesting::focusOn(shown.txtText));
                QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(c.typed));
            }
            QTest::mouseClick(shown.cmdOK[0], Qt::LeftButton);
        });
        EXPECT_EQ(result, QDialog::Accepted) << c.tag;
        // The datestamp case expects style 1, the style of the row that is selected at the start.
        const QString expected = c.paragraph
                                     ? QString::fromLatin1(c.paragraph)
                                     : QStringLiteral("one ") + FunctionLibrary::FormatDateByName(kNow, 1);
        EXPECT_EQ(paragraph(page), expected) << c.tag;
        // Puts the word "two" back, since the next case has to find and select it again.
        HtmlTest::byId(*page.docDHTMLEditor, QStringLiteral("p"))->setInnerHTML(QStringLiteral("one two"));
    }
}

TEST_F(TextDialogTest, DatestampListsTheSevenFormatsFirstSelected) {
    auto dialog = textDialog("2");
    ASSERT_EQ(dialog->lstFormats->count(), 7);
    // The style number for each row. Rows and styles do not run in step: row 3 holds style 0 and
    // row 4 holds style 8.
    const qint32 styles[] = {1, 2, 3, 0, 8, 9, 10};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(dialog->lstFormats->item(i)->text(), FunctionLibrary::FormatDateByName(kNow, styles[i]))
            << i;
    EXPECT_EQ(dialog->lstFormats->currentRow(), 0);
    EXPECT_TRUE(dialog->cmdOK[0]->isEnabled());
    EXPECT_EQ(dialog->cmdOK[0]->text(), QStringLiteral("&Insert"));
    EXPECT_TRUE(dialog->txtText->isHidden());
}

// Typing " note" and Return gives "note\n": the leading blank is trimmed while the line break at
// the end stays. The page itself must remain unchanged.
TEST_F(TextDialogTest, CommentGoesToTheCommentInsertionTrimmed) {
    TamselEditor::frmDocument& page = openHome(kPage);
    auto dialog = textDialog("1");
    EXPECT_EQ(dialog->lblName->text(), QStringLiteral("&Comment:"));
    runDialog<frmText>(*dialog, [](frmText& shown) {
        // With no text yet, OK is disabled and the second button is the default; typing turns this
        // round.
        EXPECT_FALSE(shown.cmdOK[0]->isEnabled());
        EXPECT_TRUE(shown.cmdOK[1]->isDefault());
        ASSERT_TRUE(ElementDialogTesting::focusOn(shown.txtText));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" note"));
        // Return goes into the text as a line break and must not press the default button, or the
        // dialog would close before the click below.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_TRUE(shown.cmdOK[0]->isDefault());
        QTest::mouseClick(shown.cmdOK[0], Qt::LeftButton);
    });
    EXPECT_EQ(recording().comments, QStringList{QStringLiteral("note\n")});
    EXPECT_EQ(paragraph(page), QStringLiteral("one two"));
}

TEST_F(TextDialogTest, CancelAndBlanksInsertNothing) {
    TamselEditor::frmDocument& page = openHome(kPage);
    // Every mode is cancelled with text selected in the page, so an insertion by mistake would
    // replace "two" and show up in the check at the end.
    for (const char* tag : {"1", "2", "3", "4"}) {
        selectText(page, QStringLiteral("two"));
        auto dialog = textDialog(tag);
        EXPECT_EQ(runDialog<frmText>(
                      *dialog, [](frmText& shown) { QTest::mouseClick(shown.cmdOK[1], Qt::LeftButton); }),
                  QDialog::Rejected)
            << tag;
    }
    // Blanks only enable OK but insert nothing: the selection stays.
    selectText(page, QStringLiteral("two"));
    // The dialog still returns Accepted here, so the result code alone does not tell whether
    // something was inserted.
    auto dialog = textDialog("3");
    EXPECT_EQ(runDialog<frmText>(*dialog,
                                 [](frmText& shown) {
                                     ASSERT_TRUE(ElementDialogTesting::focusOn(shown.txtText));
                                     QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("   "));
                                     QTest::mouseClick(shown.cmdOK[0], Qt::LeftButton);
                                 }),
              QDialog::Accepted);
    // The page is not reset between the runs, so this one check covers the four cancelled dialogs
    // as well as the blank text.
    EXPECT_EQ(paragraph(page), QStringLiteral("one two"));
    EXPECT_TRUE(recording().comments.isEmpty());
}

TEST_F(TextDialogTest, F1OpensTheModesHelp) {
    openHome(kPage);
    auto dialog = textDialog("4");
    // The test gives the dialog its help number itself and expects exactly that number in the
    // recording.
    dialog->SetHelpContextID(10260);
    runDialog<frmText>(*dialog, [](frmText& shown) {
        ASSERT_TRUE(ElementDialogTesting::focusOn(shown.txtText));
        // The key is sent straight to txtText, so the test first waits until that widget really
        // holds the focus.
        ASSERT_TRUE(HtmlTest::waitUntil([&] { return QApplication::focusWidget() == shown.txtText; }));
        QTest::keyClick(shown.txtText, Qt::Key_F1);
    });
    EXPECT_EQ(recording().help, QList<qint16>{10260});
}

} // namespace
