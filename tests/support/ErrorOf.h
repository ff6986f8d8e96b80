#pragma once

#include <QtGlobal>
#include <functional>

namespace TamselTest {

// The number of the component error (Platform::ComError) the action raises, or 0 when it raises
// none. Any other exception passes through to the test.
qint32 errorOf(const std::function<void()>& action);

} // namespace TamselTest
