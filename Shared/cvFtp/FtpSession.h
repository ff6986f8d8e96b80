#pragma once

#include "FtpEntry.h"
#include "FtpOutcomeTable.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QList>
#include <QSet>
#include <QString>
#include <curl/curl.h>
#include <functional>
#include <optional>

namespace cvFtp {

class FtpTransferHandler;

// One logged-in FTP session over one libcurl easy handle, so that every request reuses the
// control connection. A request that finds the control connection closed by the server (as
// after its idle time-out) before any data moved connects and logs in again once and runs
// anew; the session's set-up commands (OPTS UTF8 ON) go on every new connection.
// Paths are absolute server paths as the server's bytes. The server's current folder is kept
// here as state of the session: every request names its folder in full, so nothing the
// server remembers between requests changes what a request does.
class FtpSession {
public:
    struct Result {
        CURLcode code = CURLE_OK;
        long reply = 0;
        bool dataStarted = false;

        bool ok() const { return code == CURLE_OK; }
        qint32 outcome(FtpStep step) const;
    };

    // serverUrl is "ftp://host:port"; an empty user logs in anonymously.
    FtpSession(const QByteArray& serverUrl, const QString& user, const QString& password, bool passive,
               int timeoutSeconds);
    ~FtpSession();
    FtpSession(const FtpSession&) = delete;
    FtpSession& operator=(const FtpSession&) = delete;

    // Connects, logs in, learns the server's features and the login folder.
    Result connect();
    // Lists a folder, entries whose names begin with "." included; entries are replaced only
    // when the whole listing arrived.
    Result list(const QByteArray& folder, FtpEntryList& entries);
    // Succeeds when the folder exists and can be entered.
    Result enterFolder(const QByteArray& folder);
    // Sends commands in order, stopping at the first refused one (its reply in lastReplyText()).
    Result command(const QList<QByteArray>& commands);
    // The same, for commands about names in a folder that exists (as the one a file was just sent
    // to): the control connection is left in that folder, so that it changes folder only when it
    // stands elsewhere and the next request there needs no change of folder either. The commands
    // still name their files in full.
    Result commandIn(const QByteArray& folder, const QList<QByteArray>& commands);
    // The same for commands that name their files in full and need no reply before the next
    // (the two of a rename): on the kept control connection they go to the server together and
    // their replies are read afterwards, in order, which saves a round trip per command; a
    // refusal is that of the first refused command (the later ones are refused for want of it).
    // Without a kept connection that is sound, as commandIn.
    Result commandsTogetherIn(const QByteArray& folder, const QList<QByteArray>& commands);
    Result upload(const QByteArray& file, qint64 size, FtpTransferHandler& handler);
    Result download(const QByteArray& file, FtpTransferHandler& handler);
    // The text of the server's last complete reply.
    QString lastReplyText() const;

    QByteArray currentFolder() const { return m_current; }
    void setCurrentFolder(const QByteArray& folder) { m_current = folder; }
    // A caller's remote path as an absolute server path: a path starting with "/" stays, any
    // other is taken from the current folder. None when a name cannot go to the server.
    std::optional<QByteArray> absolute(const QString& remotePath) const;
    static QByteArray join(const QByteArray& folder, const QByteArray& name);

    // Names go to every server in UTF-8, the encoding of the links that reach them on a web
    // host; a name holding a line break or NUL has no encoding.
    static std::optional<QByteArray> encode(const QString& name);
    // Names from the server: UTF-8 when they are valid UTF-8, else Windows-1252.
    static QString decode(const QByteArray& name);

    // Checked throughout every request; true makes the running request stop.
    void setCancelCheck(std::function<bool()> check) { m_cancelCheck = std::move(check); }
    // Called about every PollMilliseconds while a request waits on the network, never from
    // inside libcurl, so that the caller can let its windows paint and ask for a stop, which
    // then ends the request within that time.
    void setWaitHook(std::function<void()> hook) { m_waitHook = std::move(hook); }
    // Seconds that logging on, one listing or one command with its replies may take in all,
    // however slowly bytes keep coming (0: no limit); the idle limit of the constructor holds
    // beside it. Transfers have only the idle limit.
    void setRequestLimit(int seconds) { m_requestLimitSeconds = seconds; }
    // A moment by which every request that has the limit above ends at the latest, so that
    // several requests share one limit (as the steps of a log-on); none by default. A request
    // that would start after it fails at once as timed out.
    void setDeadline(QDeadlineTimer deadline) { m_deadline = deadline; }
    // No further traffic: every later request fails at once.
    void stop() { m_stopped = true; }

    // Removes what a failed or stopped request left on the server: sends the commands even
    // after a stop, ignoring it, for at most CleanupMilliseconds; their outcome is not looked at.
    void cleanUp(const QList<QByteArray>& commands);
    static constexpr long CleanupMilliseconds = 1500;
    // Whether one of the last request's replies had this code (350: a rename's source was taken).
    bool lastRequestReplied(long code) const;

    // During an upload, the bytes of the file the server has taken: sent, less what still waits
    // in this computer's send queue for the server to acknowledge; during a download, the bytes
    // received.
    qint64 acknowledgedBytes() const;

