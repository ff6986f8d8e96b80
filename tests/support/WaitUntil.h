#pragma once

#include <functional>

namespace TamselTest {

// How long a test waits for an event before it gives up: a safety net far above what any wait
// takes on a machine busy with other work, never a measure of speed. A test that passes waits
// only as long as the event takes.
inline constexpr int PatienceMs = 60000;

// Pumps events until the condition holds or the time is up; gives the condition's last value.
// Every test waits through this (or a signal spy given PatienceMs), never for a fixed time.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = PatienceMs);

} // namespace TamselTest
