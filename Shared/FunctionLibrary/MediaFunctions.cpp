#include "MediaFunctions.h"

#include "FileFunctions.h"
#include "Platform/ErrorNumbers.h"
#include "Platform/Ui/ModalDialogs.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QCoreApplication>
#include <QHash>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QPointer>
#include <QUrl>

namespace FunctionLibrary {

// The GStreamer back end of this Qt crashes where some of its elements are not installed; the
// FFmpeg one is complete in itself. A choice made in the environment stands.
void ChooseMediaBackEnd() {
    static const bool chosen = [] {
        if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND"))
            qputenv("QT_MEDIA_BACKEND", "ffmpeg");
        return true;
    }();
    Q_UNUSED(chosen);
}

namespace {

void chooseBackEnd() {
    ChooseMediaBackEnd();
}

// One player per working copy, so that a later stop or pause reaches the player that plays
// it. The players live as long as the application.
QMediaPlayer* playerFor(const QString& path) {
    static QHash<QString, QPointer<QMediaPlayer>> players;
    QPointer<QMediaPlayer>& player = players[path];
    if (!player) {
        player = new QMediaPlayer(QCoreApplication::instance()); // owned by the application
        player->setAudioOutput(new QAudioOutput(player));        // owned by the player
        QObject::connect(
            player, &QMediaPlayer::errorOccurred, player,
            [path](QMediaPlayer::Error, const QString& message) {
                Platform::Ui::msgBox(
                    QStringLiteral("The media file \"%1\" cannot be played: %2").arg(path, message),
                    Platform::Ui::vbOKOnly | Platform::Ui::vbExclamation);
            });
        player->setSource(QUrl::fromLocalFile(path));
    }
    return player;
}

} // namespace

void PlayMediaFile(const QString& mediaFile, const QString& copyPath, qint32 action) {
    if (action < MediaPlay || action > MediaPause)
        return;
    if (action == MediaPlay && FileExists(mediaFile) && !FileExists(copyPath)) {
        const qint32 copied = CopyFileTo(mediaFile, copyPath);
        // A copy that is in use is played as it is.
        if (copied != 0 && copied != Platform::ErrorNumbers::PermissionDenied)
            return;
    }
    if (!FileExists(copyPath))
        return;
    chooseBackEnd();
    if (action == MediaPlay && QMediaDevices::audioOutputs().isEmpty()) {
        // Without a sound device the player cannot start (and this Qt's player may crash).
        Platform::Ui::msgBox(QStringLiteral("No sound device is available to play \"%1\".").arg(copyPath),
                             Platform::Ui::vbOKOnly | Platform::Ui::vbExclamation);
        return;
    }
    QMediaPlayer* player = playerFor(copyPath);
    switch (action) {
    case MediaPlay:
        player->play();
        break;
    case MediaStop:
        player->stop();
        break;
    default:
        player->pause();
        break;
    }
}

} // namespace FunctionLibrary
