#include "Platform/Err.h"
#include "Platform/ComError.h"
#include "Platform/ErrorNumbers.h"

#include <gtest/gtest.h>
#include <thread>

using namespace Platform;

TEST(Err, SetAndClearTheCurrentRecord) {
    Err::Set(ErrorNumbers::objectError(0x202), QStringLiteral("cvFile.ReadLong"), QStringLiteral("EOF"));
    EXPECT_EQ(Err::Number(), static_cast<qint32>(0x80040202u));
    EXPECT_EQ(Err::Source(), QStringLiteral("cvFile.ReadLong"));
    EXPECT_EQ(Err::Description(), QStringLiteral("EOF"));
    Err::Clear();
    EXPECT_EQ(Err::Number(), 0);
    EXPECT_TRUE(Err::Source().isEmpty());
    EXPECT_TRUE(Err::Description().isEmpty());
}

TEST(Err, EachThreadHasItsOwnRecord) {
    Err::Set(5, QStringLiteral("main"), QStringLiteral("here"));
    qint32 seenInOtherThread = -1;
    std::thread other([&] {
        seenInOtherThread = Err::Number();
        Err::Set(7, QStringLiteral("other"), QStringLiteral("there"));
    });
    other.join();
    EXPECT_EQ(seenInOtherThread, 0);
    EXPECT_EQ(Err::Number(), 5);
    EXPECT_EQ(Err::Source(), QStringLiteral("main"));
}

TEST(ComError, CarriesNumberSourceDescriptionAndRecordsThem) {
    Err::Clear();
    try {
        throw ComError(ErrorNumbers::objectError(515), QStringLiteral("cvProj.Project.Load"),
                       QStringLiteral("Incompatible Project file version."));
    } catch (const ComError& error) {
        EXPECT_EQ(error.number(), static_cast<qint32>(0x80040203u));
        EXPECT_NE(std::string(error.what()).find("Incompatible Project file version."), std::string::npos);
        error.record();
    }
    EXPECT_EQ(Err::Number(), static_cast<qint32>(0x80040203u));
    EXPECT_EQ(Err::Source(), QStringLiteral("cvProj.Project.Load"));
}
