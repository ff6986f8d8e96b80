/*
 * Puts the program's modal questions to the user through Qt's dialogs or, while a responder is
 * installed, hands them to it as a Request and opens no window. The wrappers test responder()
 * first and turn either outcome into the same return type, so a caller cannot tell the two ways
 * apart. A message box takes its button set, icon and default button from separate bit groups of
 * one style number.
 */
#include "ModalDialogs.h"

#include "Responder.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <vector>

namespace Platform::Ui {
namespace {

struct ButtonSpec {
    QMessageBox::StandardButton button;
    int answer;
};

// The low three bits choose the set; 6 and 7 have no case and get OK alone. The order of the
// entries counts: the default button is found by position, and the last entry answers for Escape.
std::vector<ButtonSpec> buttonsFor(int style) {
    switch (style & 7) {
    case vbOKCancel:
        return {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}};
    case vbAbortRetryIgnore:
        return {
            {QMessageBox::Abort, vbAbort}, {QMessageBox::Retry, vbRetry}, {QMessageBox::Ignore, vbIgnore}};
    case vbYesNoCancel:
        return {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}, {QMessageBox::Cancel, vbCancel}};
    case vbYesNo:
        return {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}};
    case vbRetryCancel:
        return {{QMessageBox::Retry, vbRetry}, {QMessageBox::Cancel, vbCancel}};
    default:
        return {{QMessageBox::Ok, vbOK}};
    }
}

