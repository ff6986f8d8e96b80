#include "SingleInstance.h"

#include "Platform/Registry.h"

#include <QDir>

namespace TamselStartup {

QString SingleInstance::LockPath() {
    return QDir(Platform::Registry::configDir()).filePath(QStringLiteral("tamsel.lock"));
}

SingleInstance::SingleInstance() : m_lock(LockPath()) {
    // Only a lock whose process is gone counts as stale, however old it is.
    m_lock.setStaleLockTime(0);
}

bool SingleInstance::acquire() {
    QDir().mkpath(QFileInfo(LockPath()).absolutePath());
    return m_lock.tryLock(0);
}

} // namespace TamselStartup
