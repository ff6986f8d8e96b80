#pragma once

#include <QList>
#include <optional>
#include <utility>

namespace TamselPublishing::Transfer {

// The time a transfer still needs at the rate of its last few seconds: a moving estimate that
// follows a rate that changes, and has nothing to say until bytes have flowed for a while.
class TimeLeftEstimate {
public:
    // The rate is taken over about this much of the most recent time.
    static constexpr qint64 WindowMs = 5000;
    // Bytes must have flowed at least this long before there is an estimate.
    static constexpr qint64 MinimumSpanMs = 1000;

    void reset() { m_samples.clear(); }
    // The bytes done in all at a moment (milliseconds of a steady clock, never going back).
    void add(qint64 ms, qint64 doneBytes);
    // The seconds the remaining bytes take at the recent rate (0 when nothing remains); none
    // before the rate is known, and none while nothing flows.
    std::optional<qint64> secondsLeft(qint64 remainingBytes) const;

private:
    QList<std::pair<qint64, qint64>> m_samples;
};

} // namespace TamselPublishing::Transfer
