#include "HttpRequest.h"

#include "CurlGlobal.h"
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <curl/curl.h>
#include <mutex>
#include <thread>

namespace Platform::Net {

namespace {

// Drops mouse, key and wheel input for as long as it is installed.
class InputBlocker : public QObject {
public:
    InputBlocker() { QCoreApplication::instance()->installEventFilter(this); }
    ~InputBlocker() override { QCoreApplication::instance()->removeEventFilter(this); }
    InputBlocker(const InputBlocker&) = delete;
    InputBlocker& operator=(const InputBlocker&) = delete;

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::Close:
            event->ignore();
            return true;
        default:
            return false;
        }
    }
};

} // namespace

// What the transfer thread and the waiting caller share.
struct Transfer {
    QByteArray method;
    QByteArray url;
    QByteArrayList headers;
    QByteArray body;
    QByteArray userAgent;
    long timeLimit = 0;
    qint64 maxBodySize = 0;

    std::mutex mutex;
    QByteArray received; // guarded by mutex
    std::atomic<qint64> receivedSize{0};
    bool tooLarge = false;
    long status = 0;
    QByteArray contentType;
    CURLcode code = CURLE_OK;
    QString errorText;

    static size_t onBody(char* data, size_t size, size_t count, void* user) {
        auto* transfer = static_cast<Transfer*>(user);
        const auto length = static_cast<qint64>(size * count);
        const std::lock_guard lock(transfer->mutex);
        if (transfer->received.size() + length > transfer->maxBodySize) {
            transfer->tooLarge = true;
            return 0; // ends the transfer
        }
        transfer->received.append(data, length);
        transfer->receivedSize = transfer->received.size();
        return static_cast<size_t>(length);
    }

    void perform() {
        CURL* easy = curl_easy_init();
        if (!easy) {
            code = CURLE_OUT_OF_MEMORY;
            errorText = QString::fromUtf8(curl_easy_strerror(code));
            return;
        }
        char errorBuffer[CURL_ERROR_SIZE] = {};
        curl_slist* headerList = nullptr;
        for (const QByteArray& header : headers)
            headerList = curl_slist_append(headerList, header.constData());
        // Nothing from a cache on the way.
        headerList = curl_slist_append(headerList, "Cache-Control: no-cache");
        headerList = curl_slist_append(headerList, "Pragma: no-cache");
        curl_easy_setopt(easy, CURLOPT_URL, url.constData());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeLimit);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeLimit);
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headerList);
        if (method == "POST") {
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.constData());
        } else if (method != "GET") {
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.constData());
        }
        if (!userAgent.isEmpty())
            curl_easy_setopt(easy, CURLOPT_USERAGENT, userAgent.constData());
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
        code = curl_easy_perform(easy);
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        const char* type = nullptr;
        if (curl_easy_getinfo(easy, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type)
            contentType = type;
        errorText = QString::fromUtf8(errorBuffer[0] ? errorBuffer : curl_easy_strerror(code));
        curl_slist_free_all(headerList);
        curl_easy_cleanup(easy);
    }
};

HttpRequest::HttpRequest(QObject* parent) : QObject(parent) {
    initialiseCurlOnce();
}

HttpRequest::~HttpRequest() = default;

HttpReply HttpRequest::run() {
    auto transfer = std::make_shared<Transfer>();
    transfer->method = m_method;
    transfer->url = m_url;
    transfer->headers = m_headers;
    transfer->body = m_body;
    transfer->userAgent = m_userAgent;
    transfer->timeLimit = m_timeLimit;
    transfer->maxBodySize = m_maxBodySize;

    QEventLoop loop;
    std::thread worker([transfer, &loop] {
        transfer->perform();
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // While the transfer runs, the caller's windows repaint and hear of the body's progress.
    qint64 reported = 0;
    const auto report = [this, &transfer, &reported] {
        const qint64 size = transfer->receivedSize;
        if (size != reported) {
            reported = size;
            emit received(size);
        }
    };
    {
        const InputBlocker blocker;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, report);
        poll.start(50);
        loop.exec();
    }
    worker.join();
    HttpReply reply;
    reply.errorText = transfer->errorText;
    if (transfer->tooLarge) {
        reply.outcome = HttpReply::Outcome::TooLarge;
        reply.errorText = QStringLiteral("The reply is larger than %1 bytes.").arg(m_maxBodySize);
        return reply;
    }
    switch (transfer->code) {
    case CURLE_OK:
        reply.outcome = HttpReply::Outcome::Answered;
        reply.status = static_cast<int>(transfer->status);
        reply.body = transfer->received;
        reply.contentType = transfer->contentType;
        report();
        return reply;
    case CURLE_OPERATION_TIMEDOUT:
        reply.outcome = HttpReply::Outcome::TimedOut;
        return reply;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
        reply.outcome = HttpReply::Outcome::CannotConnect;
        return reply;
    default:
        reply.outcome = HttpReply::Outcome::Failed;
        return reply;
    }
}

} // namespace Platform::Net
