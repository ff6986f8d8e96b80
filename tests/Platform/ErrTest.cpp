/*
 * Checks the current error record, which each thread has for itself, and the exception that can
 * fill it. Err::Set writes number, source, description and an optional reason, and Clear empties
 * them; ComError carries the same four values and copies them into the record through record().
 */
#include "Platform/Err.h"
#include "Platform/ComError.h"
#include "Platform/ErrorNumbers.h"

#include <gtest/gtest.h>
#include <thread>

using namespace Platform;

TEST(Err, SetAndClearTheCurrentRecord) {
    Err::Set(ErrorNumbers::objectError(0x202), QStringLiteral("cvFile.ReadLong"), QStringLiteral("EOF"));
    // objectError adds its argument to 0x80040000. The number is signed, so the expected value
    // needs the cast.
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
    // Starting from -1 shows that the 0 found later was really read by the thread.
    qint32 seenInOtherThread = -1;
    std::thread other([&] {
        seenInOtherThread = Err::Number();
        Err::Set(7, QStringLiteral("other"), QStringLiteral("there"));
    });
    // Joining first makes sure the other thread's Set is done before this thread's record is
    // checked.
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

TEST(ComError, TheReasonTravelsIntoTheRecordAndASetWithoutOneClearsIt) {
    const ComError error(57, QStringLiteral("cvFile.WriteFile"), QStringLiteral("Device I/O error"),
                         QStringLiteral("The disk is full."));
    EXPECT_EQ(error.reason(), QStringLiteral("The disk is full."));
    error.record();
    EXPECT_EQ(Err::Description(), QStringLiteral("Device I/O error"));
    EXPECT_EQ(Err::Reason(), QStringLiteral("The disk is full."));
    // A Set without a reason must not leave the earlier "disk full" text standing.
    Err::Set(62, QStringLiteral("x"), QStringLiteral("Input past end of file"));
    EXPECT_EQ(Err::Reason(), QString());
    // A reason is stored again so that Clear has one to remove.
    Err::Set(53, QStringLiteral("x"), QStringLiteral("File not found"),
             QStringLiteral("The file does not exist."));
    Err::Clear();
    EXPECT_EQ(Err::Reason(), QString());
}
