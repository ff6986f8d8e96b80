#pragma once

#include <QLockFile>
#include <QString>

namespace TamselStartup {

// Only one copy of the program runs for a configuration folder: the first one holds a lock file
// there until it ends. A lock left by a copy that died is taken over.
class SingleInstance {
public:
    // The lock file in the configuration folder.
    static QString LockPath();

    SingleInstance();
    // True when this copy holds the lock; false when another running copy holds it.
    bool acquire();

private:
    QLockFile m_lock;
};

} // namespace TamselStartup
