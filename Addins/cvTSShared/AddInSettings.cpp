/*
 * Each call looks the value up in the current user's registry again, so a changed setting takes
 * effect at the next read. The two limits build on number(), which settles missing and mistyped
 * values, and then apply range checks of their own.
 */
#include "AddInSettings.h"

#include "Platform/Registry.h"

namespace cvTSShared {

using Platform::Hive;
using Platform::Registry;
using Platform::RegType;

QString AddInSettings::keyPath(const QString& library) {
    return QStringLiteral("Software\\Corvana\\Tamsel\\2.0\\AddIns\\") + library;
}

QString AddInSettings::text(const QString& name, const QString& fallback) const {
    const auto value = Registry::instance().value(Hive::CurrentUser, keyPath(m_library), name);
    return value && value->type == RegType::String ? value->text : fallback;
}

qint32 AddInSettings::number(const QString& name, qint32 fallback) const {
    const auto value = Registry::instance().value(Hive::CurrentUser, keyPath(m_library), name);
    // A DWORD above 0x7fffffff turns negative here, and both limits below then fall back to their
    // defaults.
    return value && value->type == RegType::DWord ? static_cast<qint32>(value->dword) : fallback;
}

int AddInSettings::requestTimeLimit() const {
    const qint32 seconds = number(QStringLiteral("RequestTimeLimit"), 30);
    // The cap of one hour keeps the product at 3,600,000 ms at most, well inside an int; zero or
    // less gives 30 seconds.
    return seconds > 0 ? qMin(seconds, 3600) * 1000 : 30000;
}

qint64 AddInSettings::largestReply() const {
    const qint32 bytes = number(QStringLiteral("LargestReply"), 4 * 1024 * 1024);
    return bytes > 0 ? bytes : 4 * 1024 * 1024;
}

} // namespace cvTSShared
