#include "HttpProbe.h"

#include "CurlGlobal.h"
#include <QByteArray>
#include <QByteArrayList>
#include <QCoreApplication>
#include <QUrl>
#include <atomic>
#include <curl/curl.h>
#include <mutex>

namespace Platform::Net {

namespace {

// libcurl's own wait lasts at most this long between looks at the abort flag; abort() also wakes
// it at once.
constexpr int PollMilliseconds = 1000;

bool isStatusLine(const QByteArray& line) {
    return line.startsWith("HTTP/");
}

// "HTTP/1.1 100 Continue": an interim response, followed by the real one.
bool isInterimStatus(const QByteArray& statusLine) {
    const QByteArrayList words = statusLine.simplified().split(' ');
    return words.size() >= 2 && words[1].size() == 3 && words[1].startsWith('1');
}

QByteArray userAgent() {
    const QString name = QCoreApplication::applicationName();
    const QString version = QCoreApplication::applicationVersion();
    return (version.isEmpty() ? name : name + QLatin1Char('/') + version).toUtf8();
}

} // namespace

// What the worker thread and the probe share for one request. The worker alone touches the easy
// handle and the head; the multi handle may be woken from the probe's thread.
struct HttpProbe::Job {
    QByteArray url;
    QByteArray userAgent;
    long timeLimit = 10000;
    CURLM* multi = nullptr;
    std::atomic<bool> aborted{false};

    QByteArrayList lines; // the head of the current response, line ends removed
    bool headComplete = false;
    CURLcode code = CURLE_OK;
    QString errorText;

    Job() : multi(curl_multi_init()) {}
    ~Job() { curl_multi_cleanup(multi); }
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;

    static size_t onHeader(char* data, size_t size, size_t count, void* user);
    static size_t onBody(char* data, size_t size, size_t count, void* user);
    void perform();
    void configure(CURL* easy, char* errorBuffer);
};

size_t HttpProbe::Job::onHeader(char* data, size_t size, size_t count, void* user) {
    auto* job = static_cast<Job*>(user);
    const size_t length = size * count;
    QByteArray line(data, static_cast<qsizetype>(length));
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    if (isStatusLine(line))
        job->lines.clear();
    if (!line.isEmpty()) {
        job->lines.append(line);
        return length;
    }
    // The blank line ends a head; after an interim response the real one follows.
    if (!job->lines.isEmpty() && isInterimStatus(job->lines.first()))
        return length;
    job->headComplete = true;
    return 0; // nothing of the body is read
}

size_t HttpProbe::Job::onBody(char* /*data*/, size_t /*size*/, size_t /*count*/, void* user) {
    // Only a reply without a head (no status line) gets here: the head it has is empty.
    auto* job = static_cast<Job*>(user);
    job->lines.clear();
    job->headComplete = true;
    return 0;
}

void HttpProbe::Job::configure(CURL* easy, char* errorBuffer) {
    curl_easy_setopt(easy, CURLOPT_URL, url.constData());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // A direct connection: "" turns off every proxy, also those named in the environment.
    curl_easy_setopt(easy, CURLOPT_PROXY, "");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // A reply without a status line is a reply all the same; its head is empty.
    curl_easy_setopt(easy, CURLOPT_HTTP09_ALLOWED, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeLimit);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeLimit);
    if (!userAgent.isEmpty())
        curl_easy_setopt(easy, CURLOPT_USERAGENT, userAgent.constData());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Job::onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Job::onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
}

void HttpProbe::Job::perform() {
    CURL* easy = curl_easy_init();
    if (!easy || !multi) {
        curl_easy_cleanup(easy);
        code = CURLE_OUT_OF_MEMORY;
        return;
    }
    char errorBuffer[CURL_ERROR_SIZE] = {};
    configure(easy, errorBuffer);
    code = CURLE_FAILED_INIT;
    if (curl_multi_add_handle(multi, easy) == CURLM_OK) {
        int running = 1;
        CURLMcode state = CURLM_OK;
        while (running && state == CURLM_OK && !aborted) {
            state = curl_multi_perform(multi, &running);
            if (running && state == CURLM_OK && !aborted)
                state = curl_multi_poll(multi, nullptr, 0, PollMilliseconds, nullptr);
        }
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left))
            if (message->msg == CURLMSG_DONE && message->easy_handle == easy)
                code = message->data.result;
        curl_multi_remove_handle(multi, easy);
    }
    errorText = QString::fromUtf8(errorBuffer[0] ? errorBuffer : curl_easy_strerror(code));
    // Removing the handle and cleaning it up closes the connection.
    curl_easy_cleanup(easy);
}

HttpProbe::HttpProbe(QObject* parent) : QObject(parent) {
    initialiseCurlOnce();
}

HttpProbe::~HttpProbe() {
    if (m_job) {
        m_job->aborted = true;
        curl_multi_wakeup(m_job->multi);
    }
    joinWorker();
}

void HttpProbe::setTimeLimit(int milliseconds) {
    m_timeLimit = qMax(1, milliseconds);
}

bool HttpProbe::isRunning() const {
    return m_job != nullptr;
}

void HttpProbe::get(const QString& url) {
    abort();
    joinWorker();
    auto job = std::make_shared<Job>();
    job->url = QUrl(url, QUrl::TolerantMode).toEncoded(QUrl::RemoveFragment);
    job->userAgent = userAgent();
    job->timeLimit = m_timeLimit;
    m_job = job;
    m_worker = std::thread(&HttpProbe::run, job, this);
}

void HttpProbe::abort() {
    if (!m_job)
        return;
    const std::shared_ptr<Job> job = std::move(m_job);
    job->aborted = true;
    curl_multi_wakeup(job->multi);
    emit finished(Outcome::Aborted, QString(), QStringLiteral("The request was aborted."));
}

void HttpProbe::run(const std::shared_ptr<Job>& job, HttpProbe* probe) {
    job->perform();
    if (job->aborted)
        return;
    // Queued to the probe's thread; the probe waits for this thread before it goes, and a call
    // still queued when it has gone is dropped with it.
    QMetaObject::invokeMethod(
        probe, [probe, job] { probe->deliver(job); }, Qt::QueuedConnection);
}

void HttpProbe::deliver(const std::shared_ptr<Job>& job) {
    if (job != m_job || job->aborted)
        return;
    m_job.reset();
    joinWorker();
    if (job->headComplete) {
        emit finished(Outcome::Answered, QString::fromLatin1(job->lines.join("\r\n")), QString());
        return;
    }
    switch (job->code) {
    case CURLE_OPERATION_TIMEDOUT:
        emit finished(Outcome::TimedOut, QString(), job->errorText);
        return;
    case CURLE_GOT_NOTHING:
    case CURLE_WEIRD_SERVER_REPLY:
        // The server answered, but with nothing readable as a head.
        emit finished(Outcome::Answered, QString(), job->errorText);
        return;
    default:
        emit finished(Outcome::CannotTest, QString(), job->errorText);
        return;
    }
}

void HttpProbe::joinWorker() {
    if (m_worker.joinable())
        m_worker.join();
}

} // namespace Platform::Net
