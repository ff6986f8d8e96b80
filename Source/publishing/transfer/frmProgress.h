#pragma once

#include <QDialog>
#include <QPointer>

class QLabel;
class QMovie;
class QProgressBar;
class QPushButton;

namespace TamselPublishing::Transfer {

class FileTransfer;

// The window of a running upload: an animation, the current file or the operation's caption, a
// bar for the current file and, for folder trees, a bar for the whole operation with the time
// left. Cancel (also Esc) aborts the transfer. Byte counts are 64-bit; each bar keeps its range
// near 32767 units through a scale.
class frmProgress : public QDialog {
    Q_OBJECT
public:
    explicit frmProgress(QWidget* owner = nullptr);
    ~frmProgress() override;

    // The transfer that Cancel aborts.
    QPointer<FileTransfer> Transfer;

    QLabel* aniCopy;
    QLabel* lblFile;
    QProgressBar* prgFile;
    QLabel* lblOperation;
    QProgressBar* prgOperation;
    QPushButton* cmdCancel;

    // A copy of single files: no operation bar and no time left.
    void ShowFileMode();
    // The operation's total for the operation bar, which starts at 0.
    void StartOperation(qint64 totalBytes);
    // A new file: its bar starts at 0 and the label shows the text.
    void StartFile(const QString& text, qint64 sizeBytes);
    void SetFileBytes(qint64 bytes);
    void SetOperationBytes(qint64 bytes);
    void SetTimeLeft(const QString& text);
    // What the transfer waits for between files ("Connecting to ftp.example.com…"): the label
    // shows it and the file bar is empty.
    void ShowStatus(const QString& text);

    // The divisor that keeps a bar's range near 32767 units for a count of bytes.
    static qint64 BarScale(qint64 count);
    // Bytes in bar units: divided by the scale, rounded to the nearest whole unit (halves to even).
    static int BarUnits(qint64 bytes, qint64 scale);
    // "hh:mm:ss to complete operation." for the time the rest of the operation will take at the
    // rate so far; empty while nothing is done yet.
    static QString TimeLeftText(double doneBytes, double totalBytes, qint64 elapsedMs);
    // "hh:mm:ss to complete operation." for a number of seconds.
    static QString TimeLeftText(qint64 seconds);

    QMovie* movie() const { return m_movie; }

protected:
    void reject() override;

private:
    void cmdCancel_Click();

    QMovie* m_movie = nullptr;
    qint64 m_fileScale = 1;
    qint64 m_operationScale = 1;
};

} // namespace TamselPublishing::Transfer
