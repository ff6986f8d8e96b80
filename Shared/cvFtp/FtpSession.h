#pragma once

#include "FtpEntry.h"
#include "FtpOutcomeTable.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <curl/curl.h>
#include <functional>
#include <optional>

namespace cvFtp {

class FtpTransferHandler;

// One logged-in FTP session over one libcurl easy handle, so that every request reuses the
// control connection (libcurl reconnects and logs in again by itself after a broken one).
// Paths are absolute server paths in the server's encoding. The server's current folder is
// kept here as state of the session: every request names its folder in full, so nothing the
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
    // Lists a folder; entries are replaced only when the whole listing arrived.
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

    // Names go to the server in UTF-8 when it announced UTF8, else in the ANSI code page;
    // a name that cannot be written that way, or holds a line break or NUL, has no encoding.
    std::optional<QByteArray> encode(const QString& name) const;
    QString decode(const QByteArray& name) const;
    bool usesUtf8() const { return m_utf8; }
    bool usesMachineListing() const { return m_machineListing; }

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
    Result perform(const QByteArray& url, const QList<QByteArray>& quote = {});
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
    QList<QByteArray> m_pendingQuote;
    std::function<bool()> m_cancelCheck;
    bool m_stopped = false;

    // State of the running request.
    Mode m_mode = Mode::Command;
    FtpTransferHandler* m_handler = nullptr;
    bool m_dataStarted = false;
    QByteArray m_listing;
    QList<QByteArray> m_replyLines;
    QList<QByteArray> m_replyGroup;
    QList<QByteArray> m_lastReply;
};

} // namespace cvFtp
