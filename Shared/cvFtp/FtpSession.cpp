#include "FtpSession.h"

#include "FtpListParser.h"
#include "FtpTransferHandler.h"
#include "Platform/AnsiCodec.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <linux/sockios.h>
#include <memory>
#include <mutex>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>

namespace cvFtp {

namespace {

// A hostile server must not make a listing fill the memory.
constexpr qsizetype MaxListingBytes = 64 * 1024 * 1024;
constexpr qsizetype MaxReplyLines = 1000;
// libcurl takes its buffers anew for every request and gives them back at its end. Large ones
// for the requests that move much (a listing, a download, a large upload); the others, above all
// the few commands and the small files a site is made of, take small ones, which the memory
// allocator hands out again at once: large ones go back to the system after each request and
// cost fresh pages of memory for every file.
constexpr long ReceiveBufferBytes = 256 * 1024;
constexpr long SmallReceiveBufferBytes = 16 * 1024;
constexpr long SendBufferBytes = 256 * 1024;
constexpr long SmallSendBufferBytes = 64 * 1024;
constexpr qint64 LargeUploadBytes = 1024 * 1024;
// libcurl's own wait lasts up to a second; a readiness it misses between the data and the
// control connection would stall a request that long, so the session looks again this often.
constexpr int PollMilliseconds = 10;
// Rounds of libcurl in a row that go on without a wait while it waits on nothing.
constexpr int MaxRoundsWithoutWait = 4;
// How long a broken-off upload waits for the reply that says why.
constexpr int LateReplyMilliseconds = 200;
// libcurl opens a new control connection instead of one unused for longer than this.
constexpr long MaxIdleSeconds = 118;
// A request after nearly that long carries the set-up commands in case it gets a new one.
constexpr qint64 SetupAfterIdleMilliseconds = (MaxIdleSeconds - 2) * 1000;

void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

using QuoteList = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

bool isSafeCommand(const QByteArray& command) {
    return !command.contains('\r') && !command.contains('\n') && !command.contains('\0');
}

// The replies that refuse a command's arguments or a name.
bool refusesArguments(long reply) {
    return reply >= 500 && reply <= 599;
}

bool connectionBroke(CURLcode code) {
    return code == CURLE_SEND_ERROR || code == CURLE_RECV_ERROR || code == CURLE_GOT_NOTHING ||
           code == CURLE_PARTIAL_FILE || code == CURLE_COULDNT_CONNECT;
}

bool isFinalReplyLine(const QByteArray& line) {
    return line.size() >= 3 && std::isdigit(static_cast<unsigned char>(line[0])) &&
           std::isdigit(static_cast<unsigned char>(line[1])) &&
           std::isdigit(static_cast<unsigned char>(line[2])) && (line.size() == 3 || line[3] == ' ');
}

// A folder path as the prefix of everything at or below it: "/a/b/" for "/a/b" or "/a/b/",
// "/" for the root.
QByteArray folderPrefix(const QByteArray& path) {
    QByteArray prefix = path;
    while (prefix.endsWith('/'))
        prefix.chop(1);
    return prefix + '/';
}

// "150 Opening BINARY mode data connection for f.txt (1234 bytes)".
qint64 sizeInReply(const QByteArray& line) {
    static const QRegularExpression bytes(QStringLiteral("\\((\\d{1,18}) bytes\\)"));
    const QRegularExpressionMatch match = bytes.match(QString::fromLatin1(line));
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

} // namespace

qint32 FtpSession::Result::outcome(FtpStep step) const {
    return FtpOutcomeTable::outcome({code, reply, step, dataStarted});
}

FtpSession::FtpSession(const QByteArray& serverUrl, const QString& user, const QString& password,
                       bool passive, int timeoutSeconds)
    : m_serverUrl(serverUrl), m_timeoutSeconds(timeoutSeconds) {
    initialiseCurlOnce();
    m_curl = curl_easy_init();
    m_multi = curl_multi_init();
    if (!m_curl || !m_multi) {
        curl_easy_cleanup(m_curl);
        curl_multi_cleanup(m_multi);
        throw std::bad_alloc();
    }
    // One control connection at a time: a new one closes the one before.
    curl_multi_setopt(m_multi, CURLMOPT_MAXCONNECTS, 1L);
    // The login is sent as it was typed; names are encoded once the server's features are known.
    m_user = user.toUtf8();
    m_password = password.toUtf8();
    if (!m_user.isEmpty()) {
        curl_easy_setopt(m_curl, CURLOPT_USERNAME, m_user.constData());
        curl_easy_setopt(m_curl, CURLOPT_PASSWORD, m_password.constData());
    }
    curl_easy_setopt(m_curl, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(m_curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(m_curl, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
    curl_easy_setopt(m_curl, CURLOPT_FTPPORT, passive ? nullptr : "-");
    curl_easy_setopt(m_curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(timeoutSeconds));
    curl_easy_setopt(m_curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>(timeoutSeconds));
    curl_easy_setopt(m_curl, CURLOPT_ACCEPTTIMEOUT_MS, static_cast<long>(timeoutSeconds) * 1000L);
    curl_easy_setopt(m_curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(m_curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(timeoutSeconds));
    curl_easy_setopt(m_curl, CURLOPT_MAXAGE_CONN, MaxIdleSeconds);
    curl_easy_setopt(m_curl, CURLOPT_HEADERFUNCTION, &FtpSession::onHeader);
    curl_easy_setopt(m_curl, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, &FtpSession::onWrite);
    curl_easy_setopt(m_curl, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(m_curl, CURLOPT_READFUNCTION, &FtpSession::onRead);
    curl_easy_setopt(m_curl, CURLOPT_READDATA, this);
    curl_easy_setopt(m_curl, CURLOPT_XFERINFOFUNCTION, &FtpSession::onProgress);
    curl_easy_setopt(m_curl, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(m_curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(m_curl, CURLOPT_SOCKOPTFUNCTION, &FtpSession::onSocket);
    curl_easy_setopt(m_curl, CURLOPT_SOCKOPTDATA, this);
    curl_easy_setopt(m_curl, CURLOPT_CLOSESOCKETFUNCTION, &FtpSession::onCloseSocket);
    curl_easy_setopt(m_curl, CURLOPT_CLOSESOCKETDATA, this);
}

FtpSession::~FtpSession() {
    curl_easy_cleanup(m_curl);
    curl_multi_cleanup(m_multi);
    m_password.fill('\0');
}

FtpSession::Result FtpSession::connect() {
    prepare(Mode::Command);
    curl_easy_setopt(m_curl, CURLOPT_NOBODY, 1L);
    const Result result = perform(m_serverUrl + '/', {"*FEAT"});
    if (!result.ok())
        return result;
    readFeatures();
    char* entryPath = nullptr;
    curl_easy_getinfo(m_curl, CURLINFO_FTP_ENTRY_PATH, &entryPath);
    m_current = entryPath && entryPath[0] == '/' ? QByteArray(entryPath) : QByteArray("/");
    // Names go in UTF-8 whatever the server says; one that offers UTF8 is asked to take them so.
    if (m_utf8)
        m_setup.append("*OPTS UTF8 ON");
    m_setupOwed = true;
    return result;
}

FtpSession::Result FtpSession::list(const QByteArray& folder, FtpEntryList& entries) {
    const QByteArray url = urlFor(join(folder, {}));
    prepare(Mode::Listing);
    // Without MLSD, "-a" asks for the names beginning with "." that LIST leaves out on many
    // servers; a server that refuses it is asked with plain LIST from then on.
    const char* request = m_machineListing ? "MLSD" : m_listAll ? "LIST -a" : nullptr;
    curl_easy_setopt(m_curl, CURLOPT_CUSTOMREQUEST, request);
    Result result = perform(url);
    if (!m_machineListing && m_listAll && result.code == CURLE_FTP_COULDNT_RETR_FILE &&
        refusesArguments(result.reply)) {
        prepare(Mode::Listing);
        result = perform(url);
        m_listAll = !result.ok();
    }
    if (result.ok())
        entries = m_machineListing ? FtpListParser::parseMachineListing(m_listing)
                                   : FtpListParser::parseListing(m_listing);
    m_listing.clear();
    return result;
}

FtpSession::Result FtpSession::enterFolder(const QByteArray& folder) {
    prepare(Mode::Command);
    curl_easy_setopt(m_curl, CURLOPT_NOBODY, 1L);
    return perform(urlFor(join(folder, {})));
}

FtpSession::Result FtpSession::command(const QList<QByteArray>& commands) {
    return commandAt(m_serverUrl + '/', commands);
}

FtpSession::Result FtpSession::commandIn(const QByteArray& folder, const QList<QByteArray>& commands) {
    // libcurl changes to the URL's folder after the commands, and not at all when the kept
    // connection already stands there.
    return commandAt(urlFor(join(folder, {})), commands);
}

FtpSession::Result FtpSession::commandAt(const QByteArray& url, const QList<QByteArray>& commands) {
    noteCommands(commands);
    prepare(Mode::Command);
    curl_easy_setopt(m_curl, CURLOPT_NOBODY, 1L);
    return perform(url, commands);
}

void FtpSession::noteCommands(const QList<QByteArray>& commands) {
    // What was seen of the folders may be untrue once anything is removed or renamed. A rename
    // from a full path changes only the folders at or below that path: the rename of an uploaded
    // file's temporary name, after every file, keeps what is known of the folders.
    for (const QByteArray& command : commands) {
        if (command.startsWith("RNFR /"))
            forgetFoldersAt(command.mid(5));
        else if (command.startsWith("RMD ") || command.startsWith("RNFR ") || command.startsWith("DELE "))
            forgetFoldersAt("/");
    }
}

FtpSession::Result FtpSession::commandsTogetherIn(const QByteArray& folder,
                                                  const QList<QByteArray>& commands) {
    if (m_stopped)
        return {CURLE_ABORTED_BY_CALLBACK, 0, false};
    // A connection that owes its set-up, or that the server may have closed, goes through
    // libcurl, which opens a new one where needed.
    if (m_controlSocket == CURL_SOCKET_BAD || m_cleaning || cancelled() || setupDue())
        return folder.isEmpty() ? command(commands) : commandIn(folder, commands);
    QByteArray bytes;
    for (const QByteArray& command : commands) {
        if (!isSafeCommand(command))
            return {CURLE_URL_MALFORMAT, 0, false};
        bytes += command + "\r\n";
    }
    noteCommands(commands);
    prepare(Mode::Command);
    for (qsizetype sent = 0; sent < bytes.size();) {
        const ssize_t wrote =
            ::send(m_controlSocket, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0) {
            dropControlConnection();
            const Result lost{CURLE_SEND_ERROR, 0, false};
            m_failedReplyCode = 0;
            m_failedReplyText.clear();
            m_failedConnectionLost = true;
            return lost;
        }
        sent += wrote;
    }
    const Result result = readReplies(commands.size());
    m_sinceLastRequest.start();
    return result;
}

FtpSession::Result FtpSession::readReplies(qsizetype commands) {
    qsizetype answered = 0;
    long refusal = 0;
    long last = 0;
    QString refusalText;
    QByteArray pending;
    QElapsedTimer silence;
    silence.start();
    // However slowly a reply comes (a "350-" line that never ends), the replies take no longer
    // in all than any other command.
    const QDeadlineTimer whole(m_limitMs > 0 ? m_limitMs : -1);
    const auto failed = [&](CURLcode code) {
        dropControlConnection();
        m_failedReplyCode = 0;
        m_failedReplyText.clear();
        m_failedConnectionLost = !cancelled() && code != CURLE_OPERATION_TIMEDOUT;
        return Result{code, last, false};
    };
    while (answered < commands) {
        pollfd control{m_controlSocket, POLLIN, 0};
        const int ready = ::poll(&control, 1, PollMilliseconds);
        if (m_waitHook)
            m_waitHook();
        if (cancelled())
            return failed(CURLE_ABORTED_BY_CALLBACK);
        if (m_limitMs < 0 || whole.hasExpired())
            return failed(CURLE_OPERATION_TIMEDOUT);
        if (ready < 0 && errno != EINTR)
            return failed(CURLE_RECV_ERROR);
        if (ready <= 0) {
            if (silence.hasExpired(qint64(m_timeoutSeconds) * 1000))
                return failed(CURLE_OPERATION_TIMEDOUT);
            continue;
        }
        char buffer[4096];
        const ssize_t got = ::recv(m_controlSocket, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            continue;
        if (got <= 0)
            return failed(CURLE_RECV_ERROR);
        silence.start();
        pending.append(buffer, got);
        for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            QByteArray line = pending.left(end);
            pending.remove(0, end + 1);
            while (line.endsWith('\r'))
                line.chop(1);
            takeReplyLine(line);
            if (!isFinalReplyLine(line))
                continue;
            last = line.left(3).toLong();
            if (last >= 400 && refusal == 0) {
                refusal = last;
                refusalText = lastReplyText();
            }
            if (++answered == commands)
                break;
        }
        if (pending.size() > 64 * 1024)
            return failed(CURLE_WEIRD_SERVER_REPLY);
    }
    // Anything after the last reply would be taken by libcurl as the answer to its next command.
    if (!pending.isEmpty())
        dropControlConnection();
    if (refusal == 0)
        return {CURLE_OK, last, false};
    m_failedReplyCode = refusal;
    m_failedReplyText = refusalText;
    m_failedConnectionLost = refusal == 421;
    if (refusal == 421)
        dropControlConnection();
    return {CURLE_QUOTE_ERROR, refusal, false};
}

void FtpSession::dropControlConnection() {
    if (m_controlSocket != CURL_SOCKET_BAD)
        ::shutdown(m_controlSocket, SHUT_RDWR);
    m_controlSocket = CURL_SOCKET_BAD;
    // libcurl may not see that the connection was shut down (bytes the server sent before are
    // still waiting in it) and would send the next request into it.
    m_freshConnectionOwed = true;
}

void FtpSession::forgetFoldersAt(const QByteArray& path) {
    const QByteArray prefix = folderPrefix(path);
    for (QSet<QByteArray>* folders : {&m_knownFolders, &m_madeFolders}) {
        for (auto it = folders->begin(); it != folders->end();) {
            if (folderPrefix(*it).startsWith(prefix))
                it = folders->erase(it);
            else
                ++it;
        }
    }
}

bool FtpSession::madeInSession(const QByteArray& path) const {
    const QByteArray inside = folderPrefix(path);
    return std::any_of(m_madeFolders.begin(), m_madeFolders.end(),
                       [&](const QByteArray& folder) { return inside.startsWith(folderPrefix(folder)); });
}

void FtpSession::cleanUp(const QList<QByteArray>& commands) {
    const bool stopped = m_stopped;
    const long failedCode = m_failedReplyCode;
    const QString failedText = m_failedReplyText;
    const bool connectionLost = m_failedConnectionLost;
    m_stopped = false;
    m_cleaning = true;
    prepare(Mode::Command);
    curl_easy_setopt(m_curl, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(m_curl, CURLOPT_TIMEOUT_MS, CleanupMilliseconds);
    perform(m_serverUrl + '/', commands);
    curl_easy_setopt(m_curl, CURLOPT_TIMEOUT_MS, 0L);
    m_cleaning = false;
    m_stopped = stopped;
    // The refusal that made the clean-up necessary is the one to tell.
    m_failedReplyCode = failedCode;
    m_failedReplyText = failedText;
    m_failedConnectionLost = connectionLost;
}

bool FtpSession::lastRequestReplied(long code) const {
    return m_finalCodes.contains(code);
}

qint64 FtpSession::acknowledgedBytes() const {
    if (m_mode == Mode::Download)
        return m_downloadedNow;
    if (m_mode != Mode::Upload)
        return 0;
    int unsent = 0;
    if (m_dataSocket == CURL_SOCKET_BAD || ::ioctl(m_dataSocket, SIOCOUTQ, &unsent) != 0 || unsent < 0)
        unsent = 0;
    return std::max<qint64>(0, m_uploadedNow - unsent);
}

FtpSession::Result FtpSession::upload(const QByteArray& file, qint64 size, FtpTransferHandler& handler) {
    prepare(Mode::Upload);
    m_handler = &handler;
    curl_easy_setopt(m_curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(m_curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size));
    curl_easy_setopt(m_curl, CURLOPT_UPLOAD_BUFFERSIZE,
                     size >= LargeUploadBytes ? SendBufferBytes : SmallSendBufferBytes);
    return perform(urlFor(file));
}

FtpSession::Result FtpSession::download(const QByteArray& file, FtpTransferHandler& handler) {
    prepare(Mode::Download);
    m_handler = &handler;
    return perform(urlFor(file));
}

QString FtpSession::lastReplyText() const {
    QStringList lines;
    for (const QByteArray& line : m_lastReply)
        lines.append(decode(line));
    return lines.join(QLatin1Char('\n'));
}

std::optional<QByteArray> FtpSession::absolute(const QString& remotePath) const {
    const std::optional<QByteArray> encoded = encode(remotePath);
    if (!encoded)
        return std::nullopt;
    if (encoded->startsWith('/'))
        return encoded;
    return join(m_current, *encoded);
}

QByteArray FtpSession::join(const QByteArray& folder, const QByteArray& name) {
    if (folder.isEmpty() || folder.endsWith('/'))
        return folder + name;
    return folder + '/' + name;
}

std::optional<QByteArray> FtpSession::encode(const QString& name) {
    const QByteArray bytes = name.toUtf8();
    if (!isSafeCommand(bytes))
        return std::nullopt;
    return bytes;
}

QString FtpSession::decode(const QByteArray& name) {
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString text = utf8.decode(name);
    return utf8.hasError() ? Platform::AnsiCodec::decode(name) : text;
}

void FtpSession::prepare(Mode mode) {
    m_mode = mode;
    m_handler = nullptr;
    clearAttempt();
    curl_easy_setopt(m_curl, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(m_curl, CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(m_curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(-1));
    curl_easy_setopt(m_curl, CURLOPT_CUSTOMREQUEST, nullptr);
    // Logging on, listings and commands end within the request limit however slowly their
    // replies come; transfers, which may rightly take long, only when they stall.
    m_limitMs = mode == Mode::Command || mode == Mode::Listing ? requestLimitMs() : 0;
    curl_easy_setopt(m_curl, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max<qint64>(m_limitMs, 0)));
    const bool receives = mode == Mode::Listing || mode == Mode::Download;
    curl_easy_setopt(m_curl, CURLOPT_BUFFERSIZE, receives ? ReceiveBufferBytes : SmallReceiveBufferBytes);
}

void FtpSession::clearAttempt() {
    m_dataStarted = false;
    m_greeted = false;
    m_dataSocket = CURL_SOCKET_BAD;
    m_uploadedNow = 0;
    m_downloadedNow = 0;
    m_finalCodes.clear();
    m_lastReplyCode = 0;
    m_lateReply = 0;
    m_listing.clear();
    m_replyLines.clear();
    m_replyGroup.clear();
}

FtpSession::Result FtpSession::perform(const QByteArray& url, const QList<QByteArray>& quote) {
    if (m_stopped)
        return {CURLE_ABORTED_BY_CALLBACK, 0, false};
    if (m_limitMs < 0 && !m_cleaning) {
        // The time for it has passed before it could start.
        clearFailedReply();
        return {CURLE_OPERATION_TIMEDOUT, 0, false};
    }
    const bool hadConnection = m_controlSocket != CURL_SOCKET_BAD;
    Result result = attempt(url, quote);
    if (hadConnection && metClosedConnection(result)) {
        clearAttempt();
        result = attempt(url, quote);
    }
    m_handler = nullptr;
    if (!result.ok() && !m_cleaning) {
        m_failedReplyCode = result.reply >= 400 ? result.reply : 0;
        m_failedReplyText = result.reply >= 400 ? lastReplyText() : QString();
        m_failedConnectionLost = !cancelled() && (result.reply == 421 || connectionBroke(result.code));
    }
    return result;
}

FtpSession::Result FtpSession::attempt(const QByteArray& url, const QList<QByteArray>& quote) {
    const bool withSetup = setupDue();
    QuoteList quoteList(nullptr, &curl_slist_free_all);
    for (const QByteArray& command : (withSetup ? m_setup : QList<QByteArray>()) + quote) {
        if (!isSafeCommand(command))
            return {CURLE_URL_MALFORMAT, 0, false};
        curl_slist* extended = curl_slist_append(quoteList.get(), command.constData());
        if (!extended)
            return {CURLE_OUT_OF_MEMORY, 0, false};
        quoteList.release();
        quoteList.reset(extended);
    }
    curl_easy_setopt(m_curl, CURLOPT_QUOTE, quoteList.get());
    curl_easy_setopt(m_curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(m_curl, CURLOPT_FRESH_CONNECT, m_freshConnectionOwed ? 1L : 0L);
    m_freshConnectionOwed = false;
    const CURLcode code = run();
    curl_easy_setopt(m_curl, CURLOPT_QUOTE, nullptr);
    m_sinceLastRequest.start();
    // A new connection owes the set-up unless this request brought it.
    if (withSetup)
        m_setupOwed = false;
    if (m_greeted && !withSetup)
        m_setupOwed = true;
    // The last complete reply of this request, never one of an earlier request: a request the
    // server said nothing to, or only part of a reply, has none.
    const long reply = m_lateReply != 0 ? m_lateReply : m_lastReplyCode;
    return {code, reply, m_dataStarted};
}

bool FtpSession::metClosedConnection(const Result& result) const {
    // A connection that libcurl opened anew, or data that moved, is no reason to try again.
    if (result.ok() || m_greeted || m_dataStarted || !m_listing.isEmpty() || cancelled())
        return false;
    return result.reply == 421 || result.code == CURLE_RECV_ERROR || result.code == CURLE_SEND_ERROR ||
           result.code == CURLE_GOT_NOTHING;
}

bool FtpSession::setupDue() const {
    if (m_setup.isEmpty())
        return false;
    return m_setupOwed || serverHungUp() ||
           (m_sinceLastRequest.isValid() && m_sinceLastRequest.hasExpired(SetupAfterIdleMilliseconds));
}

bool FtpSession::serverHungUp() const {
    // Between requests the server has nothing to say: anything to read on the kept connection
    // is its farewell ("421 Timeout.") or its end, and libcurl either drops the connection or
    // meets the end in the next request.
    if (m_controlSocket == CURL_SOCKET_BAD)
        return true;
    pollfd control{m_controlSocket, POLLIN, 0};
    return ::poll(&control, 1, 0) != 0;
}

CURLcode FtpSession::run() {
    // The connection stays in the multi handle's cache between requests, so it is reused.
    if (curl_multi_add_handle(m_multi, m_curl) != CURLM_OK)
        return CURLE_FAILED_INIT;
    int running = 1;
    CURLMcode state = CURLM_OK;
    bool stopped = false;
    int idleRounds = 0;
    m_performing = true;
    while (running && state == CURLM_OK && !stopped) {
        state = curl_multi_perform(m_multi, &running);
        if (!running || state != CURLM_OK)
            break;
        // libcurl can end a round with its next step still to take and nothing to wait for (no
        // socket, no timer): after a passive-mode reply it opens the data connection only in
        // the round after. Such a round goes on at once rather than after a wait; a few in a
        // row, and the session waits as usual.
        idleRounds = waitsOnNothing() ? idleRounds + 1 : 0;
        const int waitMs = idleRounds > 0 && idleRounds <= MaxRoundsWithoutWait ? 0 : PollMilliseconds;
        state = curl_multi_poll(m_multi, nullptr, 0, waitMs, nullptr);
        if (m_waitHook)
            m_waitHook();
        // A stop asked for while libcurl waits, in a name look-up or for a silent server,
        // ends the request now rather than at libcurl's next call of ours.
        stopped = cancelled();
    }
    m_performing = false;
    if (stopped) {
        // Taken out in the middle, the connection is closed by libcurl and never used again.
        curl_multi_remove_handle(m_multi, m_curl);
        m_controlSocket = CURL_SOCKET_BAD;
        return CURLE_ABORTED_BY_CALLBACK;
    }
    CURLcode code = state == CURLM_OUT_OF_MEMORY ? CURLE_OUT_OF_MEMORY : CURLE_FAILED_INIT;
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(m_multi, &left))
        if (message->msg == CURLMSG_DONE && message->easy_handle == m_curl)
            code = message->data.result;
    // libcurl keeps a control connection it can use again; one it closed has no socket. The
    // socket stays libcurl's and is only looked at until the next request.
    if (curl_easy_getinfo(m_curl, CURLINFO_ACTIVESOCKET, &m_controlSocket) != CURLE_OK)
        m_controlSocket = CURL_SOCKET_BAD;
    curl_multi_remove_handle(m_multi, m_curl);
    return code;
}

bool FtpSession::waitsOnNothing() const {
    fd_set reading;
    fd_set writing;
    fd_set failing;
    FD_ZERO(&reading);
    FD_ZERO(&writing);
    FD_ZERO(&failing);
    int highest = -1;
    if (curl_multi_fdset(m_multi, &reading, &writing, &failing, &highest) != CURLM_OK || highest >= 0)
        return false;
    long timeoutMs = -1;
    return curl_multi_timeout(m_multi, &timeoutMs) == CURLM_OK &&
           (timeoutMs < 0 || timeoutMs >= PollMilliseconds);
}

QByteArray FtpSession::urlFor(const QByteArray& path) const {
    // "%2F" makes the first "/" part of the path, so the request is absolute on the server.
    const QByteArray rest = path.startsWith('/') ? path.mid(1) : path;
    return m_serverUrl + "/%2F" + rest.toPercentEncoding("/");
}

void FtpSession::takeReplyLine(const QByteArray& line) {
    if (m_replyLines.size() < MaxReplyLines)
        m_replyLines.append(line);
    if (m_replyGroup.size() < MaxReplyLines)
        m_replyGroup.append(line);
    if (isFinalReplyLine(line)) {
        m_lastReplyCode = line.left(3).toLong();
        if (m_finalCodes.size() < MaxReplyLines)
            m_finalCodes.append(m_lastReplyCode);
        // "220" greets a new control connection and answers nothing else we send.
        if (line.startsWith("220"))
            m_greeted = true;
        m_lastReply = m_replyGroup;
        m_replyGroup.clear();
    }
}

void FtpSession::markStarted(const QByteArray& line) {
    if (m_dataStarted || !m_handler)
        return;
    m_dataStarted = true;
    qint64 size = sizeInReply(line);
    if (size < 0 && m_mode == Mode::Download) {
        curl_off_t known = -1;
        if (curl_easy_getinfo(m_curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &known) == CURLE_OK)
            size = known;
    }
    m_handler->started(size);
}

void FtpSession::readFeatures() {
    // "211-Features:", one feature a line with a leading space, "211 End".
    bool inside = false;
    for (const QByteArray& line : m_replyLines) {
        if (line.startsWith("211-")) {
            inside = true;
            continue;
        }
        if (!inside)
            continue;
        if (line.startsWith("211"))
            break;
        const QByteArray feature = line.trimmed().toUpper();
        if (feature == "UTF8")
            m_utf8 = true;
        else if (feature == "MLSD" || feature.startsWith("MLST"))
            m_machineListing = true;
    }
}

qint64 FtpSession::requestLimitMs() const {
    const qint64 limit = m_requestLimitSeconds > 0 ? qint64(m_requestLimitSeconds) * 1000 : 0;
    if (m_deadline.isForever())
        return limit;
    const qint64 left = m_deadline.remainingTime();
    if (left <= 0)
        return -1;
    return limit == 0 ? left : std::min(limit, left);
}

bool FtpSession::cancelled() const {
    if (m_cleaning)
        return false;
    return m_stopped || (m_cancelCheck && m_cancelCheck());
}

size_t FtpSession::onHeader(char* data, size_t size, size_t count, void* user) {
    auto* self = static_cast<FtpSession*>(user);
    const size_t length = size * count;
    QByteArray line(data, static_cast<qsizetype>(length));
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    self->takeReplyLine(line);
    const bool transfer = self->m_mode == Mode::Upload || self->m_mode == Mode::Download;
    if (transfer && (line.startsWith("150") || line.startsWith("125")))
        self->markStarted(line);
    return self->cancelled() ? 0 : length;
}

size_t FtpSession::onWrite(char* data, size_t size, size_t count, void* user) {
    auto* self = static_cast<FtpSession*>(user);
    const size_t length = size * count;
    if (self->cancelled())
        return 0;
    if (self->m_mode == Mode::Listing) {
        if (self->m_listing.size() + static_cast<qsizetype>(length) > MaxListingBytes)
            return 0;
        self->m_listing.append(data, static_cast<qsizetype>(length));
        return length;
    }
    if (self->m_mode != Mode::Download || !self->m_handler)
        return 0;
    self->markStarted({});
    if (!self->m_handler->consume(data, static_cast<qint64>(length)) || self->cancelled())
        return 0;
    return length;
}

size_t FtpSession::onRead(char* buffer, size_t size, size_t count, void* user) {
    auto* self = static_cast<FtpSession*>(user);
    if (self->cancelled() || self->m_mode != Mode::Upload || !self->m_handler)
        return CURL_READFUNC_ABORT;
    self->markStarted({});
    const qint64 produced = self->m_handler->produce(buffer, static_cast<qint64>(size * count));
    if (produced < 0 || self->cancelled())
        return CURL_READFUNC_ABORT;
    return static_cast<size_t>(produced);
}

int FtpSession::onProgress(void* user, curl_off_t, curl_off_t downloaded, curl_off_t, curl_off_t uploaded) {
    auto* self = static_cast<FtpSession*>(user);
    self->m_downloadedNow = downloaded;
    self->m_uploadedNow = uploaded;
    return self->cancelled() ? 1 : 0;
}

int FtpSession::onSocket(void* user, curl_socket_t socket, curlsocktype) {
    static_cast<FtpSession*>(user)->m_dataSocket = socket;
    return CURL_SOCKOPT_OK;
}

int FtpSession::onCloseSocket(void* user, curl_socket_t socket) {
    auto* self = static_cast<FtpSession*>(user);
    // An upload that broke off: the control connection may hold the server's reason.
    if (self->m_performing && socket != self->m_dataSocket && self->m_mode == Mode::Upload &&
        self->m_dataStarted && !self->cancelled())
        self->readLateReply(socket);
    return ::close(socket);
}

void FtpSession::readLateReply(curl_socket_t control) {
    pollfd readable{control, POLLIN, 0};
    if (::poll(&readable, 1, LateReplyMilliseconds) <= 0)
        return;
    char buffer[4096];
    const ssize_t got = ::recv(control, buffer, sizeof buffer, MSG_DONTWAIT);
    if (got <= 0)
        return;
    for (QByteArray line : QByteArray(buffer, got).split('\n')) {
        while (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        takeReplyLine(line);
        if (isFinalReplyLine(line))
            m_lateReply = line.left(3).toLong();
    }
}

} // namespace cvFtp
