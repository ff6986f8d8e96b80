#pragma once

#include "FtpEntry.h"
#include "FtpOutcomeTable.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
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
    // No further traffic: every later request fails at once.
    void stop() { m_stopped = true; }

private:
    enum class Mode { Command, Listing, Upload, Download };

    static size_t onHeader(char* data, size_t size, size_t count, void* self);
    static size_t onWrite(char* data, size_t size, size_t count, void* self);
    static size_t onRead(char* buffer, size_t size, size_t count, void* self);
    static int onProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t);

    void prepare(Mode mode);
    void clearAttempt();
    Result perform(const QByteArray& url, const QList<QByteArray>& quote = {});
    Result attempt(const QByteArray& url, const QList<QByteArray>& quote);
    // The request failed on a control connection kept from before that the server had closed.
    bool metClosedConnection(const Result& result) const;
    bool setupDue() const;
    bool serverHungUp() const;
    CURLcode run();
    QByteArray urlFor(const QByteArray& path) const;
    void takeReplyLine(const QByteArray& line);
    void markStarted(const QByteArray& line);
    void readFeatures();
    bool cancelled() const;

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
    bool m_stopped = false;

    // The commands every new control connection needs after the login.
    QList<QByteArray> m_setup;
    // The open connection has not had the set-up commands yet.
    bool m_setupOwed = false;
    // The control connection the last request left open, if any.
    curl_socket_t m_controlSocket = CURL_SOCKET_BAD;
    QElapsedTimer m_sinceLastRequest;

    // State of the running request.
    Mode m_mode = Mode::Command;
    FtpTransferHandler* m_handler = nullptr;
    bool m_dataStarted = false;
    // The server greeted: the request opened a new control connection.
    bool m_greeted = false;
    QByteArray m_listing;
    QList<QByteArray> m_replyLines;
    QList<QByteArray> m_replyGroup;
    QList<QByteArray> m_lastReply;
};

} // namespace cvFtp
