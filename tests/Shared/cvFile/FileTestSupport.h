/*
 * Gives the file tests an owner whose behaviour is set per test, and values for checking the error
 * record. A test assigns the callbacks, runs a read or write, then compares Recorded::now() with
 * kNothing or pastEnd().
 */
#pragma once

#include "cvFile/File.h"

#include "Platform/ComError.h"
#include "Platform/Err.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <gtest/gtest.h>

namespace FileTesting {

// An owner whose callbacks are given by the test.
class LambdaOwner : public cvFile::FileOwner {
public:
    std::function<void(cvFile::File&)> onWrite;
    std::function<void(cvFile::File&)> onRead;
    int writeCalls = 0;
    int readCalls = 0;

    void WriteFileData(cvFile::File& file) override {
        // Counted before the callback runs, so a callback that throws still counts as a call.
        ++writeCalls;
        if (onWrite)
            onWrite(file);
    }
    void ReadFileData(cvFile::File& file) override {
        ++readCalls;
        if (onRead)
            onRead(file);
    }
};

// The current error record, for comparing in one expectation.
struct Recorded {
    qint32 number = 0;
    QString source;
    QString description;

    static Recorded now() {
        return {Platform::Err::Number(), Platform::Err::Source(), Platform::Err::Description()};
    }
    bool operator==(const Recorded&) const = default;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of Recorded. The
// unsigned cast makes negative numbers print in their 0x8004.... form.
inline void PrintTo(const Recorded& r, std::ostream* os) {
    *os << "{0x" << std::hex << static_cast<quint32>(r.number) << std::dec << ", \"" << r.source.toStdString()
        << "\", \"" << r.description.toStdString() << "\"}";
}

inline const Recorded kNothing{};
inline const qint32 kErrorOpening = static_cast<qint32>(0x80040201u);
inline const qint32 kErrorPastEnd = static_cast<qint32>(0x80040202u);

inline Recorded pastEnd(const char* method) {
    return {kErrorPastEnd, QStringLiteral("cvFile.") + QLatin1String(method), QStringLiteral("EOF")};
}

inline QByteArray hex(const char* digits) {
    return QByteArray::fromHex(digits);
}

} // namespace FileTesting