    // Folders seen to exist in this session, so that a folder is made or entered once however
    // many files go into it. Removing anything forgets them all; renaming a full path forgets
    // the folders at or below it, renaming anything else all of them.
    bool knowsFolder(const QByteArray& folder) const { return m_knownFolders.contains(folder); }
    void noteFolder(const QByteArray& folder) { m_knownFolders.insert(folder); }
    // Folders this session made, forgotten as the ones above: whatever lies in them or below
    // them, the session put there.
    void noteMadeFolder(const QByteArray& folder) { m_madeFolders.insert(folder); }
    bool madeInSession(const QByteArray& path) const;

    // The refusal the server gave the last request that failed (a code of 400 or more and its
    // text), or 0 and "" when that request failed without one.
    long failedReplyCode() const { return m_failedReplyCode; }
    void clearFailedReply() {
        m_failedReplyCode = 0;
        m_failedReplyText.clear();
        m_failedConnectionLost = false;
    }
    // Whether the last request that failed did so because its connection broke or could not be
    // made again (the server went away), rather than by the server's answer.
    bool failedConnectionLost() const { return m_failedConnectionLost; }
    QString failedReplyText() const { return m_failedReplyText; }

private:
    enum class Mode { Command, Listing, Upload, Download };

    static size_t onHeader(char* data, size_t size, size_t count, void* self);
    static size_t onWrite(char* data, size_t size, size_t count, void* self);
    static size_t onRead(char* buffer, size_t size, size_t count, void* self);
    static int onProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
    static int onSocket(void* self, curl_socket_t socket, curlsocktype purpose);
    static int onCloseSocket(void* self, curl_socket_t socket);
    // The reply a server sent on a control connection that libcurl gives up without reading it
    // (the "451" of a server that could not store an upload it broke off).
    void readLateReply(curl_socket_t control);

    void prepare(Mode mode);
    void clearAttempt();
    Result commandAt(const QByteArray& url, const QList<QByteArray>& commands);
    // Forgets what the commands may have made untrue of the folders seen.
    void noteCommands(const QList<QByteArray>& commands);
    // Reads the replies to that many commands from the kept control connection.
    Result readReplies(qsizetype commands);
    // The kept control connection can no longer be trusted: libcurl finds it closed and opens
    // another.
    void dropControlConnection();
    Result perform(const QByteArray& url, const QList<QByteArray>& quote = {});
    Result attempt(const QByteArray& url, const QList<QByteArray>& quote);
    // The request failed on a control connection kept from before that the server had closed.
    bool metClosedConnection(const Result& result) const;
    bool setupDue() const;
    bool serverHungUp() const;
    CURLcode run();
    // libcurl has no socket to wait on and no timer due before the session's next look.
    bool waitsOnNothing() const;
    QByteArray urlFor(const QByteArray& path) const;
    void takeReplyLine(const QByteArray& line);
    void markStarted(const QByteArray& line);
    void readFeatures();
    bool cancelled() const;
    // The overall limit of a request that starts now, in milliseconds: 0 for none, -1 when the
    // deadline has passed.
    qint64 requestLimitMs() const;
    // Forgets the known and made folders at or below the full path.
    void forgetFoldersAt(const QByteArray& path);

    CURL* m_curl = nullptr;
    CURLM* m_multi = nullptr;
    QByteArray m_serverUrl;
    QByteArray m_user;
    QByteArray m_password;
    QByteArray m_current = "/";
    bool m_utf8 = false;
    bool m_machineListing = false;
    // "LIST -a" until the server refuses it, then "LIST".
    bool m_listAll = true;
    std::function<bool()> m_cancelCheck;
    std::function<void()> m_waitHook;
    bool m_stopped = false;
    // A clean-up runs: stops are not looked at.
    bool m_cleaning = false;
    int m_requestLimitSeconds = 0;
    QDeadlineTimer m_deadline{QDeadlineTimer::Forever};
    int m_timeoutSeconds = 60;
    QSet<QByteArray> m_knownFolders;
    QSet<QByteArray> m_madeFolders;
    long m_failedReplyCode = 0;
    QString m_failedReplyText;
    bool m_failedConnectionLost = false;

    // The commands every new control connection needs after the login.
    QList<QByteArray> m_setup;
    // The open connection has not had the set-up commands yet.
    bool m_setupOwed = false;
    // The control connection the last request left open, if any.
    curl_socket_t m_controlSocket = CURL_SOCKET_BAD;
    // The connection libcurl keeps was shut down here: the next request opens a new one.
    bool m_freshConnectionOwed = false;
    QElapsedTimer m_sinceLastRequest;

    // State of the running request.
    Mode m_mode = Mode::Command;
    // Its overall limit as requestLimitMs() gave it when the request was prepared.
    qint64 m_limitMs = 0;
    FtpTransferHandler* m_handler = nullptr;
    bool m_dataStarted = false;
    // The server greeted: the request opened a new control connection.
    bool m_greeted = false;
    QByteArray m_listing;
    // The socket libcurl opened last in this request: the data connection once there is one.
    curl_socket_t m_dataSocket = CURL_SOCKET_BAD;
    curl_off_t m_uploadedNow = 0;
    curl_off_t m_downloadedNow = 0;
    QList<long> m_finalCodes;
    // The code of the last complete reply of the running request; 0 before any.
    long m_lastReplyCode = 0;
    // A final reply read from a control connection as libcurl closed it; 0 when none.
    long m_lateReply = 0;
    // libcurl works on a request (not set up, not cleaned up).
    bool m_performing = false;
    QList<QByteArray> m_replyLines;
    QList<QByteArray> m_replyGroup;
    QList<QByteArray> m_lastReply;
};

} // namespace cvFtp
