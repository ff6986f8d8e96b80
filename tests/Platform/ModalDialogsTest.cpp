/*
 * Checks the modal dialog functions along two paths. With a responder set, each call takes its
 * answer from the expectations queued beforehand and is recorded in asked(), so no window has to
 * be operated. With the responder set to null the real Qt window opens and blocks the caller, so a
 * timer started beforehand has to press the button. The watchdog covers windows nobody answers: it
 * closes them and fails the test. Tests that change the responder or the watchdog's limit put the
 * old one back before they end.
 */
#include "Platform/Ui/ModalDialogs.h"
#include "support/ModalWatchdog.h"
#include "support/TestResponder.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <optional>

using namespace Platform::Ui;
using TamselTest::GuiTest;
using TamselTest::TestResponder;

class ModalDialogsTest : public GuiTest {};

TEST_F(ModalDialogsTest, AnswersComeFromTheResponderInOrder) {
    // Only part of the question is given here; the message asked below merely contains it.
    responder.expectMessage(vbNo, QStringLiteral("save the changes"));
    responder.expectInput(QStringLiteral("New Folder"));
    // An input box answered with nullopt returns no value at all, which a caller can tell from an
    // empty string. File names have no such difference: a save dialog without an answer gives an
    // empty string.
    responder.expectInput(std::nullopt);
    responder.expectFileName(TestResponder::Kind::OpenFile, QStringLiteral("/tmp/a.ctp"));
    responder.expectFileName(TestResponder::Kind::SaveFile, QString());
    responder.expectColor(QColor(0x12, 0x34, 0x56));

    EXPECT_EQ(msgBox(QStringLiteral("Do you want to save the changes?"), vbYesNoCancel | vbQuestion,
                     QStringLiteral("Corvana Tamsel")),
              vbNo);
    EXPECT_EQ(inputBox(QStringLiteral("Name:")), std::optional<QString>(QStringLiteral("New Folder")));
    EXPECT_EQ(inputBox(QStringLiteral("Name:")), std::nullopt);
    EXPECT_EQ(getOpenFileName(QStringLiteral("Open Project"), QString(), QStringLiteral("Projects (*.ctp)")),
              QStringLiteral("/tmp/a.ctp"));
    EXPECT_TRUE(getSaveFileName(QStringLiteral("Save"), QString(), QString()).isEmpty());
    EXPECT_EQ(getColor(Qt::white, QStringLiteral("Color")), std::optional<QColor>(QColor(0x12, 0x34, 0x56)));

    // One message, two inputs, two file names and one colour make six; the questions answered with
    // nothing are recorded as well.
    ASSERT_EQ(responder.asked().size(), 6);
    EXPECT_EQ(responder.asked().first().title, QStringLiteral("Corvana Tamsel"));
    EXPECT_EQ(responder.asked().first().buttons, vbYesNoCancel | vbQuestion);
}

TEST_F(ModalDialogsTest, AnUnexpectedMessageFailsTheTestInsteadOfWaiting) {
    int answer = 0;
    // The assignment sits inside the macro because the call both reports a failure and returns an
    // answer. The macro swallows the expected failure, and the answer is checked afterwards.
    EXPECT_NONFATAL_FAILURE(answer =
                                msgBox(QStringLiteral("Surprise"), vbYesNoCancel, QStringLiteral("Title")),
                            "unexpected message box \"Title\": Surprise");
    // The fallback answer depends on the buttons offered: vbCancel where there is a Cancel button,
    // and vbNo for the plain Yes/No question below.
    EXPECT_EQ(answer, vbCancel);
    EXPECT_NONFATAL_FAILURE(answer = msgBox(QStringLiteral("Sure?"), vbYesNo), "unexpected message box");
    EXPECT_EQ(answer, vbNo);
}

TEST_F(ModalDialogsTest, AnExpectedAnswerThatIsNeverUsedFails) {
    responder.expectMessage(vbOK);
    // The check is run by hand so that its failure about the unused vbOK falls inside the macro;
    // the expected failure then counts as a pass.
    EXPECT_NONFATAL_FAILURE(responder.verifyAndReset(), "was never shown");
}

TEST_F(ModalDialogsTest, AModalWindowLeftOpenIsClosedAndFailsTheTest) {
    auto* watchdog = TamselTest::ModalWatchdog::instance();
    ASSERT_NE(watchdog, nullptr);
    // The watchdog is one shared instance, so a limit left changed would also apply to the tests
    // that run later.
    const int previous = watchdog->limit();
    watchdog->setLimit(300);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Forgotten"));
    // Nothing in this test closes the dialog, so exec() returns only because the watchdog steps
    // in.
    EXPECT_NONFATAL_FAILURE(dialog.exec(), "a modal window was left open: \"Forgotten\"");
    watchdog->setLimit(previous);
}

