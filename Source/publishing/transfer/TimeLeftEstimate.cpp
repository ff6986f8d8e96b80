/*
 * Turns progress reports into seconds left: add keeps a sliding list of samples, and secondsLeft
 * applies the rate between the oldest and the newest.
 */
#include "TimeLeftEstimate.h"

#include <cmath>

namespace TamselPublishing::Transfer {

void TimeLeftEstimate::add(qint64 ms, qint64 doneBytes) {
    if (!m_samples.isEmpty() && ms < m_samples.last().first)
        return;
    m_samples.append({ms, doneBytes});
    // One sample at or before the window's start stays, so that the window is always full.
    while (m_samples.size() > 2 && m_samples.at(1).first <= ms - WindowMs)
        m_samples.removeFirst();
}

std::optional<qint64> TimeLeftEstimate::secondsLeft(qint64 remainingBytes) const {
    if (remainingBytes <= 0 && !m_samples.isEmpty())
        return 0;
    if (m_samples.size() < 2)
        return std::nullopt;
    const auto& [firstMs, firstBytes] = m_samples.first();
    const auto& [lastMs, lastBytes] = m_samples.last();
    const qint64 span = lastMs - firstMs;
    const qint64 moved = lastBytes - firstBytes;
    if (span < MinimumSpanMs || moved <= 0)
        return std::nullopt;
    // With 250000 bytes moved in 2000 ms, 1000000 remaining bytes take 8 seconds. Fractions round
    // up, and the cap of 359999 seconds is 99:59:59.
    const double seconds =
        static_cast<double>(remainingBytes) * static_cast<double>(span) / static_cast<double>(moved) / 1000.0;
    return static_cast<qint64>(std::ceil(std::min(seconds, 359999.0)));
}

} // namespace TamselPublishing::Transfer
