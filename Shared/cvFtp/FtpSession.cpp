#include "FtpSession.h"

#include "FtpListParser.h"
#include "FtpTransferHandler.h"
#include "Platform/AnsiCodec.h"

#include <QRegularExpression>
#include <QStringList>
#include <cctype>
#include <memory>
#include <mutex>

namespace cvFtp {

namespace {

// A hostile server must not make a listing fill the memory.
constexpr qsizetype MaxListingBytes = 64 * 1024 * 1024;
constexpr qsizetype MaxReplyLines = 1000;
constexpr long ReceiveBufferBytes = 256 * 1024;
constexpr long SendBufferBytes = 256 * 1024;
// libcurl's own wait lasts up to a second; a readiness it misses between the data and the
// control connection would stall a request that long, so the session looks again this often.
constexpr int PollMilliseconds = 10;

void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

using QuoteList = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

bool isSafeCommand(const QByteArray& command) {
    return !command.contains('\r') && !command.contains('\n') && !command.contains('\0');
}

bool isFinalReplyLine(const QByteArray& line) {
    return line.size() >= 3 && std::isdigit(static_cast<unsigned char>(line[0])) &&
           std::isdigit(static_cast<unsigned char>(line[1])) &&
           std::isdigit(static_cast<unsigned char>(line[2])) && (line.size() == 3 || line[3] == ' ');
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
    : m_serverUrl(serverUrl) {
    initialiseCurlOnce();
    m_curl = curl_easy_init();
    m_multi = curl_multi_init();
    if (!m_curl || !m_multi) {
        curl_easy_cleanup(m_curl);
        curl_multi_cleanup(m_multi);
        throw std::bad_alloc();
    }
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
    curl_easy_setopt(m_curl, CURLOPT_BUFFERSIZE, ReceiveBufferBytes);
    curl_easy_setopt(m_curl, CURLOPT_UPLOAD_BUFFERSIZE, SendBufferBytes);
    curl_easy_setopt(m_curl, CURLOPT_HEADERFUNCTION, &FtpSession::onHeader);
    curl_easy_setopt(m_curl, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, &FtpSession::onWrite);
    curl_easy_setopt(m_curl, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(m_curl, CURLOPT_READFUNCTION, &FtpSession::onRead);
    curl_easy_setopt(m_curl, CURLOPT_READDATA, this);
    curl_easy_setopt(m_curl, CURLOPT_XFERINFOFUNCTION, &FtpSession::onProgress);
    curl_easy_setopt(m_curl, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(m_curl, CURLOPT_NOPROGRESS, 0L);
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
    if (m_utf8)
        m_pendingQuote.append("*OPTS UTF8 ON");
    return result;
}

FtpSession::Result FtpSession::list(const QByteArray& folder, FtpEntryList& entries) {
    prepare(Mode::Listing);
    curl_easy_setopt(m_curl, CURLOPT_CUSTOMREQUEST, m_machineListing ? "MLSD" : nullptr);
    const Result result = perform(urlFor(join(folder, {})));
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
    prepare(Mode::Command);
    curl_easy_setopt(m_curl, CURLOPT_NOBODY, 1L);
    return perform(m_serverUrl + '/', commands);
}

FtpSession::Result FtpSession::upload(const QByteArray& file, qint64 size, FtpTransferHandler& handler) {
    prepare(Mode::Upload);
    m_handler = &handler;
    curl_easy_setopt(m_curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(m_curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size));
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

std::optional<QByteArray> FtpSession::encode(const QString& name) const {
    QByteArray bytes;
    if (m_utf8) {
        bytes = name.toUtf8();
    } else {
        bytes = Platform::AnsiCodec::encode(name);
        if (Platform::AnsiCodec::decode(bytes) != name)
            return std::nullopt;
    }
    if (!isSafeCommand(bytes))
        return std::nullopt;
    return bytes;
}

QString FtpSession::decode(const QByteArray& name) const {
    return m_utf8 ? QString::fromUtf8(name) : Platform::AnsiCodec::decode(name);
}

void FtpSession::prepare(Mode mode) {
    m_mode = mode;
    m_handler = nullptr;
    m_dataStarted = false;
    m_listing.clear();
    m_replyLines.clear();
    m_replyGroup.clear();
    curl_easy_setopt(m_curl, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(m_curl, CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(m_curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(-1));
    curl_easy_setopt(m_curl, CURLOPT_CUSTOMREQUEST, nullptr);
}

FtpSession::Result FtpSession::perform(const QByteArray& url, const QList<QByteArray>& quote) {
    if (m_stopped)
        return {CURLE_ABORTED_BY_CALLBACK, 0, false};
    QuoteList quoteList(nullptr, &curl_slist_free_all);
    for (const QByteArray& command : m_pendingQuote + quote) {
        if (!isSafeCommand(command))
            return {CURLE_URL_MALFORMAT, 0, false};
        curl_slist* extended = curl_slist_append(quoteList.get(), command.constData());
        if (!extended)
            return {CURLE_OUT_OF_MEMORY, 0, false};
        quoteList.release();
        quoteList.reset(extended);
    }
    m_pendingQuote.clear();
    curl_easy_setopt(m_curl, CURLOPT_QUOTE, quoteList.get());
    curl_easy_setopt(m_curl, CURLOPT_URL, url.constData());
    const CURLcode code = run();
    curl_easy_setopt(m_curl, CURLOPT_QUOTE, nullptr);
    long reply = 0;
    curl_easy_getinfo(m_curl, CURLINFO_RESPONSE_CODE, &reply);
    const Result result{code, reply, m_dataStarted};
    m_handler = nullptr;
    return result;
}

CURLcode FtpSession::run() {
    // The connection stays in the multi handle's cache between requests, so it is reused.
    if (curl_multi_add_handle(m_multi, m_curl) != CURLM_OK)
        return CURLE_FAILED_INIT;
    int running = 1;
    CURLMcode state = CURLM_OK;
    while (running && state == CURLM_OK) {
        state = curl_multi_perform(m_multi, &running);
        if (running && state == CURLM_OK)
            state = curl_multi_poll(m_multi, nullptr, 0, PollMilliseconds, nullptr);
    }
    CURLcode code = state == CURLM_OUT_OF_MEMORY ? CURLE_OUT_OF_MEMORY : CURLE_FAILED_INIT;
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(m_multi, &left))
        if (message->msg == CURLMSG_DONE && message->easy_handle == m_curl)
            code = message->data.result;
    curl_multi_remove_handle(m_multi, m_curl);
    return code;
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

bool FtpSession::cancelled() const {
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

int FtpSession::onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<FtpSession*>(user)->cancelled() ? 1 : 0;
}

} // namespace cvFtp
