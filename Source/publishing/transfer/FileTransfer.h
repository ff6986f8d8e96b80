#pragma once

#include "FtpFailure.h"
#include "TimeLeftEstimate.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

namespace cvFtp {
class cvFtpObj;
}

namespace TamselPublishing::Transfer {

class frmProgress;

// Uploads one file, a list of files or a local folder tree to an FTP server through its own FTP
// session, showing the transfer in the progress window. The window is modal over the owner form,
// which stays shown; it opens when the transfer starts connecting and says what it waits for
// ("Connecting to ftp.example.com…"). While the transfer waits on the network the program's
// windows keep painting, and Cancel stops it at once.
//
// Every file goes to a temporary name on the server and takes its own name only once all of it
// arrived, so a file already there stays whole when a transfer fails or is cancelled; what a
// transfer cut off by a server or connection that went away left in a folder goes the next time
// files are sent there. The bars follow the bytes the server has taken; the operation bar, where
// there is one, moves within a file, and the time left is an estimate from the recent rate,
// renewed while bytes flow. Small files that come one after another show a few times a second,
// and the window closes on the state the transfer ended in.
class FileTransfer : public QObject {
    Q_OBJECT
public:
    // A file of a list and where it goes below the remote folder ("media/logo.gif").
    struct FileToSend {
        QString localPath;
        QString remotePath;
    };

    FileTransfer();
    ~FileTransfer() override;

    // Uploads the listed files into the remote folder. szFileList: an optional caption and "~",
    // then one full path, or several separated by "|" (a trailing "|" ends the list; an empty
    // entry is a file that fails). A list stops at its first failing file, so that what follows
    // it (the end marker of a package) is never sent after a failure. 0 on success, else the
    // code of the first step that failed.
    qint32 CopyFile(QWidget* owner, const QString& szHost, const QString& szUser, const QString& szPassword,
                    const QString& szFileList, const QString& szRemoteFolder);
    // Uploads the files, each to its path below the remote folder (folders made as needed), with
    // the operation bar and the time left; stops at the first file that fails. The files of one
    // folder go one after another: the folders in the order their first file comes, the files
    // of each in the order given. 0 on success, else the code of the first step that failed.
    qint32 CopyFiles(QWidget* owner, const QString& szHost, const QString& szUser, const QString& szPassword,
                     const QList<FileToSend>& files, const QString& szRemoteFolder);
    // Uploads a local folder tree into the remote folder, with the operation bar and the time
    // left. 0 on success, else the code of the first step that failed.
    qint32 CopyTree(QWidget* owner, const QString& szHost, const QString& szUser, const QString& szPassword,
                    const QString& szLocalFolder, const QString& szRemoteFolder);
    // Stops the running transfer: the running copy fails and nothing more is sent.
    void Abort();

    // What the last transfer came to: which failure, on which file, and the files not sent.
    const FtpFailure& LastFailure() const { return m_failure; }

    // The progress window while it is shown.
    frmProgress* ProgressWindow() const;
    // Milliseconds since some fixed moment, for the time left; a monotonic clock unless replaced.
    void setTickSource(std::function<qint64()> ticks) { m_ticks = std::move(ticks); }

signals:
    // After the file bar has moved (bytes of the current file the server has taken so far).
    void FileProgress(qint64 bytes);
    // The progress window is about to close, as it was at the end of the transfer.
    void ProgressWindowClosing(frmProgress* window);

private:
    enum ListPosition { Single = 0, First = 1, Later = 2, Last = 3 };
    // 1 single files (no operation bar), 0 a tree, 2 a list of files with an operation bar.
    enum Mode { TreeMode = 0, FileMode = 1, ListMode = 2 };

    void pFTP_StartProgress(qint32 direction, qint32 files, quint32 lowTotal, quint32 highTotal);
    void pFTP_FileName(const QString& file, quint32 lowSize, quint32 highSize);
    void pFTP_Progress(quint32 lowBytes, quint32 highBytes);
    void pFTP_FileComplete();
    void pFTP_OperationComplete();
    void pFTP_AbortCheck(bool& abort);

    void createConnection();
    qint32 openConnection(QWidget* owner, const QString& host, const QString& user, const QString& password);
    qint32 closeConnection();
    // Sends the files one by one; the position of the first that failed in failedAt.
    qint32 copyList(const QList<FileToSend>& files, const QString& remoteFolder, bool toFolder,
                    int& failedAt);
    // Removes what broken-off uploads left in a folder before the first file goes there. Only a
    // stop fails the transfer: a folder that is not there yet holds nothing, and a clean-up that
    // failed leaves things as they were (the file that follows fails on a server that is gone).
    qint32 removeLeftovers(const QString& folder);
    void showWindow();
    // Shows the state of the transfer, at most every WindowIntervalMs unless forced, and lets
    // the program's messages run, at most every MessageIntervalMs unless forced.
    void refresh(bool force);
    // The window shows the current file and the bars at what the server has taken.
    void showState();
    void showOperation(qint64 done, bool renewTimeLeft);
    void noteFailure(qint32 code, const QStringList& notSent);
    void unloadWindow();

    std::unique_ptr<cvFtp::cvFtpObj> pFTP;
    QPointer<QWidget> m_owner;
    QPointer<frmProgress> m_window;
    Mode m_mode = FileMode;
    ListPosition m_position = Single;
    QString m_caption;
    QString m_host;
    bool m_loggedOn = false;
    qint64 m_startTicks = 0;
    qint64 m_operationTotal = 0;
    qint64 m_operationDone = 0;
    qint64 m_currentFileSize = 0;
    QString m_currentFile;
    // What the window shows for the current file; its name, or a file completed, not shown yet.
    QString m_fileLabel;
    bool m_labelUnshown = false;
    bool m_completedUnshown = false;
    bool m_inFile = false;
    bool m_aborted = false;
    // Folders are cleaned up before their first file: false once a clean-up failed.
    bool m_tidying = true;
    FtpFailure m_failure;
    TimeLeftEstimate m_timeLeft;
    std::function<qint64()> m_ticks;
    QElapsedTimer m_clock;
    QElapsedTimer m_sinceMessages;
    QElapsedTimer m_sinceWindow;
    QElapsedTimer m_sinceFileStart;
    QElapsedTimer m_sinceTimeLeft;
    static constexpr qint64 MessageIntervalMs = 25;
    static constexpr qint64 WindowIntervalMs = 250;
    static constexpr qint64 TimeLeftIntervalMs = 500;
};

} // namespace TamselPublishing::Transfer
