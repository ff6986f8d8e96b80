#include "FunctionLibrary/MediaFunctions.h"
#include "support/TestResponder.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace FunctionLibrary;
using TamselTest::readFile;
using TamselTest::writeFile;

namespace {

// A silent sound long enough to be paused and stopped while it plays: ten seconds at 8 kHz,
// 8-bit mono PCM.
QByteArray silentWave() {
    const QByteArray samples(80000, '\x80');
    QByteArray wave("RIFF");
    const auto append32 = [&](quint32 v) { wave.append(reinterpret_cast<const char*>(&v), 4); };
    const auto append16 = [&](quint16 v) { wave.append(reinterpret_cast<const char*>(&v), 2); };
    append32(qToLittleEndian<quint32>(36 + samples.size()));
    wave.append("WAVEfmt ");
    append32(qToLittleEndian<quint32>(16));
    append16(qToLittleEndian<quint16>(1));
    append16(qToLittleEndian<quint16>(1));
    append32(qToLittleEndian<quint32>(8000));
    append32(qToLittleEndian<quint32>(8000));
    append16(qToLittleEndian<quint16>(1));
    append16(qToLittleEndian<quint16>(8));
    wave.append("data");
    append32(qToLittleEndian<quint32>(samples.size()));
    return wave + samples;
}

// The players of the program that play this file.
QList<QMediaPlayer*> playersOf(const QString& path) {
    QList<QMediaPlayer*> found;
    const auto players = QCoreApplication::instance()->findChildren<QMediaPlayer*>();
    for (QMediaPlayer* player : players)
        if (player->source() == QUrl::fromLocalFile(path))
            found.append(player);
    return found;
}

bool reaches(QMediaPlayer* player, QMediaPlayer::PlaybackState state) {
    return QTest::qWaitFor([&] { return player->playbackState() == state; }, TamselTest::PatienceMs);
}

} // namespace

// The sound goes to a sound server of the test's own whose one output plays into nothing, so
// that the players really play, on every machine, with a sound card or without. The server
// listens on a socket in the test's own folder, so no other program can be taken for it, and it
// is named to the program before the first use of the multimedia module.
class MediaFunctionsTest : public TamselTest::GuiTest {
protected:
    static void SetUpTestSuite() {
        folder = new QTemporaryDir;
        const QString socket = folder->filePath(QStringLiteral("sound"));
        server = new QProcess;
        server->setProcessChannelMode(QProcess::MergedChannels);
        server->start(QStringLiteral("pulseaudio"),
                      {QStringLiteral("-n"), QStringLiteral("--daemonize=no"),
                       QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--use-pid-file=no"),
                       QStringLiteral("--disable-shm=yes"), QStringLiteral("--log-target=stderr"),
                       QStringLiteral("-Lmodule-null-sink sink_name=silence"),
                       QStringLiteral("-Lmodule-native-protocol-unix auth-anonymous=1 socket=") + socket});
        const bool listening = QTest::qWaitFor(
            [&] { return QFileInfo(socket).exists() || server->state() == QProcess::NotRunning; },
            TamselTest::PatienceMs);
        if (!listening || !QFileInfo(socket).exists())
            startError = QStringLiteral("the sound server did not start: ") +
                         QString::fromLocal8Bit(server->readAll());
        qputenv("PULSE_SERVER", QByteArray("unix:") + QFile::encodeName(socket));
    }
    static void TearDownTestSuite() {
        server->kill();
        server->waitForFinished();
        delete server;
        server = nullptr;
        delete folder;
        folder = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(startError.isEmpty()) << startError.toStdString(); }

    static inline QTemporaryDir* folder = nullptr;
    static inline QProcess* server = nullptr;
    static inline QString startError;
};

TEST_F(MediaFunctionsTest, PlayingCopiesTheSourceOnceThenPauseAndStopReachThatCopysPlayer) {
    const QString source = env->path(QStringLiteral("media/chime.wav"));
    const QString copy = env->path(QStringLiteral("preview/chime.wav"));
    writeFile(source, silentWave());

    // Stop and pause before the first play have nothing to act on.
    PlayMediaFile(source, copy, MediaStop);
    PlayMediaFile(source, copy, MediaPause);
    EXPECT_FALSE(QFileInfo::exists(copy));
    EXPECT_TRUE(playersOf(copy).isEmpty());

    PlayMediaFile(source, copy, MediaPlay);
    EXPECT_EQ(readFile(copy), silentWave());
    ASSERT_EQ(playersOf(copy).size(), 1);
    QMediaPlayer* player = playersOf(copy).front();
    ASSERT_TRUE(reaches(player, QMediaPlayer::PlayingState));
    EXPECT_TRUE(QTest::qWaitFor([&] { return player->position() > 0; }, TamselTest::PatienceMs))
        << "the sound plays";

    // A second play neither copies again nor starts a second player.
    writeFile(source, "changed");
    PlayMediaFile(source, copy, MediaPlay);
    EXPECT_EQ(readFile(copy), silentWave());
    EXPECT_EQ(playersOf(copy), QList<QMediaPlayer*>{player});

    PlayMediaFile(source, copy, MediaPause);
    EXPECT_TRUE(reaches(player, QMediaPlayer::PausedState));
    const qint64 pausedAt = player->position();
    PlayMediaFile(source, copy, MediaPlay);
    EXPECT_TRUE(reaches(player, QMediaPlayer::PlayingState)) << "play goes on after a pause";
    EXPECT_GE(player->position(), pausedAt);
    PlayMediaFile(source, copy, MediaStop);
    EXPECT_TRUE(reaches(player, QMediaPlayer::StoppedState));
    EXPECT_EQ(player->position(), 0);
    EXPECT_EQ(playersOf(copy), QList<QMediaPlayer*>{player});
}

TEST_F(MediaFunctionsTest, AMissingFileAndAnUnknownActionDoNothing) {
    const QString copy = env->path(QStringLiteral("preview/none.wav"));
    PlayMediaFile(env->path(QStringLiteral("media/none.wav")), copy, MediaPlay);
    EXPECT_FALSE(QFileInfo::exists(copy));

    const QString source = env->path(QStringLiteral("media/chime.wav"));
    writeFile(source, silentWave());
    PlayMediaFile(source, copy, 0);
    PlayMediaFile(source, copy, 4);
    EXPECT_FALSE(QFileInfo::exists(copy));
    EXPECT_TRUE(playersOf(copy).isEmpty());
}
