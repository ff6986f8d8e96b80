#include "FunctionLibrary/MediaFunctions.h"
#include "Platform/Ui/ModalDialogs.h"
#include "support/TestResponder.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMediaDevices>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace FunctionLibrary;
using TamselTest::readFile;
using TamselTest::writeFile;

namespace {

// A short silent sound: 8 kHz, 8-bit mono PCM.
QByteArray silentWave() {
    const QByteArray samples(800, '\x80');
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

} // namespace

class MediaFunctionsTest : public TamselTest::GuiTest {};

TEST_F(MediaFunctionsTest, PlayingCopiesTheSourceOnceThenStopAndPauseReachThatCopy) {
    const QString source = env->path(QStringLiteral("media/chime.wav"));
    const QString copy = env->path(QStringLiteral("preview/chime.wav"));
    writeFile(source, silentWave());

    PlayMediaFile(source, copy, MediaStop);
    PlayMediaFile(source, copy, MediaPause);
    EXPECT_FALSE(QFileInfo::exists(copy));

    // Without a sound device each attempt to play says so instead of playing.
    if (QMediaDevices::audioOutputs().isEmpty()) {
        responder.expectMessage(Platform::Ui::vbOK, QStringLiteral("No sound device"));
        responder.expectMessage(Platform::Ui::vbOK, QStringLiteral("No sound device"));
    }
    PlayMediaFile(source, copy, MediaPlay);
    EXPECT_EQ(readFile(copy), silentWave());
    writeFile(source, "changed");
    PlayMediaFile(source, copy, MediaPlay);
    EXPECT_EQ(readFile(copy), silentWave());
    PlayMediaFile(source, copy, MediaPause);
    PlayMediaFile(source, copy, MediaStop);
    QCoreApplication::processEvents();

    // Nothing to play: nothing happens.
    PlayMediaFile(env->path(QStringLiteral("media/none.wav")), env->path(QStringLiteral("preview/none.wav")),
                  MediaPlay);
    EXPECT_FALSE(QFileInfo::exists(env->path(QStringLiteral("preview/none.wav"))));
}
