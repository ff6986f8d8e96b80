#include "VideoFrame.h"

#include "MediaVideoPlayer.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QSlider>
#include <QStyle>
#include <QToolButton>
#include <cmath>
#include <limits>

namespace TamselDialogs {

namespace {

constexpr qint32 kMutedVolume = -5000;

QToolButton* videoButton(const QString& name, QStyle::StandardPixmap icon, const QString& tip,
                         QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setEnabled(false);
    return button;
}

} // namespace

VideoFrame::PlayerFactory& VideoFrame::factory() {
    static PlayerFactory made = [] { return std::make_unique<MediaVideoPlayer>(); };
    return made;
}

void VideoFrame::SetPlayerFactory(PlayerFactory made) {
    factory() = made ? std::move(made) : [] { return std::make_unique<MediaVideoPlayer>(); };
}

VideoFrame::VideoFrame(QWidget* parent) : QWidget(parent), m_player(factory()()) {
    setObjectName(QStringLiteral("videoFrame"));
    QWidget* display = m_player->display();
    display->setParent(this);
    display->setFixedSize(240, 180);
    cmdVideoPlay =
        videoButton(QStringLiteral("cmdVideoPlay"), QStyle::SP_MediaPlay, QStringLiteral("Play"), this);
    cmdVideoPause =
        videoButton(QStringLiteral("cmdVideoPause"), QStyle::SP_MediaPause, QStringLiteral("Pause"), this);
    cmdVideoPause->hide();
    cmdVideoStop =
        videoButton(QStringLiteral("cmdVideoStop"), QStyle::SP_MediaStop, QStringLiteral("Stop"), this);
    sldPlayTime = new QSlider(Qt::Horizontal, this);
    sldPlayTime->setObjectName(QStringLiteral("sldPlayTime"));
    sldPlayTime->setRange(0, 0);
    sldPlayTime->setEnabled(false);
    sldPlayTime->installEventFilter(this);
    lblPlayTime = new QLabel(QStringLiteral("00:00"), this);
    lblPlayTime->setObjectName(QStringLiteral("lblPlayTime"));
    lblPlayTime->setMinimumWidth(
        lblPlayTime->fontMetrics().horizontalAdvance(QStringLiteral("000.0 seconds.")));
    chkMuteAudio = new QCheckBox(QStringLiteral("Mu&te audio during preview"), this);
    chkMuteAudio->setObjectName(QStringLiteral("chkMuteAudio"));
    chkMuteAudio->setEnabled(false);

    auto* controls = new QHBoxLayout;
    controls->addWidget(cmdVideoPlay);
    controls->addWidget(cmdVideoPause);
    controls->addWidget(cmdVideoStop);
    controls->addWidget(sldPlayTime, 1);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(display, 0, 0, Qt::AlignCenter);
    layout->addLayout(controls, 1, 0);
    layout->addWidget(lblPlayTime, 2, 0);
    layout->addWidget(chkMuteAudio, 3, 0);

    connect(cmdVideoPlay, &QToolButton::clicked, this, &VideoFrame::cmdVideoPlay_Click);
    connect(cmdVideoPause, &QToolButton::clicked, this, &VideoFrame::cmdVideoPause_Click);
    connect(cmdVideoStop, &QToolButton::clicked, this, &VideoFrame::cmdVideoStop_Click);
    connect(chkMuteAudio, &QCheckBox::clicked, this, &VideoFrame::chkMuteAudio_Click);
    VideoPlayer* player = m_player.get();
    connect(player, &VideoPlayer::OpenComplete, this, &VideoFrame::amvVideo_OpenComplete);
    connect(player, &VideoPlayer::ReadyStateChange, this, &VideoFrame::amvVideo_ReadyStateChange);
    connect(player, &VideoPlayer::StateChange, this, &VideoFrame::amvVideo_StateChange);
    connect(player, &VideoPlayer::PositionChange, this, &VideoFrame::amvVideo_PositionChange);
    connect(player, &VideoPlayer::Timer, this, &VideoFrame::amvVideo_Timer);
}

// The player stops with the dialog.
VideoFrame::~VideoFrame() {
    m_player->disconnect(this);
    if (m_player->CurrentState() > 0)
        m_player->Stop();
}

std::optional<qint32> VideoFrame::Tenths(double seconds) {
    const double tenths = std::nearbyint(seconds * 10.0);
    if (!std::isfinite(tenths) || tenths < std::numeric_limits<qint32>::min() ||
        tenths > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(tenths);
}

void VideoFrame::MarkLoaded() {
    m_loaded = true;
    for (QWidget* control : {static_cast<QWidget*>(cmdVideoPlay), static_cast<QWidget*>(cmdVideoStop),
                             static_cast<QWidget*>(sldPlayTime), static_cast<QWidget*>(chkMuteAudio)})
        control->setEnabled(true);
    amvVideo_ReadyStateChange(4); // the player may have become ready while it was opening
}

void VideoFrame::SetVideoButtons(bool showPlay) {
    cmdVideoPlay->setVisible(showPlay);
    cmdVideoPlay->setEnabled(showPlay);
    cmdVideoPause->setVisible(!showPlay);
    cmdVideoPause->setEnabled(!showPlay);
}

void VideoFrame::cmdVideoPlay_Click() {
    m_player->Run();
    SetVideoButtons(false);
}

void VideoFrame::cmdVideoPause_Click() {
    m_player->Pause();
    SetVideoButtons(true);
}

// The time shown when Stop was pressed stays, whatever position the stopped player reports.
void VideoFrame::cmdVideoStop_Click() {
    const QString shown = lblPlayTime->text();
    m_player->Stop();
    SetVideoButtons(true);
    lblPlayTime->setText(shown);
}

// The box's state reaches the player only while it has a file.
void VideoFrame::chkMuteAudio_Click() {
    if (m_player->CurrentState() == -1)
        return;
    m_player->setVolume(chkMuteAudio->isChecked() ? kMutedVolume : 0);
}

void VideoFrame::amvVideo_OpenComplete() {
    emit frameSizeKnown(m_player->ImageSourceWidth(), m_player->ImageSourceHeight());
}

void VideoFrame::amvVideo_ReadyStateChange(qint32 readyState) {
    if (readyState != 4 || !m_loaded)
        return;
    const std::optional<qint32> length = Tenths(m_player->Duration());
    if (!length)
        return;
    sldPlayTime->setMinimum(0);
    sldPlayTime->setMaximum(*length);
}

// Play comes back when playback ends or is interrupted.
void VideoFrame::amvVideo_StateChange(qint32 oldState, qint32 newState) {
    if (oldState == 2 || (oldState == 1 && newState == 0))
        SetVideoButtons(true);
}

void VideoFrame::amvVideo_PositionChange(double, double newPosition) {
    lblPlayTime->setText(QString::number(newPosition, 'g', 15));
}

void VideoFrame::showSeconds(double seconds) {
    lblPlayTime->setText(QString::number(seconds, 'f', 1) + QStringLiteral(" seconds."));
}

void VideoFrame::amvVideo_Timer() {
    const double position = m_player->CurrentPosition();
    showSeconds(position);
    if (const std::optional<qint32> tenths = Tenths(position))
        sldPlayTime->setValue(*tenths);
}

void VideoFrame::sldPlayTime_MouseDown() {
    m_player->Pause();
}

void VideoFrame::sldPlayTime_Click() {
    m_player->setCurrentPosition(sldPlayTime->value() / 10.0);
    showSeconds(m_player->CurrentPosition());
}

// Releasing the slider plays from its place, also when the video was stopped or paused.
void VideoFrame::sldPlayTime_MouseUp() {
    m_player->Run();
    SetVideoButtons(false);
}

// The slider's own handling moves it first; a press pauses, a release seeks and plays.
bool VideoFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched != sldPlayTime || !sldPlayTime->isEnabled())
        return QWidget::eventFilter(watched, event);
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
        return false;
    if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
        return false;
    if (type == QEvent::MouseButtonPress) {
        sldPlayTime_MouseDown();
        return false;
    }
    sldPlayTime->removeEventFilter(this);
    QCoreApplication::sendEvent(sldPlayTime, event); // the slider takes its place first
    sldPlayTime->installEventFilter(this);
    sldPlayTime_Click();
    sldPlayTime_MouseUp();
    return true;
}

} // namespace TamselDialogs
