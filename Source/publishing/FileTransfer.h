#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

namespace cvFtp {
class cvFtpObj;
}

namespace TamselPublishing {

class frmProgress;

// Uploads one file, a list of files or a local folder tree to an FTP server through its own FTP
// session, showing the transfer in the progress window. The window is modal over the owner form,
// which stays shown.
class FileTransfer : public QObject {
    Q_OBJECT
public:
    FileTransfer();
    ~FileTransfer() override;

    // Uploads the listed files into the remote folder. szFileList: an optional caption and "~",
    // then one full path, or several separated by "|" (a trailing "|" ends the list; an empty
    // entry is a file that fails). A list stops at its first failing file, so that what follows
    // it (the end marker of a package) is never sent after a failure. 0 on success, else the
    // code of the first step that failed.
    qint32 CopyFile(QWidget* owner, const QString& szHost, const QString& szUser, const QString& szPassword,
                    const QString& szFileList, const QString& szRemoteFolder);
    // Uploads a local folder tree into the remote folder, with the operation bar and the time
    // left. 0 on success, else the code of the first step that failed.
    qint32 CopyTree(QWidget* owner, const QString& szHost, const QString& szUser, const QString& szPassword,
                    const QString& szLocalFolder, const QString& szRemoteFolder);
    // Stops the running transfer by closing the connection: the running copy fails.
    void Abort();

    // The progress window while it is shown.
    frmProgress* ProgressWindow() const;
    // Milliseconds since some fixed moment, for the time left; a monotonic clock unless replaced.
    void setTickSource(std::function<qint64()> ticks) { m_ticks = std::move(ticks); }

signals:
    // After the file bar has moved (bytes of the current file so far).
    void FileProgress(qint64 bytes);
    // The progress window is about to close, as it was at the end of the transfer.
    void ProgressWindowClosing(TamselPublishing::frmProgress* window);

private:
    enum ListPosition { Single = 0, First = 1, Later = 2, Last = 3 };

    void pFTP_StartProgress(qint32 direction, qint32 files, quint32 lowTotal, quint32 highTotal);
    void pFTP_FileName(const QString& file, quint32 lowSize, quint32 highSize);
    void pFTP_Progress(quint32 lowBytes, quint32 highBytes);
    void pFTP_FileComplete();
    void pFTP_OperationComplete();

    void createConnection();
    qint32 openConnection(QWidget* owner, const QString& host, const QString& user, const QString& password);
    qint32 closeConnection();
    qint32 copyList(const QStringList& entries, const QString& remoteFolder);
    void unloadWindow();

    std::unique_ptr<cvFtp::cvFtpObj> pFTP;
    QPointer<QWidget> m_owner;
    QPointer<frmProgress> m_window;
    qint32 m_mode = 1;
    ListPosition m_position = Single;
    QString m_caption;
    qint64 m_startTicks = 0;
    qint64 m_operationTotal = 0;
    qint64 m_operationDone = 0;
    qint64 m_currentFileSize = 0;
    bool m_aborted = false;
    std::function<qint64()> m_ticks;
    QElapsedTimer m_clock;
    QElapsedTimer m_sinceMessages;
    static constexpr qint64 MessageIntervalMs = 25;
};

} // namespace TamselPublishing
