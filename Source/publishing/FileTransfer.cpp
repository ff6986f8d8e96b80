/*
 * Runs uploads through an FTP session object and turns the signals it sends during a copy into a
 * progress window. CopyFile and CopyTree share the pattern of opening the session, copying,
 * removing the window and closing. m_mode tells the signal handlers whether totals for the whole
 * operation are kept (0, a tree) or not (1, files). m_position tells them where in a list the
 * running file stands, so that one window serves the whole list. The handlers let waiting messages
 * run, which is how Abort can arrive in the middle of a copy.
 */
#include "FileTransfer.h"

#include "cvFtp/cvFtpObj.h"
#include "frmProgress.h"

#include <QCoreApplication>
#include <QFileInfo>

using cvFtp::cvFtpObj;

namespace TamselPublishing {

namespace {

// Widened before the shift, since shifting a 32-bit value by 32 is undefined. High 1 and low 5
// give 4294967301.
qint64 byteCount(quint32 low, quint32 high) {
    return static_cast<qint64>((quint64(high) << 32) | low);
}

void letMessagesRun() {
    QCoreApplication::processEvents();
}

// The caption before the first "~", and the list after it.
std::pair<QString, QString> splitCaption(const QString& text) {
    // The first "~" always ends the caption, so a path that contains one needs a "~" in front:
    // "~C:\a~1.gif" gives an empty caption and the path "C:\a~1.gif".
    const qsizetype tilde = text.indexOf(QLatin1Char('~'));
    if (tilde < 0)
        return {QString(), text};
    return {text.left(tilde), text.mid(tilde + 1)};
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

// The connections belong to the session object and vanish with it, so each new session is wired up
// again here.
void FileTransfer::createConnection() {
    pFTP = std::make_unique<cvFtpObj>();
    connect(pFTP.get(), &cvFtpObj::StartProgress, this, &FileTransfer::pFTP_StartProgress);
    connect(pFTP.get(), &cvFtpObj::FileName, this, &FileTransfer::pFTP_FileName);
    connect(pFTP.get(), &cvFtpObj::Progress, this, &FileTransfer::pFTP_Progress);
    connect(pFTP.get(), &cvFtpObj::FileComplete, this, &FileTransfer::pFTP_FileComplete);
    connect(pFTP.get(), &cvFtpObj::OperationComplete, this, &FileTransfer::pFTP_OperationComplete);
}

// Reuses the session object if there is one. The abort mark of an earlier transfer is cleared, and
// progress is switched on only once the connection is open.
qint32 FileTransfer::openConnection(QWidget* owner, const QString& host, const QString& user,
                                    const QString& password) {
    if (!pFTP)
        createConnection();
    m_owner = owner;
    m_aborted = false;
    qint32 code = 0;
    pFTP->Open(host, user, password, code);
    if (code == 0)
        pFTP->setShowProgress(1);
    return code;
}

qint32 FileTransfer::closeConnection() {
    qint32 code = 0;
    pFTP->Close(code);
    if (code == 0)
        pFTP.reset();
    return code;
}

qint32 FileTransfer::CopyFile(QWidget* owner, const QString& szHost, const QString& szUser,
                              const QString& szPassword, const QString& szFileList,
                              const QString& szRemoteFolder) {
    m_mode = 1;
    if (const qint32 code = openConnection(owner, szHost, szUser, szPassword))
        return code;
    const auto [caption, list] = splitCaption(szFileList);
    m_caption = caption;
    if (!list.contains(QLatin1Char('|'))) {
        m_position = Single;
        qint32 code = 0;
        pFTP->CopyFile(list, szRemoteFolder, code);
        unloadWindow();
        if (code != 0)
            return code;
        return closeConnection();
    }
    // "a|b|" splits into "a", "b" and an empty text; just that last one is dropped, while an empty
    // entry further forward stays and is tried.
    QStringList entries = list.split(QLatin1Char('|'));
    if (list.endsWith(QLatin1Char('|')))
        entries.removeLast();
    const qint32 failed = copyList(entries, szRemoteFolder);
    // Needed when a failure stops the list before its last file, as the window is otherwise kept
    // open between files. The copy's code takes precedence over that of closing.
    unloadWindow();
    const qint32 closed = closeConnection();
    return failed != 0 ? failed : closed;
}

qint32 FileTransfer::copyList(const QStringList& entries, const QString& remoteFolder) {
    m_position = First;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        // With three files the position runs First, Later (set in pFTP_StartProgress), Last; a
        // single entry is Last at once. Last lets pFTP_OperationComplete take the window down.
        if (i == entries.size() - 1 || m_aborted)
            m_position = Last;
        qint32 code = 0;
        pFTP->CopyFile(entries[i], remoteFolder, code);
        if (code != 0)
            return code;
    }
    return 0;
}

qint32 FileTransfer::CopyTree(QWidget* owner, const QString& szHost, const QString& szUser,
                              const QString& szPassword, const QString& szLocalFolder,
                              const QString& szRemoteFolder) {
    m_mode = 0;
    m_position = Single;
    // A tree starts with a fresh session object, whatever state an earlier transfer left behind.
    pFTP.reset();
    createConnection();
    m_caption.clear();
    if (const qint32 code = openConnection(owner, szHost, szUser, szPassword))
        return code;
    qint32 copied = 0;
    pFTP->CopyTree(szLocalFolder, szRemoteFolder, copied);
    unloadWindow();
    qint32 closed = 0;
    pFTP->Close(closed);
    pFTP.reset();
    return copied != 0 ? copied : closed;
}

// Can run from inside a copy, while messages are being handled. The session is therefore closed
// but not deleted: the copy call is still at work in it.
void FileTransfer::Abort() {
    m_aborted = true;
    m_position = Last;
    if (pFTP) {
        qint32 code = 0;
        pFTP->Close(code);
    }
}

void FileTransfer::pFTP_StartProgress(qint32, qint32, quint32 lowTotal, quint32 highTotal) {
    if (m_position == Later)
        return;
    if (!m_window) {
        m_window = new frmProgress(m_owner);
        m_window->Transfer = this;
    }
    m_startTicks = m_ticks();
    if (m_mode == 1) {
        m_window->ShowFileMode();
    } else {
        m_operationTotal = byteCount(lowTotal, highTotal);
        m_operationDone = 0;
        m_window->StartOperation(m_operationTotal);
    }
    m_window->show();
    letMessagesRun();
    // Tested after the messages have run: an Abort handled there has set Last, which must not be
    // overwritten.
    if (m_position == First)
        m_position = Later;
}

void FileTransfer::pFTP_FileName(const QString& file, quint32 lowSize, quint32 highSize) {
    // Kept even without a window, because pFTP_Progress and pFTP_FileComplete rely on it.
    m_currentFileSize = byteCount(lowSize, highSize);
    if (m_window)
        m_window->StartFile(m_caption.isEmpty() ? QFileInfo(file).fileName() : m_caption, m_currentFileSize);
    letMessagesRun();
}

// FileProgress is sent for every block, including those for which the bar stays put. A block that
// reaches the file's full size skips the wait, so the bar gets to its end: 10 ms after the last
// update, 600 of 1000 bytes is passed over but 1000 of 1000 is shown.
void FileTransfer::pFTP_Progress(quint32 lowBytes, quint32 highBytes) {
    const qint64 bytes = byteCount(lowBytes, highBytes);
    emit FileProgress(bytes);
    // Blocks come much faster than a window repaints (and each move of a bar costs a repaint and
    // an accessibility update): the bar moves and messages run a few dozen times a second, which
    // keeps the window current and Cancel answered without slowing the transfer down.
    if (m_sinceMessages.isValid() && m_sinceMessages.elapsed() < MessageIntervalMs &&
        bytes < m_currentFileSize)
        return;
    if (m_window)
        m_window->SetFileBytes(bytes);
    letMessagesRun();
    // Restarted after the messages have run, so the time they take does not count towards the
    // interval.
    m_sinceMessages.start();
}

void FileTransfer::pFTP_FileComplete() {
    if (m_mode != 0)
        return;
    // Whole files are counted: with files of 300 and 700 bytes the operation bar goes to 300, then
    // 1000. An empty time-left text leaves the previous one showing.
    m_operationDone += m_currentFileSize;
    if (!m_window)
        return;
    m_window->SetOperationBytes(m_operationDone);
    const QString left =
        frmProgress::TimeLeftText(static_cast<double>(m_operationDone), static_cast<double>(m_operationTotal),
                                  m_ticks() - m_startTicks);
    if (!left.isEmpty())
        m_window->SetTimeLeft(left);
}

void FileTransfer::pFTP_OperationComplete() {
    if (m_position == Single || m_position == Last)
        unloadWindow();
}

// Does nothing when the window is already gone, so several ends of a transfer may call it.
// Listeners get the window while it is still intact; its link back to this object is then cut
// before it is hidden and deleted.
void FileTransfer::unloadWindow() {
    if (!m_window)
        return;
    frmProgress* window = m_window;
    emit ProgressWindowClosing(window);
    m_window = nullptr;
    window->Transfer = nullptr;
    window->hide();
    delete window;
}

} // namespace TamselPublishing
