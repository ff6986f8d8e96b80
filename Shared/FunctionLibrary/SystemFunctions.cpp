/*
 * Gathers facts about the machine and the user from Qt, the C library and Linux's /proc files.
 * Where a source may fail to answer, a fallback is used, such as the page size, the processor
 * architecture or an environment variable. GetSystemInfoText calls the other helpers and joins
 * their answers into one report, one fact to a line. No state is kept, so each call asks the
 * system again.
 */
#include "SystemFunctions.h"

#include "FileFunctions.h"
#include "TextFunctions.h"

#include <QDateTime>
#include <QFile>
#include <QSysInfo>
#include <QThread>
#include <QTimeZone>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace FunctionLibrary {

namespace {

// The lowest address a program may map (below it the system refuses mappings).
quint64 lowestAddress() {
    QFile file(QStringLiteral("/proc/sys/vm/mmap_min_addr"));
    bool ok = false;
    quint64 address = 0;
    // The file holds a decimal number. The flag stays false when the file cannot be opened or its
    // text is no number, and the page size then stands in.
    if (file.open(QIODevice::ReadOnly))
        address = file.readAll().trimmed().toULongLong(&ok);
    return ok ? address : static_cast<quint64>(sysconf(_SC_PAGESIZE));
}

// The highest address of a program's own part of the address space.
quint64 highestAddress() {
#if defined(__x86_64__)
    // This is 2^47 minus one 4096-byte page, less 1 because the address itself is included.
    return 0x00007FFFFFFFEFFFull;
#elif defined(__aarch64__)
    return 0x0000FFFFFFFFFFFFull;
#else
    return static_cast<quint64>(static_cast<quintptr>(-1));
#endif
}

// The processor's model name, or its architecture when the system does not name it.
QString processorName() {
    QFile file(QStringLiteral("/proc/cpuinfo"));
    if (file.open(QIODevice::ReadOnly)) {
        // The first "model name" line is enough, as the file repeats it for each processor. Only
        // the first colon splits the line, so colons within the name are kept.
        for (const QByteArray& line : file.readAll().split('\n')) {
            const qsizetype colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed() == "model name")
                return QString::fromUtf8(line.mid(colon + 1).trimmed());
        }
    }
    return QSysInfo::currentCpuArchitecture();
}

QString hexAddress(quint64 address) {
    return QString::number(address, 16).toUpper();
}

} // namespace

QString GetComputerNameText() {
    return QSysInfo::machineHostName().trimmed();
}

QString GetUserNameText() {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // The entry's texts lie in the buffer, which must therefore live until the name is copied. A
    // user without an entry gives result 0 with a null pointer, hence the separate tests. The
    // effective user counts.
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
        return QString::fromLocal8Bit(found->pw_name).trimmed();
    const QString fromEnvironment = qEnvironmentVariable("USER");
    return (fromEnvironment.isEmpty() ? qEnvironmentVariable("LOGNAME") : fromEnvironment).trimmed();
}

qint32 GetTimeZoneBias() {
    const QTimeZone zone = QTimeZone::systemTimeZone();
    if (!zone.isValid())
        return 0;
    // Qt counts seconds east of UTC, the bias counts minutes the other way: one hour east is 3600
    // and gives -60, five hours west is -18000 and gives 300.
    return -zone.standardTimeOffset(QDateTime::currentDateTimeUtc()) / 60;
}

QString GetWindowsVersionText() {
    const QString kernel = QSysInfo::kernelType();
    if (kernel.isEmpty())
        return QString();
    // Qt names the kernel in lower case, so "linux" becomes "Linux".
    QString text = kernel.left(1).toUpper() + kernel.mid(1) + QLatin1Char(' ') + QSysInfo::kernelVersion();
    const QString product = QSysInfo::prettyProductName();
    if (!product.isEmpty())
        text += QStringLiteral(", ") + product;
    return text;
}

QString GetSystemInfoText(const QString& path) {
    const QString newLine = QStringLiteral("\r\n");
    QString text;
    text += QStringLiteral("Platform=") + GetWindowsVersionText() + newLine;
    text += QStringLiteral("Page size=") + QString::number(sysconf(_SC_PAGESIZE)) + QStringLiteral(" bytes") +
            newLine;
    text += QStringLiteral("Lowest memory address=&H") + hexAddress(lowestAddress()) + newLine;
    text += QStringLiteral("Highest memory address=&H") + hexAddress(highestAddress()) + newLine;
    text += QStringLiteral("Number of processors=") + QString::number(QThread::idealThreadCount()) + newLine;
    text += QStringLiteral("Processor=") + processorName() + newLine;
    // SingleText keeps seven digits, so 123456789012 free bytes read "1.234568E+11".
    text += QStringLiteral("Disk Free Space=") + SingleText(GetDiskFreeSpace(path)) + newLine;
    return text;
}

} // namespace FunctionLibrary
