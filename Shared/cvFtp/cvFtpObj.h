#pragma once

#include "FtpEntry.h"
#include "FtpEventSink.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QVariant>
#include <atomic>
#include <memory>
#include <optional>

namespace cvFtp {

class FtpSession;

// One FTP session: connects and logs in, lists and searches server folders, creates, renames
// and deletes on the server, moves files and whole folder trees in both directions, and
// reports the progress of transfers through its signals.
//
// Every member reports its outcome in its last parameter: 0 for success, 1 for the few
// "nothing there" answers, otherwise an HRESULT (FtpOutcome.h). Members run synchronously on
// the calling thread; the signals fire during the call while ShowProgress is 1. A signal
// handler may call Close or setAbort(1) to cancel the running transfer, which then ends with
// 0x80004004; any other member called from a handler answers 0x8000FFFF.
//
// While a member that has run for 100 ms waits on the network (connecting, logging on, for a
// reply, a listing or a transfer) AbortCheck comes about every 20 ms whatever ShowProgress
// says: its handler may let the caller's windows paint and sets its flag to stop the member,
// which then ends at once with 0x80004004. A member that is done sooner raises none.
//
// Remote paths use "/" (a "\" counts as "/") and go to every server in UTF-8, the encoding of
// the links that reach the files on a web host. A remote path without a leading "/" is taken
// from the current folder, and "/" alone means the current folder: the login folder, or the
// folder of a running FindFirstFtpFile search. Uploads and CreateFolder always work below
// the current folder. Local paths are absolute; anything else is refused with 0x80070057.
class cvFtpObj : public QObject, private FtpEventSink {
    Q_OBJECT
    Q_PROPERTY(qint32 ShowProgress READ ShowProgress WRITE setShowProgress)
    Q_PROPERTY(qint32 ConnectedState READ ConnectedState)

public:
    explicit cvFtpObj(QObject* parent = nullptr);
    ~cvFtpObj() override;

    // bstrIpAddress is a host name or address, optionally followed by ":port" (21 otherwise).
    void Open(const QString& bstrIpAddress, const QString& bstrUser, const QString& bstrPswd, qint32& lRes);
    void CopyFile(const QString& bstrFullPathFile, const QString& bstrFtpDir, qint32& lRes);
    void CopyFileToFile(const QString& bstrFullPathFile, const QString& bstrFtpFullPath, qint32& lRes);
    void CopyTree(const QString& bstrFullPath, const QString& bstrFtpDir, qint32& lRes);
    void DeleteFile(const QString& bstrFile, qint32 lType, qint32& lRes);
    void DeleteTree(const QString& bstrPath, qint32& lRes);
    void GetFtpFile(const QString& bstrSrcFtpFile, const QString& bstrDstDiskDir, qint32& lRes);
    void GetFtpFileToFile(const QString& bstrSrcFtpFile, const QString& bstrDstDiskFile, qint32& lRes);
    void GetTree(const QString& bstrFtpPath, const QString& bstrPath, qint32& lRes);
    void Close(qint32& lRes);
    void CreateFolder(const QString& bstrFullPath, qint32& lRes);
    void RenameFtpFile(const QString& bstrFullPathOld, const QString& bstrNew, qint32& lRes);
    void GetFtpDirInfo(const QString& bstrDirPath, QVariant& pVars, qint32& lRes);
    void GetDirInfo(const QString& bstrDirPath, QVariant& pVars, qint32& lRes);
    void GetFtpTreeStruct(const QString& bstrDir, QString& bstrOut, qint32& lRes);
    void GetTreeStruct(const QString& bstrDir, QString& bstrOut, qint32& lRes);
    void FindFirstFtpFile(const QString& bstrFile, const QString& bstrOccur, QString& bstrOut,
                          qint32& lAttrib, qint32& lRes);
    void FindNextFtpFile(QString& bstrOut, qint32& lAttrib, qint32& lRes);
    void FtpFindClose(qint32& lRes);
    // Removes from a remote folder (not below it) what uploads of this program that broke off
    // left there: their temporary files, and old files moved aside (put back where their name
    // holds no file). Files of any other name are never touched. 0 when nothing was left or
    // all of it went; PathNotFound when there is no such folder.
    void RemoveTemporaryFiles(const QString& bstrFtpDir, qint32& lRes);

    // Asks the running operation to stop; every operation starts with it cleared.
    void setAbort(qint32 value);
    qint32 ShowProgress() const { return m_showProgress; }
    void setShowProgress(qint32 value) { m_showProgress = value; }
    // The machine's network connection: 0x02 when a network interface other than loopback is
    // up, plus 0x04 when a proxy is configured for FTP; 0 when there is none.
    qint32 ConnectedState() const;

