/*
 * Gives a test its own folders and points environment variables at them, then puts the old values
 * back. Order matters at both ends: the constructor makes the folders and sets the variables
 * before it reloads the registry, and the destructor restores the variables before its own reload.
 * The file helpers need no environment object.
 */
#include "TestEnvironment.h"

#include "Platform/Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace TamselTest {

TestEnvironment::TestEnvironment() {
    if (!m_root.isValid())
        ADD_FAILURE() << "cannot create a temporary folder: " << m_root.errorString().toStdString();
    for (const QString& dir : {configDir(), projectsDir(), tempDir()})
        QDir().mkpath(dir);
    setVariable("TAMSEL_CONFIG_DIR", configDir());
    setVariable("TMPDIR", tempDir());
    Platform::Registry::instance().reload();
}

TestEnvironment::~TestEnvironment() {
    for (const auto& [name, saved] : m_saved) {
        if (saved.first)
            qputenv(name.constData(), saved.second);
        else
            qunsetenv(name.constData());
    }
    Platform::Registry::instance().reload();
}

void TestEnvironment::setVariable(const char* name, const QString& value) {
    // Only the first value found is kept, so setting a name twice still restores what stood
    // before. The flag tells an unset variable from an empty one, which qgetenv() alone cannot.
    if (!m_saved.count(name))
        m_saved[name] = {qEnvironmentVariableIsSet(name), qgetenv(name)};
    qputenv(name, value.toLocal8Bit());
}

QString TestEnvironment::path(const QString& relative) const {
    const QString full = m_root.path() + QLatin1Char('/') + relative;
    QDir().mkpath(QFileInfo(full).absolutePath());
    return full;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A failed ASSERT leaves only this function; the caller runs on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size()) << path.toStdString();
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    // A file that cannot be opened and an empty one give the same result.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

QString dataDir() {
    return qEnvironmentVariable("TAMSEL_DATA_DIR");
}

QString fixturesDir() {
    return qEnvironmentVariable("TAMSEL_SOURCE_DIR") + QStringLiteral("/tests/fixtures");
}

} // namespace TamselTest