// A window a test drives is not taken for one left open, however long the driving takes; any
// other modal window still is. The limit is nothing here: a window not driven fails on the
// watchdog's second look at it.
TEST_F(ModalDialogsTest, AWindowATestDrivesIsNotTakenForOneLeftOpen) {
    using Driving = TamselTest::ModalWatchdog::Driving;
    enum class Drive { ThisWindow, AnyWindow, AnotherWindow };
    const struct {
        const char* what;
        Drive drive;
        // True where the watchdog is expected to close the dialog and report it.
        bool leftOpen;
    } cases[] = {
        {"the window itself", Drive::ThisWindow, false},
        {"whatever window is open", Drive::AnyWindow, false},
        {"another window", Drive::AnotherWindow, true},
    };
    auto* watchdog = TamselTest::ModalWatchdog::instance();
    ASSERT_NE(watchdog, nullptr);
    const int previous = watchdog->limit();
    watchdog->setLimit(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDialog dialog;
        dialog.setWindowTitle(QStringLiteral("Driven"));
        QWidget other;
        // The optional lets each case construct its Driving differently and still keep it alive
        // until the end of the loop body, past exec(). Being declared after both windows, it is
        // destroyed before them.
        std::optional<Driving> driving;
        if (c.drive == Drive::ThisWindow)
            driving.emplace(&dialog);
        else if (c.drive == Drive::AnyWindow)
            driving.emplace();
        else
            driving.emplace(&other);
        // The test ends the driving after the watchdog has looked at the open window three times.
        int looks = 0;
        const QMetaObject::Connection counting =
            QObject::connect(watchdog, &TamselTest::ModalWatchdog::checked, &dialog, [&] {
                // The count rises only while this dialog is the active modal window. An undriven
                // window already fails on the second look, so reaching the third proves that the
                // driving held the watchdog off.
                if (QApplication::activeModalWidget() == &dialog && ++looks == 3)
                    dialog.accept();
            });
        if (c.leftOpen) {
            EXPECT_NONFATAL_FAILURE(dialog.exec(), "a modal window was left open: \"Driven\"");
            // Rejected shows that the watchdog closed the dialog; had the third look come first,
            // accept() would have made it Accepted.
            EXPECT_EQ(dialog.result(), QDialog::Rejected);
        } else {
            EXPECT_EQ(dialog.exec(), QDialog::Accepted);
        }
        // The handler refers to locals of this pass, so it is removed before they go out of scope.
        QObject::disconnect(counting);
    }
    watchdog->setLimit(previous);
}

TEST_F(ModalDialogsTest, RealMessageBoxMapsButtonsToAnswerCodes) {
    // Without a responder the real window is shown; press its second button from a timer. Its
    // text, which may quote a server's or a file's words, is shown as it is, never as markup.
    Platform::Ui::setResponder(nullptr);
    // msgBox() does not return until the box is closed, so the click has to come from a timer that
    // runs in the box's own event loop. It repeats every 5 ms because the box may not be active
    // yet on the first tick.
    QTimer untilShown;
    QObject::connect(&untilShown, &QTimer::timeout, [&untilShown] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        // Stopped before the click, so that no further tick repeats the checks on this box.
        untilShown.stop();
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Real"));
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        // vbDefaultButton2 counts among the buttons shown: of Yes and No, the second is No.
        EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
        box->button(QMessageBox::No)->click();
    });
    untilShown.start(5);
    const int answer = msgBox(QStringLiteral("<b>Really</b>? <img src=x>"), vbYesNo | vbDefaultButton2,
                              QStringLiteral("Real"));
    Platform::Ui::setResponder(&responder);
    EXPECT_EQ(answer, vbNo);
}

TEST_F(ModalDialogsTest, TheDetailTextReachesTheResponderAndTheRealBox) {
    responder.expectMessage(vbOK, QStringLiteral("can not be saved"));
    msgBoxWithDetail(QStringLiteral("Project 'A' can not be saved."), QStringLiteral("The disk is full."),
                     vbCritical, QStringLiteral("Save Project"));
    ASSERT_EQ(responder.asked().size(), 1);
    EXPECT_EQ(responder.asked().front().text, QStringLiteral("Project 'A' can not be saved."));
    EXPECT_EQ(responder.asked().front().detail, QStringLiteral("The disk is full."));
    responder.expectMessage(vbOK);
    msgBoxWithDetail(QStringLiteral("No detail"), QString(), vbOKOnly);
    // asked() keeps growing over the test, so the newest question is at the back, while front() is
    // still the first one.
    EXPECT_EQ(responder.asked().back().detail, QString());
    EXPECT_NONFATAL_FAILURE(
        msgBoxWithDetail(QStringLiteral("Surprise"), QStringLiteral("Why"), vbOKOnly, QStringLiteral("T")),
        "unexpected message box \"T\": Surprise (Why)");

    Platform::Ui::setResponder(nullptr);
    QString shownDetail;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // Copied while the box is open, since the comparison takes place only after the call has
        // returned.
        shownDetail = box->informativeText();
        box->button(QMessageBox::Ok)->click();
    });
    msgBoxWithDetail(QStringLiteral("Real"), QStringLiteral("The file name is too long."), vbOKOnly);
    Platform::Ui::setResponder(&responder);
    EXPECT_EQ(shownDetail, QStringLiteral("The file name is too long."));
}

// The print dialog: the responder's answer prints into a PDF file or cancels; the real dialog
// answers as it was closed.
TEST_F(ModalDialogsTest, PrintDialogAnswers) {
    QPrinter printer;
    responder.expectPrint(std::nullopt);
    EXPECT_FALSE(printDialog(printer));
    // A cancelled dialog leaves the printer as it was, without an output file.
    EXPECT_TRUE(printer.outputFileName().isEmpty());
    responder.expectPrint(QStringLiteral("/tmp/page.pdf"));
    EXPECT_TRUE(printDialog(printer));
    EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(printer.outputFileName(), QStringLiteral("/tmp/page.pdf"));
    EXPECT_EQ(responder.asked().back().kind, TestResponder::Kind::Print);

    Platform::Ui::setResponder(nullptr);
    for (const bool accept : {false, true}) {
        // Set by the timer once the dialog is found. Without it, a call that returned false
        // without showing anything would pass the first round.
        bool shown = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            shown = true;
            accept ? dialog->accept() : dialog->reject();
        });
        EXPECT_EQ(printDialog(printer), accept);
        EXPECT_TRUE(shown);
    }
    Platform::Ui::setResponder(&responder);
}
