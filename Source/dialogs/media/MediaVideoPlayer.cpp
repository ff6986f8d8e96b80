#include "MediaVideoPlayer.h"

#include "VideoSurface.h"

#include "FunctionLibrary/MediaFunctions.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QEventLoop>
#include <QMediaDevices>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>
#include <QVideoSink>
#include <cmath>

namespace TamselDialogs {

namespace {

constexpr int kTickMs = 250;

} // namespace

MediaVideoPlayer::MediaVideoPlayer(QObject* parent) : VideoPlayer(parent) {
    FunctionLibrary::ChooseMediaBackEnd();
    m_player = new QMediaPlayer(this);
    // Without a sound device the player is left without an audio output: it plays the picture.
    if (!QMediaDevices::audioOutputs().isEmpty()) {
        m_audio = new QAudioOutput(this);
        m_player->setAudioOutput(m_audio);
    }
    m_sink = new QVideoSink(this);
    m_player->setVideoSink(m_sink);
    m_surface = new VideoSurface;
    connect(m_sink, &QVideoSink::videoFrameChanged, m_surface, &VideoSurface::setFrame);
    m_timer = new QTimer(this);
    m_timer->setInterval(kTickMs);
    connect(m_timer, &QTimer::timeout, this, &VideoPlayer::Timer);
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, &MediaVideoPlayer::mediaStatusChanged);
    // The back end may still report a file it could not read as loaded; its error says otherwise.
    connect(m_player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error error) {
        if (error == QMediaPlayer::NoError)
            return;
        m_failed = true;
        mediaStatusChanged();
    });
    connect(m_player, &QMediaPlayer::playbackStateChanged, this, &MediaVideoPlayer::reportState);
}

MediaVideoPlayer::~MediaVideoPlayer() {
    m_timer->stop();
    m_player->stop();
    if (m_surface && !m_surface->parent())
        delete m_surface;
}

QWidget* MediaVideoPlayer::display() {
    return m_surface;
}

QSize MediaVideoPlayer::frameSize() const {
    QSize size = m_player->metaData().value(QMediaMetaData::Resolution).toSize();
    const QList<QMediaMetaData> tracks = m_player->videoTracks();
    if (size.isEmpty() && !tracks.isEmpty())
        size = tracks.front().value(QMediaMetaData::Resolution).toSize();
    if (size.isEmpty() && m_surface)
        size = m_surface->frameSize();
    if (size.isEmpty())
        size = m_sink->videoSize();
    return size;
}

qint32 MediaVideoPlayer::ImageSourceWidth() const {
    return frameSize().width();
}

qint32 MediaVideoPlayer::ImageSourceHeight() const {
    return frameSize().height();
}

void MediaVideoPlayer::setFileName(const QString& path) {
    m_timer->stop();
    m_player->stop();
    m_fileName = path;
    m_openReported = false;
    m_failed = false;
    m_player->setSource(path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path));
    reportState();
}

QString MediaVideoPlayer::FileName() const {
    return loaded() ? m_fileName : QString();
}

bool MediaVideoPlayer::opening() const {
    const QMediaPlayer::MediaStatus status = m_player->mediaStatus();
    return !m_fileName.isEmpty() && !m_failed &&
           (status == QMediaPlayer::NoMedia || status == QMediaPlayer::LoadingMedia);
}

bool MediaVideoPlayer::loaded() const {
    const QMediaPlayer::MediaStatus status = m_player->mediaStatus();
    if (m_fileName.isEmpty() || m_failed || status == QMediaPlayer::NoMedia ||
        status == QMediaPlayer::LoadingMedia || status == QMediaPlayer::InvalidMedia)
        return false;
    // A damaged file may open with nothing in it to play.
    return m_player->hasVideo() || m_player->hasAudio() || m_player->duration() > 0;
}

void MediaVideoPlayer::waitUntilOpened(int timeoutMs) {
    if (!opening())
        return;
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(m_player, &QMediaPlayer::mediaStatusChanged, &loop, [this, &loop] {
        if (!opening())
            loop.quit();
    });
    limit.start(timeoutMs);
    if (opening())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void MediaVideoPlayer::mediaStatusChanged() {
    const QMediaPlayer::MediaStatus status = m_player->mediaStatus();
    reportState();
    if (status == QMediaPlayer::LoadedMedia && loaded() && !m_openReported) {
        m_openReported = true;
        m_timer->start();
        emit OpenComplete();
        emit ReadyStateChange(4);
    }
    if (!loaded())
        m_timer->stop();
}

void MediaVideoPlayer::reportState() {
    qint32 state = -1;
    if (loaded()) {
        switch (m_player->playbackState()) {
        case QMediaPlayer::PlayingState:
            state = 2;
            break;
        case QMediaPlayer::PausedState:
            state = 1;
            break;
        default:
            state = 0;
        }
    }
    if (state == m_state)
        return;
    const qint32 old = m_state;
    m_state = state;
    emit StateChange(old, state);
}

double MediaVideoPlayer::Duration() const {
    return static_cast<double>(m_player->duration()) / 1000.0;
}

double MediaVideoPlayer::CurrentPosition() const {
    return static_cast<double>(m_player->position()) / 1000.0;
}

void MediaVideoPlayer::setCurrentPosition(double seconds) {
    if (!std::isfinite(seconds))
        return;
    const double old = CurrentPosition();
    m_player->setPosition(static_cast<qint64>(std::llround(seconds * 1000.0)));
    emit PositionChange(old, CurrentPosition());
}

qint32 MediaVideoPlayer::CurrentState() const {
    return m_state;
}

void MediaVideoPlayer::setVolume(qint32 hundredthsOfDecibel) {
    if (!m_audio)
        return;
    const double decibel = std::min(0, hundredthsOfDecibel) / 100.0;
    m_audio->setVolume(static_cast<float>(std::pow(10.0, decibel / 20.0)));
}

void MediaVideoPlayer::Run() {
    if (loaded())
        m_player->play();
}

void MediaVideoPlayer::Pause() {
    if (loaded())
        m_player->pause();
}

void MediaVideoPlayer::Stop() {
    if (!loaded())
        return;
    const double old = CurrentPosition();
    m_player->stop();
    emit PositionChange(old, CurrentPosition());
}

} // namespace TamselDialogs
