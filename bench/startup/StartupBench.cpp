// Where users wait on the real program, each timed as whole processes beside the bare program (a
// minimal Qt program that shows the same page in one web view), the two in turn in every
// iteration; each reports the program's time, the bare program's (yardstick_ms) and the ratio:
//   start_up              Tamsel opened on a project whose first page was open when it was last
//                         saved, until it is usable: the page shown and its page explorer filled;
//                         the bare program until it shows the page
//   shut_down             with that project and page open and the start-up ended (the program idle,
//                         as a user finds it before closing), from the request to close to the end
//                         of the process (it must end without asking anything)
//   open_html_as_project  Tamsel started on a 5 MB HTML file, until the new project's page is
//                         shown with its page explorer filled; the peak memory of each process
//                         tree beside it (memory_mb, yardstick_memory_mb, memory_ratio)
// Both run offscreen in a private configuration, home and temporary folder, as a user who has run
// the program before and asked for no start screens; Tamsel is watched through the test driver.
// A 5 MB page takes the engine long on a busy machine (the bare program alone needed close to a
// minute under the load of parallel builds): each side gets ten minutes before it counts as stuck.
#include "FunctionLibrary/RegistryFunctions.h"
#include "Platform/Registry.h"
#include "bench/support/ProcessTree.h"
#include "bench/support/Yardstick.h"
#include "core/Settings.h"
#include "cvProj/Page.h"
#include "cvProj/Pages.h"
#include "cvProj/Project.h"
#include "cvProj/WebSite.h"
#include "cvProj/WebSites.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace SettingsKey = TamselCore::SettingsKey;

namespace {

using namespace FunctionLibrary;
using BenchSupport::ProcessTree;
using BenchSupport::Yardstick;

constexpr int kPatienceMs = 600000;
constexpr int kSampleMs = 25;

// A page of about the size: a table of rows with text, a link and a picture each.
QByteArray pageOf(qint64 bytes) {
    QByteArray html = "<html><head><title>Home</title></head>\r\n<body>\r\n<table border=\"1\">\r\n";
    for (int row = 0; html.size() < bytes; ++row)
        html += "<tr><td>" + QByteArray::number(row) + "</td><td>Fresh bread and cakes every morning, row " +
                QByteArray::number(row) + "</td><td><a href=\"page_2.htm#r" + QByteArray::number(row) +
                "\">more</a></td><td><img src=\"media/dot.gif\" width=\"4\" height=\"4\"></td></tr>\r\n";
    return html + "</table>\r\n</body>\r\n</html>\r\n";
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// A private configuration, home and temporary folder, with the settings of a returning user; a
// project whose first page was open when it was saved, that page's file and a large HTML file.
class Folders {
public:
    Folders() {
        for (const char* sub : {"config", "home", "tmp", "runtime", "projects", "pages"})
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
        number(SettingsKey::Other, "Skill Level", 1); // the page explorer shown
        number(SettingsKey::SettingsSub, "Show Tips", 0);
        writeProject();
        writeFile(largePage(), pageOf(5 * 1024 * 1024));
    }

    QString path(const char* sub) const { return m_root.path() + QLatin1Char('/') + QLatin1String(sub); }
    QString projectFile() const { return path("projects") + QStringLiteral("/Home.ctp"); }
    QString homePage() const { return path("pages") + QStringLiteral("/index.htm"); }
    QString largePage() const { return path("pages") + QStringLiteral("/large.htm"); }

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
    // A project of one web site whose home page (100 KB) was open at the last save.
    void writeProject() const {
        writeFile(homePage(), pageOf(100 * 1024));
        cvProj::Project project;
        project.setName(QStringLiteral("Home"));
        const auto site = project.WebSites()->Add();
        site->setName(QStringLiteral("Home"));
        const auto page = site->Pages()->Add();
        page->setID(site->ID() + page->ID());
        page->setName(QStringLiteral("Home Page"));
        page->setFilename(homePage());
        page->setVisible(true);
        if (project.Save(projectFile()) != 0)
            qFatal("cannot write the project");
    }

    QTemporaryDir m_root;
};

// Tamsel with the test driver, on a file named on its command line.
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

    bool start(const QString& file) {
        m_process.start(QStringLiteral(TAMSEL_EXECUTABLE), {file});
        if (!m_process.waitForStarted(kPatienceMs))
            return false;
        m_tree = std::make_unique<ProcessTree>(m_process.processId());
        return true;
    }

    // Waits until the page explorer lists the shown page; "" then, else why not.
    QString waitUsable() {
        const QDeadlineTimer deadline(kPatienceMs);
        QElapsedTimer sampled;
        sampled.start();
        while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
            const QJsonObject tree = ask(QStringLiteral("tree\tfrmMDIMain\ttvwPageExplorer"));
            if (!tree.value(QStringLiteral("nodes")).toArray().isEmpty())
                return QString();
            const QString modal = modalWindow();
            if (!modal.isEmpty())
                return QStringLiteral("the program asked: ") + modal;
            if (sampled.elapsed() >= kSampleMs) {
                m_tree->sample();
                sampled.restart();
            }
            QThread::msleep(2);
        }
        return QStringLiteral("the program did not show its page");
    }

