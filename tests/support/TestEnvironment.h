#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace TamselTest {

// A private configuration folder, projects folder and temporary folder for one test.
// TAMSEL_CONFIG_DIR and TMPDIR point into it while it lives, and the registry store is
// re-read from it; both are restored afterwards.
class TestEnvironment {
public:
    TestEnvironment();
    ~TestEnvironment();
    TestEnvironment(const TestEnvironment&) = delete;
    TestEnvironment& operator=(const TestEnvironment&) = delete;

    QString root() const { return m_root.path(); }
    QString configDir() const { return m_root.path() + QStringLiteral("/config"); }
    QString projectsDir() const { return m_root.path() + QStringLiteral("/projects"); }
    QString tempDir() const { return m_root.path() + QStringLiteral("/temp"); }
    // A path below root(), its folder created.
    QString path(const QString& relative) const;

private:
    void setVariable(const char* name, const QString& value);
    QTemporaryDir m_root;
    std::map<QByteArray, std::pair<bool, QByteArray>> m_saved;
};

// A test whose every case runs in its own TestEnvironment.
class EnvironmentTest : public ::testing::Test {
protected:
    std::unique_ptr<TestEnvironment> env = std::make_unique<TestEnvironment>();
};

// Writes bytes to a file, creating its folder; fails the test when it cannot.
void writeFile(const QString& path, const QByteArray& bytes);
QByteArray readFile(const QString& path);

// The folder of the data the program ships (data/ copied into the build tree).
QString dataDir();
// The folder of the source tree's small test files.
QString fixturesDir();

} // namespace TamselTest
