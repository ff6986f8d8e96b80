#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <optional>

class QPrinter;
class QWidget;

namespace Platform::Ui {

// Message box style bits and answers, with their customary values.
enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};

enum MsgBoxResult : int {
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7,
};

// Shows a modal message box and returns the answer code of the button pressed
// (closing the window answers Cancel, or the only button when there is no Cancel).
int msgBox(const QString& prompt, int buttons = vbOKOnly, const QString& title = QString(),
           QWidget* parent = nullptr);

// The same with a detail text shown below the prompt: why something failed ("The disk is
// full."), so the prompt keeps its own words. An empty detail shows none.
int msgBoxWithDetail(const QString& prompt, const QString& detail, int buttons = vbOKOnly,
                     const QString& title = QString(), QWidget* parent = nullptr);

// The text entered, or nothing when the user cancelled.
std::optional<QString> inputBox(const QString& prompt, const QString& title = QString(),
                                const QString& defaultText = QString(), QWidget* parent = nullptr);

// File and folder dialogs: the chosen path, "" when cancelled. Filters are Qt's form
// ("Projects (*.ctp);;All Files (*)").
QString getOpenFileName(const QString& title, const QString& initial, const QString& filter,
                        QWidget* parent = nullptr);
// The save dialog asks before an existing file is replaced unless confirmOverwrite is false (the
// caller asks itself).
QString getSaveFileName(const QString& title, const QString& initial, const QString& filter,
                        QWidget* parent = nullptr, bool confirmOverwrite = true);
QString getExistingDirectory(const QString& title, const QString& initial, QWidget* parent = nullptr);

std::optional<QColor> getColor(const QColor& initial, const QString& title, QWidget* parent = nullptr);
std::optional<QFont> getFont(const QFont& initial, const QString& title, QWidget* parent = nullptr);

// The print dialog for the printer: true when the user chose to print, with the printer set up
// as chosen (printer, pages, copies, or a PDF file to print into); false when cancelled.
bool printDialog(QPrinter& printer, QWidget* parent = nullptr);

} // namespace Platform::Ui
