/*
 * Runs an action and turns a thrown component error into its number.
 */
#include "ErrorOf.h"

#include "Platform/ComError.h"

namespace TamselTest {

qint32 errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const Platform::ComError& e) {
        return e.number();
    }
    return 0;
}

} // namespace TamselTest
