/*
 * Runs uploads over one FTP session and keeps a progress window in step with them. Each public
 * copy call sets the mode, list position and total, then openConnection resets the remaining
 * state, shows the window and logs on. While a copy runs, the session's signals come back into the
 * pFTP_ handlers, which update the shared fields and call refresh; refresh limits how often the
 * window is drawn and messages are processed. Those messages can reach Abort in the middle of a
 * copy, so the code checks m_aborted after such calls. A failure is noted before the session is
 * closed, because its details are read from the session.
 */
#include "FileTransfer.h"

#include "OpenFtpSession.h"
#include "cvFtp/FtpOutcome.h"
#include "cvFtp/cvFtpObj.h"
#include "frmProgress.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>

using cvFtp::cvFtpObj;

namespace TamselPublishing::Transfer {

namespace {

qint64 byteCount(quint32 low, quint32 high) {
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    // High 1 and low 5 give 4294967301.
    return static_cast<qint64>((quint64(high) << 32) | low);
}

void letMessagesRun() {
    QCoreApplication::processEvents();
}

// The caption before the first "~", and the list after it.
std::pair<QString, QString> splitCaption(const QString& text) {
    // The first tilde alone divides the text: "Site~a~b" gives the caption "Site" and the list
    // "a~b".
    const qsizetype tilde = text.indexOf(QLatin1Char('~'));
    if (tilde < 0)
        return {QString(), text};
    return {text.left(tilde), text.mid(tilde + 1)};
}

// A path below the remote folder, relative to the login folder like the folder itself.
QString remotePathIn(const QString& folder, const QString& path) {
    // Folder "www//" and path "media/logo.gif" give "www/media/logo.gif"; a folder of "" or "/"
    // gives the path alone.
    QString base = folder;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base.isEmpty() ? path : base + QLatin1Char('/') + path;
}

// The folder a path lies in, relative to the login folder as the uploads take it: "" for the
// login folder itself.
QString remoteFolderOf(const QString& path) {
    // "/www/media/logo.gif" gives "www/media". For "logo.gif" the missing slash (-1) is raised to
    // 0, because left() with a negative length would return the whole name.
    QString folder = path.left(std::max<qsizetype>(path.lastIndexOf(QLatin1Char('/')), 0));
    while (folder.startsWith(QLatin1Char('/')))
        folder.remove(0, 1);
    return folder;
}

// The names of the files as the user knows them: their path on the server, or their file name.
QStringList namesOf(const QList<FileTransfer::FileToSend>& files) {
    QStringList names;
    // One name for each file, in the same order, because callers cut this list at the index where
    // copyList stopped.
    for (const FileTransfer::FileToSend& file : files)
        names << (file.remotePath.isEmpty() ? QFileInfo(file.localPath).fileName() : file.remotePath);
    return names;
}

// The files of each folder one after another, the folders in the order their first file comes
// and the files of each in the order given: every change of folder costs the server a round
// trip, and a site's list goes from a page to its pictures and back.
QList<FileTransfer::FileToSend> byFolder(const QList<FileTransfer::FileToSend>& files) {
    // Maps a folder to its index in the list of folders. The keys are views into the paths of the
    // files passed in, which must stay unchanged while the map is in use. Paths a/1, b/2, a/3 come
    // out as a/1, a/3, b/2.
    QHash<QStringView, qsizetype> folderOf;
    QList<QList<FileTransfer::FileToSend>> folders;
    for (const FileTransfer::FileToSend& file : files) {
        const qsizetype slash = file.remotePath.lastIndexOf(QLatin1Char('/'));
        const QStringView folder = QStringView(file.remotePath).left(std::max<qsizetype>(slash, 0));
        const auto known = folderOf.constFind(folder);
        if (known != folderOf.constEnd()) {
            folders[*known].append(file);
            continue;
        }
        folderOf.insert(folder, folders.size());
        folders.append({file});
    }
    QList<FileTransfer::FileToSend> ordered;
    ordered.reserve(files.size());
    for (const QList<FileTransfer::FileToSend>& folder : folders)
        ordered.append(folder);
    return ordered;
}

} // namespace

FileTransfer::FileTransfer() {
    m_clock.start();
    m_ticks = [this] { return m_clock.elapsed(); };
    createConnection();
}

FileTransfer::~FileTransfer() {
    unloadWindow();
}

frmProgress* FileTransfer::ProgressWindow() const {
    return m_window;
}

void FileTransfer::createConnection() {
    // pFTP_AbortCheck answers through a reference, so the handlers must run directly, while the
    // session is emitting the signal.
    pFTP = std::make_unique<cvFtpObj>();
    connect(pFTP.get(), &cvFtpObj::StartProgress, this, &FileTransfer::pFTP_StartProgress);
    connect(pFTP.get(), &cvFtpObj::FileName, this, &FileTransfer::pFTP_FileName);
    connect(pFTP.get(), &cvFtpObj::Progress, this, &FileTransfer::pFTP_Progress);
    connect(pFTP.get(), &cvFtpObj::FileComplete, this, &FileTransfer::pFTP_FileComplete);
    connect(pFTP.get(), &cvFtpObj::OperationComplete, this, &FileTransfer::pFTP_OperationComplete);
    connect(pFTP.get(), &cvFtpObj::AbortCheck, this, &FileTransfer::pFTP_AbortCheck);
}

// The caller must have set m_mode, and m_operationTotal where there is an operation bar, since
// showWindow reads them. On failure the window is closed but the session object stays, so that
// noteFailure can still question it.
qint32 FileTransfer::openConnection(QWidget* owner, const QString& host, const QString& user,
                                    const QString& password) {
    if (!pFTP)
        createConnection();
    m_owner = owner;
    m_host = host;
    m_aborted = false;
    m_tidying = true;
    m_loggedOn = false;
    m_inFile = false;
    m_currentFile.clear();
    m_failure = FtpFailure();
    m_operationDone = 0;
    m_timeLeft.reset();
    // An invalid timer counts as due, so the first file and the first time left are shown without
    // waiting for an interval.
    m_sinceTimeLeft.invalidate();
    m_sinceWindow.invalidate();
    m_labelUnshown = false;
    m_completedUnshown = false;
    ApplyFtpSettings(*pFTP);
    showWindow();
    m_window->ShowStatus(QStringLiteral("Connecting to %1…").arg(m_host));
    refresh(true);
    qint32 code = 0;
    pFTP->Open(host, user, password, code);
    // A stop that came while Open was running counts as a failure even when Open itself reports
    // success.
    if (code == 0 && m_aborted)
        code = cvFtp::FtpOutcome::Aborted;
    if (code != 0) {
        unloadWindow();
        return code;
    }
    m_loggedOn = true;
    pFTP->setShowProgress(1);
    return 0;
}

qint32 FileTransfer::closeConnection() {
    qint32 code = 0;
    pFTP->Close(code);
    // After a failed Close the object is kept and the next openConnection uses it again; after a
    // good one a new object is made.
    if (code == 0)
        pFTP.reset();
    return code;
}

void FileTransfer::showWindow() {
    if (!m_window) {
        m_window = new frmProgress(m_owner);
        m_window->Transfer = this;
    }
    if (m_mode == FileMode)
        m_window->ShowFileMode();
    else
        m_window->StartOperation(m_operationTotal);
    m_window->show();
}

qint32 FileTransfer::CopyFile(QWidget* owner, const QString& szHost, const QString& szUser,
                              const QString& szPassword, const QString& szFileList,
                              const QString& szRemoteFolder) {
    m_mode = FileMode;
    const auto [caption, list] = splitCaption(szFileList);
    m_caption = caption;
    // "Site~a|b|" leaves "a" and "b": the split yields an empty third entry, which the trailing
    // separator accounts for. An empty list still yields one empty entry, and that one stays.
    QStringList entries = list.split(QLatin1Char('|'));
    if (entries.size() > 1 && list.endsWith(QLatin1Char('|')))
        entries.removeLast();
    QList<FileToSend> files;
    for (const QString& entry : entries)
        files.append({entry, QString()});
    const QStringList names = namesOf(files);
    m_position = list.contains(QLatin1Char('|')) ? First : Single;
    if (const qint32 code = openConnection(owner, szHost, szUser, szPassword)) {
        noteFailure(code, names);
        return code;
    }
    int failedAt = -1;
    const qint32 failed = copyList(files, szRemoteFolder, true, failedAt);
    unloadWindow();
    // The failed file counts as not sent, along with everything after it: with five files and
    // failedAt 2, the last three are named. This comes before closeConnection, which may discard
    // the session that noteFailure reads.
    if (failed != 0)
        noteFailure(failed, names.mid(failedAt));
    const qint32 closed = closeConnection();
    return failed != 0 ? failed : closed;
}

qint32 FileTransfer::CopyFiles(QWidget* owner, const QString& szHost, const QString& szUser,
                               const QString& szPassword, const QList<FileToSend>& list,
                               const QString& szRemoteFolder) {
    const QList<FileToSend> files = byFolder(list);
    m_mode = ListMode;
    m_caption.clear();
    // The total is summed before connecting because showWindow passes it to the operation bar.
    m_operationTotal = 0;
    for (const FileToSend& file : files)
        m_operationTotal += std::max<qint64>(QFileInfo(file.localPath).size(), 0);
    const QStringList names = namesOf(files);
    m_position = First;
    if (const qint32 code = openConnection(owner, szHost, szUser, szPassword)) {
        noteFailure(code, names);
        return code;
    }
    int failedAt = -1;
    // An empty list still logs on and off, so a connection error is reported even with nothing to
    // send.
    const qint32 failed = files.isEmpty() ? 0 : copyList(files, szRemoteFolder, false, failedAt);
    unloadWindow();
    if (failed != 0)
        noteFailure(failed, names.mid(failedAt));
    const qint32 closed = closeConnection();
    return failed != 0 ? failed : closed;
}

qint32 FileTransfer::copyList(const QList<FileToSend>& files, const QString& remoteFolder, bool toFolder,
                              int& failedAt) {
    QSet<QString> tidied;
    for (qsizetype i = 0; i < files.size(); ++i) {
        // Last lets pFTP_OperationComplete close the window after this file; a Single transfer
        // does so already.
        if (i == files.size() - 1 || m_aborted)
            m_position = m_position == Single ? Single : Last;
        const FileToSend& file = files.at(i);
        m_currentFile = file.remotePath.isEmpty() ? QFileInfo(file.localPath).fileName() : file.remotePath;
        // The added slash makes remoteFolderOf return the whole folder: "www/media/" gives
        // "www/media". In the other case the file's own subfolder is included.
        const QString folder = toFolder ? remoteFolderOf(remoteFolder + QStringLiteral("/"))
                                        : remoteFolderOf(remotePathIn(remoteFolder, file.remotePath));
        qint32 code = m_aborted ? cvFtp::FtpOutcome::Aborted : 0;
        if (code == 0 && !tidied.contains(folder)) {
            tidied.insert(folder);
            code = removeLeftovers(folder);
        }
        if (code == 0 && toFolder)
            pFTP->CopyFile(file.localPath, remoteFolder, code);
        else if (code == 0)
            pFTP->CopyFileToFile(file.localPath, remotePathIn(remoteFolder, file.remotePath), code);
        // A copy that breaks off may not signal completion; left set, the flag would make later
        // refreshes treat the file as still running.
        m_inFile = false;
        if (code != 0) {
            failedAt = static_cast<int>(i);
            return code;
        }
    }
    return 0;
}

qint32 FileTransfer::removeLeftovers(const QString& folder) {
    if (!m_tidying)
        return 0;
    qint32 code = 0;
    pFTP->RemoveTemporaryFiles(folder, code);
    // The stop is tested first, so that an error caused by closing the session is not taken for a
    // failed clean-up.
    if (m_aborted || code == cvFtp::FtpOutcome::Aborted)
        return cvFtp::FtpOutcome::Aborted;
    // A server that failed it in a folder that is there (a listing that never came) is not
    // asked again in this transfer.
    if (code != 0 && code != cvFtp::FtpOutcome::PathNotFound)
        m_tidying = false;
    return 0;
}

qint32 FileTransfer::CopyTree(QWidget* owner, const QString& szHost, const QString& szUser,
                              const QString& szPassword, const QString& szLocalFolder,
                              const QString& szRemoteFolder) {
    m_mode = TreeMode;
    m_position = Single;
    m_operationTotal = 0;
    // A tree starts with a fresh session and drops it at the end whatever Close returns, unlike
    // closeConnection. The total stays 0 until pFTP_StartProgress delivers it.
    pFTP.reset();
    createConnection();
    m_caption.clear();
    if (const qint32 code = openConnection(owner, szHost, szUser, szPassword)) {
        noteFailure(code, {});
        return code;
    }
    qint32 copied = 0;
    pFTP->CopyTree(szLocalFolder, szRemoteFolder, copied);
    m_inFile = false;
    unloadWindow();
    // Only the file being sent is named, as reported by pFTP_FileName; a failure before the first
    // file gives an empty list.
    if (copied != 0)
        noteFailure(copied, m_currentFile.isEmpty() ? QStringList() : QStringList{m_currentFile});
    qint32 closed = 0;
    pFTP->Close(closed);
    pFTP.reset();
    return copied != 0 ? copied : closed;
}

void FileTransfer::Abort() {
    if (m_aborted)
        return;
    // Set before Close, so that handlers called during it see the stop. The session is closed but
    // not destroyed, because one of its methods may still be running further up the call stack.
    m_aborted = true;
    if (m_position != Single)
        m_position = Last;
    if (m_window)
        m_window->ShowStatus(QStringLiteral("Stopping the transfer…"));
    if (pFTP) {
        qint32 code = 0;
        pFTP->Close(code);
    }
}

void FileTransfer::noteFailure(qint32 code, const QStringList& notSent) {
    if (pFTP)
        m_failure = FtpFailure::of(*pFTP, code, m_host, m_loggedOn);
    else
        m_failure.code = code;
    m_failure.server = m_host;
    m_failure.cancelled = m_aborted || code == cvFtp::FtpOutcome::Aborted;
    // Before logon no file was being sent, so none is blamed for the failure.
    m_failure.file = m_loggedOn ? m_currentFile : QString();
    m_failure.notUpdated = notSent;
}

// In a list the first start turns First into Later, and while that lasts further starts are
// ignored, so the window is not set up again for each file.
void FileTransfer::pFTP_StartProgress(qint32, qint32, quint32 lowTotal, quint32 highTotal) {
    if (m_position == Later)
        return;
    showWindow();
    if (m_mode == TreeMode) {
        m_operationTotal = byteCount(lowTotal, highTotal);
        m_operationDone = 0;
        m_window->StartOperation(m_operationTotal);
    }
    letMessagesRun();
    // Tested after the messages have run: an Abort among them may have set Last, which must not be
    // overwritten with Later.
    if (m_position == First)
        m_position = Later;
}

void FileTransfer::pFTP_FileName(const QString& file, quint32 lowSize, quint32 highSize) {
    m_currentFileSize = byteCount(lowSize, highSize);
    // In the other modes copyList has already set the name, as a path on the server where there is
    // one.
    if (m_mode == TreeMode)
        m_currentFile = QFileInfo(file).fileName();
    m_inFile = true;
    m_sinceFileStart.start();
    // The previous file may never have been shown as complete; its bytes are already in
    // m_operationDone, so the operation bar loses nothing.
    m_completedUnshown = false;
    m_fileLabel = !m_caption.isEmpty() ? m_caption
                  : m_mode == ListMode ? m_currentFile
                                       : QFileInfo(file).fileName();
    m_labelUnshown = true;
    refresh(false);
}

void FileTransfer::pFTP_Progress(quint32, quint32) {
    refresh(false);
}

// Refreshing first lets a waiting click on Cancel set m_aborted before the answer is given. A stop
// already requested by the signal's sender is kept.
void FileTransfer::pFTP_AbortCheck(bool& abort) {
    refresh(false);
    abort = abort || m_aborted;
}

void FileTransfer::refresh(bool force) {
    // A site's small files come much faster than a window repaints (each move of a bar, each new
    // name costs a repaint and an accessibility update): the window shows them a few times a
    // second. A file that takes a while shows at once and its bars move a few dozen times a
    // second, as do the program's messages, so that Cancel answers at once.
    const qint64 interval =
        m_inFile && m_sinceFileStart.elapsed() >= MessageIntervalMs ? MessageIntervalMs : WindowIntervalMs;
    // A file that has run for 10 ms is held to the 250 ms interval; from 25 ms on, the window is
    // due every 25 ms.
    const bool windowDue = force || !m_sinceWindow.isValid() || m_sinceWindow.elapsed() >= interval;
    if (!windowDue && m_sinceMessages.isValid() && m_sinceMessages.elapsed() < MessageIntervalMs)
        return;
    if (windowDue) {
        // The first file shows as soon as it starts; a status before it does not hold it back.
        if (m_inFile || m_completedUnshown)
            m_sinceWindow.start();
        showState();
    }
    // Restarted before the messages run, so that an unforced refresh reached from them returns
    // early unless the window is due.
    m_sinceMessages.start();
    letMessagesRun();
}

void FileTransfer::showState() {
    // Once the user has stopped the transfer the window stays as it was.
    if (!m_window || m_aborted)
        return;
    if (m_labelUnshown) {
        m_labelUnshown = false;
        m_window->StartFile(m_fileLabel, m_currentFileSize);
    }
    if (m_inFile && pFTP) {
        // Kept between 0 and the announced size, so the bars cannot run past the file's end. With
        // 3000 bytes done before and 500 taken, the operation bar shows 3500.
        const qint64 taken = std::clamp<qint64>(pFTP->BytesAcknowledged(), 0, m_currentFileSize);
        m_window->SetFileBytes(taken);
        if (m_mode != FileMode)
            showOperation(m_operationDone + taken, false);
        emit FileProgress(taken);
    } else if (m_completedUnshown) {
        // The finished file's size is already part of m_operationDone, so it is not added again
        // here.
        m_completedUnshown = false;
        m_window->SetFileBytes(m_currentFileSize);
        showOperation(m_operationDone, true);
    }
}

void FileTransfer::showOperation(qint64 done, bool renewTimeLeft) {
    m_window->SetOperationBytes(done);
    // Every call feeds the estimate, while the text changes at most every 500 ms unless renewal is
    // asked for. With no estimate yet, the text shown stays.
    m_timeLeft.add(m_ticks(), done);
    if (!renewTimeLeft && m_sinceTimeLeft.isValid() && m_sinceTimeLeft.elapsed() < TimeLeftIntervalMs)
        return;
    m_sinceTimeLeft.start();
    if (const auto seconds = m_timeLeft.secondsLeft(m_operationTotal - done))
        m_window->SetTimeLeft(frmProgress::TimeLeftText(*seconds));
}

void FileTransfer::pFTP_FileComplete() {
    m_inFile = false;
    if (m_mode == FileMode)
        return;
    // Counts the size announced at the file's start, the same figure its bar ran up to.
    m_operationDone += m_currentFileSize;
    m_completedUnshown = true;
    refresh(false);
}

void FileTransfer::pFTP_OperationComplete() {
    // During First and Later the window stays open for the files still to come.
    if (m_position == Single || m_position == Last)
        unloadWindow();
}

void FileTransfer::unloadWindow() {
    if (!m_window)
        return;
    // The window closes on the last state of the transfer (a file that broke off keeps its bar).
    if (!m_inFile)
        showState();
    frmProgress* window = m_window;
    // Listeners get the window while it still exists. Then m_window and the back pointer are
    // cleared before hiding and deleting, so neither side can reach the other during the teardown.
    // A second call finds no window and returns.
    emit ProgressWindowClosing(window);
    m_window = nullptr;
    window->Transfer = nullptr;
    window->hide();
    delete window;
}

} // namespace TamselPublishing::Transfer
