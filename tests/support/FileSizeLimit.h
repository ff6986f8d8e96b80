#pragma once

#include <QtGlobal>

namespace TamselTest {

// A full disk, for real and without root: the current test case runs again in a child process
// whose files cannot grow past limitBytes (RLIMIT_FSIZE, with SIGXFSZ ignored, so that a write
// past the limit fails as on a full disk). In the child this returns true and the case goes on
// under the limit; in the parent it waits for the child, fails the case when the child's run of
// it failed (with the child's output), and returns false. Files the case makes before the
// failing write must stay below the limit.
bool runInChildWithFileSizeLimit(qint64 limitBytes);

} // namespace TamselTest
