#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QSlider;
class QToolButton;

namespace TamselDialogs {

class VideoPlayer;

// The video dialog's preview: the player's picture, Play (Pause at its place while playing),
// Stop, the position slider in tenths of a second with the time label, and Mute. The controls
// stay disabled until a file has been loaded (MarkLoaded).
class VideoFrame : public QWidget {
    Q_OBJECT
public:
    using PlayerFactory = std::function<std::unique_ptr<VideoPlayer>()>;

    explicit VideoFrame(QWidget* parent = nullptr);
    ~VideoFrame() override;

    // The player every new frame gets; by default the player on the program's media back end.
    static void SetPlayerFactory(PlayerFactory factory);

    VideoPlayer& player() { return *m_player; }
    bool IsLoaded() const { return m_loaded; }
    // The player has a file: the video controls become usable.
    void MarkLoaded();
    void SetVideoButtons(bool showPlay);

    // Seconds as tenths of a second in a 32-bit number, rounded to the nearest (halves to even);
    // nothing when it does not fit.
    static std::optional<qint32> Tenths(double seconds);

    QToolButton* cmdVideoPlay;
    QToolButton* cmdVideoPause;
    QToolButton* cmdVideoStop;
    QSlider* sldPlayTime;
    QLabel* lblPlayTime;
    QCheckBox* chkMuteAudio;

signals:
    // The player opened a file of this frame size.
    void frameSizeKnown(qint32 width, qint32 height);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static PlayerFactory& factory();
    void cmdVideoPlay_Click();
    void cmdVideoPause_Click();
    void cmdVideoStop_Click();
    void chkMuteAudio_Click();
    void amvVideo_OpenComplete();
    void amvVideo_ReadyStateChange(qint32 readyState);
    void amvVideo_StateChange(qint32 oldState, qint32 newState);
    void amvVideo_PositionChange(double oldPosition, double newPosition);
    void amvVideo_Timer();
    void sldPlayTime_MouseDown();
    void sldPlayTime_Click();
    void sldPlayTime_MouseUp();
    void showSeconds(double seconds);

    std::unique_ptr<VideoPlayer> m_player;
    bool m_loaded = false;
};

} // namespace TamselDialogs
