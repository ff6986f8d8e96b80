// Start-up to the main window shown, and shutdown, of the real program, each timed as a whole
// process beside a minimal Qt program that shows one empty web view, in the same run. Both run
// offscreen in a private configuration, home and temporary folder; Tamsel starts as a user who
// has run it before and asked for no start screens, and is watched through the test driver.
#include "FunctionLibrary/RegistryFunctions.h"
#include "Platform/Registry.h"
#include "core/Settings.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>

namespace SettingsKey = TamselCore::SettingsKey;

namespace {

using namespace FunctionLibrary;

constexpr int kPatienceMs = 60000;

// A private configuration, home and temporary folder, with the settings of a returning user.
class Folders {
public:
    Folders() {
        for (const char* sub : {"config", "home", "tmp", "runtime", "projects"})
            QDir().mkpath(path(sub));
        QFile::setPermissions(path("runtime"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("TAMSEL_CONFIG_DIR", path("config").toLocal8Bit());
        Platform::Registry::instance().reload();
        const auto text = [](const QString& key, const char* name, const QString& value) {
            RegCreateKeyPath(HKEY_CURRENT_USER, key);
            RegWriteValue(HKEY_CURRENT_USER, key, QLatin1String(name), value, REG_SZ);
        };
        const auto number = [](const QString& key, const char* name, qint32 value) {
            RegCreateKeyPath(HKEY_CURRENT_USER, key);
            RegWriteValue(HKEY_CURRENT_USER, key, QLatin1String(name), value, REG_DWORD);
        };
        text(SettingsKey::General, "First Name", QStringLiteral("Ann"));
        text(SettingsKey::General, "Last Name", QStringLiteral("Author"));
        text(SettingsKey::General, "User E-mail", QStringLiteral("ann@example.org"));
        text(SettingsKey::General, "Projects Folder", path("projects"));
        number(SettingsKey::Other, "Show Startwell", 0);
        number(SettingsKey::SettingsSub, "Show Tips", 0);
    }

    QString path(const char* sub) const { return m_root.path() + QLatin1Char('/') + QLatin1String(sub); }

    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"),
                   QStringLiteral("--no-sandbox --disable-gpu"));
        env.insert(QStringLiteral("HOME"), path("home"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), path("runtime"));
        env.insert(QStringLiteral("TAMSEL_CONFIG_DIR"), path("config"));
        env.insert(QStringLiteral("TMPDIR"), path("tmp"));
        env.insert(QStringLiteral("TAMSEL_DATA_DIR"), QStringLiteral(TAMSEL_DATA_DIR));
        return env;
    }

private:
    QTemporaryDir m_root;
};

// Tamsel with the test driver: "shown" once the driver reports the main window visible.
class TamselRun {
public:
    explicit TamselRun(const Folders& folders)
        : m_socketName(folders.path("runtime") + QStringLiteral("/driver")) {
        QProcessEnvironment env = folders.environment();
        env.insert(QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral(TAMSEL_TEST_PLUGINS));
        env.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("tamseltestdriver"));
        env.insert(QStringLiteral("TAMSEL_TEST_DRIVER"), m_socketName);
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    }
    ~TamselRun() {
        m_process.kill();
        m_process.waitForFinished(kPatienceMs);
    }

    bool start() {
        m_process.start(QStringLiteral(TAMSEL_EXECUTABLE), {});
        return m_process.waitForStarted(kPatienceMs);
    }
    bool waitShown() {
        const QDeadlineTimer deadline(kPatienceMs);
        while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
            if (mainWindowShown())
                return true;
            QThread::msleep(2);
        }
        return false;
    }
    bool close() {
        return ask(QStringLiteral("close\tfrmMDIMain")).value(QStringLiteral("ok")).toBool() &&
               m_process.waitForFinished(kPatienceMs);
    }

private:
    bool mainWindowShown() {
        const QJsonObject reply = ask(QStringLiteral("windows"));
        const QJsonArray windows = reply.value(QStringLiteral("windows")).toArray();
        for (const auto& window : windows)
            if (window.toObject().value(QStringLiteral("name")).toString() == QLatin1String("frmMDIMain"))
                return true;
        return false;
    }
    QJsonObject ask(const QString& command) {
        if (m_socket.state() != QLocalSocket::ConnectedState) {
            m_socket.connectToServer(m_socketName);
            if (!m_socket.waitForConnected(50))
                return {};
        }
        m_socket.write(command.toUtf8() + '\n');
        m_socket.flush();
        const QDeadlineTimer deadline(kPatienceMs);
        while (!m_socket.canReadLine() && !deadline.hasExpired() &&
               m_socket.state() == QLocalSocket::ConnectedState)
            m_socket.waitForReadyRead(50);
        return QJsonDocument::fromJson(m_socket.readLine()).object();
    }

    QString m_socketName;
    QProcess m_process;
    QLocalSocket m_socket;
};

// The baseline program: "shown" once it printed so; it ends when a line is written to it.
class BaselineRun {
public:
    explicit BaselineRun(const Folders& folders) { m_process.setProcessEnvironment(folders.environment()); }
    ~BaselineRun() {
        m_process.kill();
        m_process.waitForFinished(kPatienceMs);
    }
    bool start() {
        m_process.start(QStringLiteral(TAMSEL_WEBVIEW_BASELINE), {});
        return m_process.waitForStarted(kPatienceMs);
    }
    bool waitShown() {
        const QDeadlineTimer deadline(kPatienceMs);
        while (!m_process.canReadLine() && !deadline.hasExpired() && m_process.state() == QProcess::Running)
            m_process.waitForReadyRead(5);
        return m_process.readLine().startsWith("shown");
    }
    bool close() {
        m_process.write("quit\n");
        return m_process.waitForFinished(kPatienceMs);
    }

private:
    QProcess m_process;
};

template <typename Run> void startUp(benchmark::State& state) {
    for (auto _ : state) {
        Folders folders;
        Run run(folders);
        QElapsedTimer clock;
        clock.start();
        if (!run.start() || !run.waitShown()) {
            state.SkipWithError("the program did not show its window");
            return;
        }
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
        run.close();
    }
}

template <typename Run> void shutDown(benchmark::State& state) {
    for (auto _ : state) {
        Folders folders;
        Run run(folders);
        if (!run.start() || !run.waitShown()) {
            state.SkipWithError("the program did not show its window");
            return;
        }
        QElapsedTimer clock;
        clock.start();
        if (!run.close()) {
            state.SkipWithError("the program did not end");
            return;
        }
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
    }
}

void TamselStartUp(benchmark::State& state) {
    startUp<TamselRun>(state);
}
void WebViewStartUp(benchmark::State& state) {
    startUp<BaselineRun>(state);
}
void TamselShutDown(benchmark::State& state) {
    shutDown<TamselRun>(state);
}
void WebViewShutDown(benchmark::State& state) {
    shutDown<BaselineRun>(state);
}

BENCHMARK(TamselStartUp)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(WebViewStartUp)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(TamselShutDown)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(WebViewShutDown)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
