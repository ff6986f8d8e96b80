#pragma once

#include <functional>

namespace TamselTest {

// Pumps events until the condition holds or the time is up; gives the condition's last value.
// Every test waits through this (or a signal spy), never for a fixed time.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 15000);

} // namespace TamselTest