    // Waits until the start-up has ended: its last step shows the status bar's download estimate
    // panel, which stays hidden while a project may still load; "" then, else why not.
    QString waitStartUpEnded() {
        const QDeadlineTimer deadline(kPatienceMs);
        while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
            if (ask(QStringLiteral("state\tfrmMDIMain\tsbrMainPanel3"))
                    .value(QStringLiteral("visible"))
                    .toBool())
                return QString();
            QThread::msleep(2);
        }
        return QStringLiteral("the program did not end its start-up");
    }

    // Closes the main window; "" once the process ended, else why not.
    QString close() {
        if (!ask(QStringLiteral("close\tfrmMDIMain")).value(QStringLiteral("ok")).toBool())
            return QStringLiteral("the main window could not be closed");
        const QDeadlineTimer deadline(kPatienceMs);
        while (!deadline.hasExpired()) {
            if (m_process.waitForFinished(50))
                return QString();
            const QString modal = modalWindow();
            if (!modal.isEmpty())
                return QStringLiteral("the program asked on closing: ") + modal;
        }
        return QStringLiteral("the program did not end");
    }

    qint64 peakMemory() const { return m_tree ? m_tree->peak() : 0; }

private:
    QString modalWindow() {
        const QJsonArray windows = ask(QStringLiteral("windows")).value(QStringLiteral("windows")).toArray();
        for (const auto& window : windows) {
            const QJsonObject entry = window.toObject();
            if (entry.value(QStringLiteral("modal")).toBool())
                return entry.value(QStringLiteral("title")).toString() + QStringLiteral(": ") +
                       entry.value(QStringLiteral("text")).toString();
        }
        return QString();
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
    std::unique_ptr<ProcessTree> m_tree;
};

// The bare program showing a page file: "shown" once it printed so; it ends when a line is
// written to it.
class BareRun {
public:
    explicit BareRun(const Folders& folders) { m_process.setProcessEnvironment(folders.environment()); }
    ~BareRun() {
        m_process.kill();
        m_process.waitForFinished(kPatienceMs);
    }
    bool start(const QString& file) {
        m_process.start(QStringLiteral(TAMSEL_WEBVIEW_BASELINE), {file});
        if (!m_process.waitForStarted(kPatienceMs))
            return false;
        m_tree = std::make_unique<ProcessTree>(m_process.processId());
        return true;
    }
    QString waitUsable() {
        const QDeadlineTimer deadline(kPatienceMs);
        while (!m_process.canReadLine() && !deadline.hasExpired() && m_process.state() == QProcess::Running) {
            m_process.waitForReadyRead(kSampleMs);
            m_tree->sample();
        }
        const QByteArray line = m_process.readLine();
        if (line.startsWith("shown"))
            return QString();
        if (line.startsWith("failed"))
            return QStringLiteral("the bare program could not load the page");
        return m_process.state() == QProcess::Running
                   ? QStringLiteral("the bare program did not show the page in time")
                   : QStringLiteral("the bare program ended without showing the page");
    }
    QString close() {
        m_process.write("quit\n");
        return m_process.waitForFinished(kPatienceMs) ? QString()
                                                      : QStringLiteral("the bare program did not end");
    }
    qint64 peakMemory() const { return m_tree ? m_tree->peak() : 0; }

private:
    QProcess m_process;
    std::unique_ptr<ProcessTree> m_tree;
};

