#pragma once

#include "VideoPlayer.h"

#include <QPointer>

class QAudioOutput;
class QMediaPlayer;
class QTimer;
class QVideoSink;

namespace TamselDialogs {

class VideoSurface;

// The video player on the program's media back end: frames go through a video sink to our own
// surface; sound goes to an audio output only when the machine has a sound device. The player
// reports OpenComplete and ReadyStateChange (4) when a file has been loaded, StateChange when
// its state changes, PositionChange when it is moved or stopped, and Timer four times a second
// while a file is open.
class MediaVideoPlayer : public VideoPlayer {
    Q_OBJECT
public:
    explicit MediaVideoPlayer(QObject* parent = nullptr);
    ~MediaVideoPlayer() override;

    QWidget* display() override;
    qint32 ImageSourceWidth() const override;
    qint32 ImageSourceHeight() const override;
    void setFileName(const QString& path) override;
    QString FileName() const override;
    void waitUntilOpened(int timeoutMs) override;
    double Duration() const override;
    double CurrentPosition() const override;
    void setCurrentPosition(double seconds) override;
    qint32 CurrentState() const override;
    void setVolume(qint32 hundredthsOfDecibel) override;
    void setDisplayMode(qint32) override {}
    void Run() override;
    void Pause() override;
    void Stop() override;

private:
    QSize frameSize() const;
    bool loaded() const;
    bool opening() const;
    void mediaStatusChanged();
    void reportState();

    QMediaPlayer* m_player;
    QAudioOutput* m_audio = nullptr;
    QVideoSink* m_sink;
    QPointer<VideoSurface> m_surface;
    QTimer* m_timer;
    QString m_fileName;
    qint32 m_state = -1;
    bool m_openReported = false;
    bool m_failed = false;
};

} // namespace TamselDialogs
