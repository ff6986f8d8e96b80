#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace TamselDialogs {

// The video player of the video dialog: opens a file, reports its frame size, length, position
// and state, plays, pauses, stops, seeks, sets the volume and ticks while a file is open.
// States: -1 no file loaded, 0 stopped, 1 paused, 2 running. Positions and the length are in
// seconds; the volume is in hundredths of a decibel (0 full, -5000 nearly silent).
class VideoPlayer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~VideoPlayer() override = default;

    // The widget that shows the frames; owned by the player until it is put into a layout.
    virtual QWidget* display() = 0;

    virtual qint32 ImageSourceWidth() const = 0;
    virtual qint32 ImageSourceHeight() const = 0;
    virtual void setFileName(const QString& path) = 0;
    // The file the player has open; "" when none was opened or the file could not be read.
    virtual QString FileName() const = 0;
    // Waits, letting events run, until the file set last is loaded or known to be unreadable,
    // at most timeoutMs milliseconds.
    virtual void waitUntilOpened(int timeoutMs) = 0;
    virtual double Duration() const = 0;
    virtual double CurrentPosition() const = 0;
    virtual void setCurrentPosition(double seconds) = 0;
    virtual qint32 CurrentState() const = 0;
    virtual void setVolume(qint32 hundredthsOfDecibel) = 0;
    virtual void setDisplayMode(qint32 mode) = 0;
    virtual void Run() = 0;
    virtual void Pause() = 0;
    virtual void Stop() = 0;

signals:
    void StateChange(qint32 oldState, qint32 newState);
    void PositionChange(double oldPosition, double newPosition);
    void Timer();
    void OpenComplete();
    void ReadyStateChange(qint32 readyState);
};

} // namespace TamselDialogs