const Folders& folders() {
    static const Folders instance;
    return instance;
}

// Runs one side until it is usable; the reason when it did not get there.
template <typename Run> QString startOn(Run& run, const QString& file) {
    if (!run.start(file))
        return QStringLiteral("the process did not start");
    return run.waitUsable();
}

// The program's failure; its error log, which says what failed inside, goes to the error output.
QString withErrorLog(const QString& failure) {
    QFile log(folders().path("projects") + QStringLiteral("/error.log"));
    if (!failure.isEmpty() && log.open(QIODevice::ReadOnly))
        std::fprintf(stderr, "The program's error log:\n%s\n", log.readAll().constData());
    return failure;
}

void startUp(benchmark::State& state) {
    const Folders& where = folders();
    Yardstick yardstick(state);
    for (auto _ : state) {
        QString failure;
        {
            BareRun bare(where);
            yardstick.yardstick([&] { failure = startOn(bare, where.homePage()); });
        }
        if (failure.isEmpty()) {
            TamselRun tamsel(where);
            yardstick.program([&] { failure = startOn(tamsel, where.projectFile()); });
        }
        if (!failure.isEmpty()) {
            state.SkipWithError(qPrintable(failure));
            return;
        }
    }
}

void shutDown(benchmark::State& state) {
    const Folders& where = folders();
    Yardstick yardstick(state);
    for (auto _ : state) {
        QString failure;
        {
            BareRun bare(where);
            failure = startOn(bare, where.homePage());
            if (failure.isEmpty())
                yardstick.yardstick([&] { failure = bare.close(); });
        }
        if (failure.isEmpty()) {
            TamselRun tamsel(where);
            failure = startOn(tamsel, where.projectFile());
            if (failure.isEmpty())
                failure = tamsel.waitStartUpEnded();
            if (failure.isEmpty())
                yardstick.program([&] { failure = tamsel.close(); });
        }
        if (!failure.isEmpty()) {
            state.SkipWithError(qPrintable(failure));
            return;
        }
    }
}

void openHtmlAsProject(benchmark::State& state) {
    const Folders& where = folders();
    qint64 memory = 0;
    qint64 bareMemory = 0;
    {
        Yardstick yardstick(state);
        for (auto _ : state) {
            QString failure;
            {
                BareRun bare(where);
                yardstick.yardstick([&] { failure = startOn(bare, where.largePage()); });
                bareMemory += bare.peakMemory();
            }
            if (failure.isEmpty()) {
                TamselRun tamsel(where);
                yardstick.program([&] { failure = startOn(tamsel, where.largePage()); });
                failure = withErrorLog(failure);
                memory += tamsel.peakMemory();
            }
            if (!failure.isEmpty()) {
                state.SkipWithError(qPrintable(failure));
                return;
            }
        }
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["memory_mb"] = static_cast<double>(memory) / n / (1024.0 * 1024.0);
    state.counters["yardstick_memory_mb"] = static_cast<double>(bareMemory) / n / (1024.0 * 1024.0);
    if (bareMemory > 0)
        state.counters["memory_ratio"] = static_cast<double>(memory) / static_cast<double>(bareMemory);
}

BENCHMARK(startUp)->Name("start_up")->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(shutDown)->Name("shut_down")->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(openHtmlAsProject)
    ->Name("open_html_as_project")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir own;
    qputenv("TMPDIR", own.path().toLocal8Bit());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