// These bits hold one number, not independent flags: 48 is 16 + 32 and still means the warning
// icon alone, so the masked value is compared as a whole.
QMessageBox::Icon iconFor(int style) {
    switch (style & 0x70) {
    case vbCritical:
        return QMessageBox::Critical;
    case vbQuestion:
        return QMessageBox::Question;
    case vbExclamation:
        return QMessageBox::Warning;
    case vbInformation:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

QString titleOrApplication(const QString& title) {
    return title.isEmpty() ? QApplication::applicationDisplayName() : title;
}

// Uses the responder without testing it, so callers must have found it set.
Answer ask(const Request& request) {
    return responder()->respond(request);
}

} // namespace

int msgBox(const QString& prompt, int buttons, const QString& title, QWidget* parent) {
    return msgBoxWithDetail(prompt, QString(), buttons, title, parent);
}

int msgBoxWithDetail(const QString& prompt, const QString& detail, int buttons, const QString& title,
                     QWidget* parent) {
    // Request is filled by position here and in the wrappers below, so the order of its fields is
    // part of the contract: a field added in the middle would shift the values after it.
    if (responder())
        return ask(Request{Request::Kind::MessageBox,
                           titleOrApplication(title),
                           prompt,
                           {},
                           {},
                           buttons,
                           {},
                           {},
                           detail})
            .button;
    const auto specs = buttonsFor(buttons);
    QMessageBox box(iconFor(buttons), titleOrApplication(title), prompt, QMessageBox::NoButton, parent);
    // Messages quote names and texts of files, profiles and servers: never read as markup.
    box.setTextFormat(Qt::PlainText);
    if (!detail.isEmpty())
        box.setInformativeText(detail);
    for (const auto& spec : specs)
        box.addButton(spec.button);
    // Bits 8 and 9 give the default button's index. Style 292 (4 + 32 + 256) shows Yes and No with
    // a question icon, and 292 >> 8 is 1, so No is the default. An index past the end is capped:
    // 512 with two buttons gives 2, cut to 1. The set has at least one entry, so size() - 1 cannot
    // wrap.
    const size_t defaultIndex = std::min<size_t>(static_cast<size_t>((buttons >> 8) & 3), specs.size() - 1);
    box.setDefaultButton(specs[defaultIndex].button);
    // Esc or closing the box counts as the last button: Cancel where the set ends with it, but No
    // for Yes/No and Ignore for Abort/Retry/Ignore.
    box.setEscapeButton(specs.back().button);
    box.exec();
    const auto clicked = box.standardButton(box.clickedButton());
    for (const auto& spec : specs)
        if (spec.button == clicked)
            return spec.answer;
    // Covers a box that ended without one of the listed buttons; the result matches the Escape
    // answer.
    return specs.back().answer;
}

std::optional<QString> inputBox(const QString& prompt, const QString& title, const QString& defaultText,
                                QWidget* parent) {
    if (responder()) {
        const Answer answer = ask(Request{
            Request::Kind::InputBox, titleOrApplication(title), prompt, defaultText, {}, 0, {}, {}, {}});
        // The optional keeps an empty text that was confirmed apart from a cancelled box, which
        // the text alone could not.
        return answer.accepted ? std::optional<QString>(answer.text) : std::nullopt;
    }
    bool ok = false;
    const QString text =
        QInputDialog::getText(parent, titleOrApplication(title), prompt, QLineEdit::Normal, defaultText, &ok);
    return ok ? std::optional<QString>(text) : std::nullopt;
}

QString getOpenFileName(const QString& title, const QString& initial, const QString& filter,
                        QWidget* parent) {
    // Only the text of the answer counts for file and folder questions; accepted is not looked at,
    // so a responder cancels by leaving the text empty.
    if (responder())
        return ask(Request{Request::Kind::OpenFile, title, {}, initial, filter, 0, {}, {}, {}}).text;
    return QFileDialog::getOpenFileName(parent, title, initial, filter);
}

QString getSaveFileName(const QString& title, const QString& initial, const QString& filter, QWidget* parent,
                        bool confirmOverwrite) {
    if (responder())
        return ask(Request{Request::Kind::SaveFile, title, {}, initial, filter, 0, {}, {}, {}}).text;
    // Qt asks before replacing a file by default; the option is needed only to turn that question
    // off.
    const QFileDialog::Options options =
        confirmOverwrite ? QFileDialog::Options() : QFileDialog::Options(QFileDialog::DontConfirmOverwrite);
    return QFileDialog::getSaveFileName(parent, title, initial, filter, nullptr, options);
}

QString getExistingDirectory(const QString& title, const QString& initial, QWidget* parent) {
    if (responder())
        return ask(Request{Request::Kind::Folder, title, {}, initial, {}, 0, {}, {}, {}}).text;
    return QFileDialog::getExistingDirectory(parent, title, initial);
}

std::optional<QColor> getColor(const QColor& initial, const QString& title, QWidget* parent) {
    if (responder()) {
        const Answer answer = ask(Request{Request::Kind::Color, title, {}, {}, {}, 0, initial, {}, {}});
        return answer.accepted ? std::optional<QColor>(answer.color) : std::nullopt;
    }
    const QColor chosen = QColorDialog::getColor(initial, parent, title);
    // QColorDialog has no success flag: it returns an invalid colour when cancelled.
    return chosen.isValid() ? std::optional<QColor>(chosen) : std::nullopt;
}

std::optional<QFont> getFont(const QFont& initial, const QString& title, QWidget* parent) {
    if (responder()) {
        const Answer answer = ask(Request{Request::Kind::Font, title, {}, {}, {}, 0, {}, initial, {}});
        return answer.accepted ? std::optional<QFont>(answer.font) : std::nullopt;
    }
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, initial, parent, title);
    return ok ? std::optional<QFont>(chosen) : std::nullopt;
}

bool printDialog(QPrinter& printer, QWidget* parent) {
    if (responder()) {
        const Answer answer =
            ask(Request{Request::Kind::Print, QStringLiteral("Print"), {}, {}, {}, 0, {}, {}, {}});
        // A responder that accepts with a file name redirects the printer to that PDF file;
        // accepting with no text leaves the printer's setup as the caller made it.
        if (answer.accepted && !answer.text.isEmpty()) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(answer.text);
        }
        return answer.accepted;
    }
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace Platform::Ui