    // Time allowed for connecting, for each server reply and for a transfer that stalls.
    void setTimeoutSeconds(int seconds) { m_timeoutSeconds = seconds; }
    // Time that the whole of Open (both modes), one listing or one command with its replies may
    // take in all, however slowly its bytes come (0: no limit beside the one above).
    void setRequestLimitSeconds(int seconds);

    // From a handler during an upload: the bytes of the current file the server has taken (not
    // those still queued on this computer); during a download, the bytes received.
    qint64 BytesAcknowledged() const;
    // The refusal with which the server ended the last member that failed (its reply code,
    // 400 or more, and text), or 0 and "" when it failed without one; cleared by each member.
    qint32 LastReplyCode() const { return m_lastReplyCode; }
    QString LastReplyText() const { return m_lastReplyText; }
    // Whether the last member that failed did so because the connection broke or could not be
    // made again after the log-on (the server went away).
    bool LastConnectionLost() const { return m_lastConnectionLost; }
    // What the running member waits for, in a few words for a status line: "Connecting to
    // ftp.example.com", "Listing the folder www", "Sending index.htm"; "" between members.
    QString Activity() const { return m_activity; }

signals:
    void FileName(const QString& bstrFile, quint32 lowSize, quint32 highSize);
    void StartProgress(qint32 lDirection, qint32 lNumFiles, quint32 lowTotalBytes, quint32 highTotalBytes);
    void OperationComplete();
    void FileComplete();
    void Progress(quint32 lowBytes, quint32 highBytes);
    void AbortCheck(bool& bAbort);

private:
    // FtpEventSink
    void fileName(const QString& file, qint64 size) override;
    void progress(qint64 bytesMoved) override;
    void fileComplete() override;
    bool stopRequested() const override;
    qint32 stopOutcome() const override;

    template <typename Body> qint32 run(bool needsConnection, Body body);
    template <typename Emit> void fire(Emit emitter);
    // Gives a session the limits, the stop check and the waiting handler of this object.
    void equip(FtpSession& session);
    void waiting();
    void noteRefusal(const FtpSession& session);
    void fireStartProgress(qint32 direction, qint64 files, qint64 bytes);
    void fireOperationComplete();
    bool connected() const;
    void closeConnection();
    void endSearch();
    // A remote folder path as an absolute server folder ending with "/"; "/" is the current folder.
    std::optional<QByteArray> remoteFolder(const QString& path) const;

    qint32 open(const QString& host, const QString& user, const QString& password);
    qint32 copyFile(const QString& localFile, const QString& remotePath, bool remoteIsFolder);
    qint32 copyTree(const QString& localFolder, const QString& remoteFolderPath);
    qint32 deleteFile(const QString& path, qint32 type);
    qint32 deleteTree(const QString& path);
    qint32 getFile(const QString& remoteFile, const QString& localPath, bool localIsFolder);
    qint32 getTree(const QString& remotePath, const QString& localFolder);
    qint32 createFolder(const QString& path);
    qint32 renameFile(const QString& oldPath, const QString& newName);
    qint32 getFtpDirInfo(const QString& path, QVariant& table);
    qint32 getDirInfo(const QString& path, QVariant& table);
    qint32 getFtpTreeStruct(const QString& path, QString& text);
    qint32 getTreeStruct(const QString& path, QString& text);
    qint32 findFirst(const QString& folder, const QString& pattern, QString& name, qint32& attributes);
    qint32 findNext(QString& name, qint32& attributes);
    qint32 removeTemporaryFiles(const QString& path);

    std::unique_ptr<FtpSession> m_session;
    qint32 m_showProgress = 0;
    std::atomic<qint32> m_abort{0};
    bool m_closeRequested = false;
    bool m_handlerFailed = false;
    int m_runningCalls = 0;
    int m_timeoutSeconds = 60;
    int m_requestLimitSeconds = 0;
    qint32 m_lastReplyCode = 0;
    bool m_lastConnectionLost = false;
    QString m_activity;
    QString m_lastReplyText;
    QElapsedTimer m_sinceAbortCheck;
    QElapsedTimer m_memberClock;
    static constexpr qint64 FirstAbortCheckMs = 100;
    static constexpr qint64 AbortCheckIntervalMs = 20;

    bool m_searchActive = false;
    QByteArray m_folderBeforeSearch;
    FtpEntryList m_searchResults;
    qsizetype m_searchNext = 0;
};

} // namespace cvFtp
