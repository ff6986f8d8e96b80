#include "DetachedProcess.h"

#include <QFile>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace Platform {

namespace {

// What posix_spawn needs, freed when the start is over.
class SpawnSettings {
public:
    SpawnSettings() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
        // Input and output go nowhere, and nothing else of this program stays open in the child
        // (a pipe that someone reads to its end would otherwise stay open as long as it runs).
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
        // Its own session: no hang-up of this program's terminal reaches it. Signals start as a
        // fresh program has them, none blocked or ignored.
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigmask(&attributes, &none);
        sigset_t all;
        sigfillset(&all);
        posix_spawnattr_setsigdefault(&attributes, &all);
        posix_spawnattr_setflags(&attributes,
                                 POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnSettings() {
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
    }
    SpawnSettings(const SpawnSettings&) = delete;
    SpawnSettings& operator=(const SpawnSettings&) = delete;

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
};

} // namespace

DetachedProcess::DetachedProcess(QObject* parent) : QObject(parent) {}

DetachedProcess::~DetachedProcess() {
    if (m_pidfd >= 0)
        ::close(m_pidfd);
}

bool DetachedProcess::start(const QString& program, const QStringList& arguments) {
    if (m_pid > 0 || program.isEmpty())
        return false;
    std::vector<QByteArray> texts{QFile::encodeName(program)};
    for (const QString& argument : arguments)
        texts.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);

    SpawnSettings settings;
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &settings.actions, &settings.attributes, argv.data(), environ) != 0)
        return false;
    m_pid = pid;
    // The child is not reaped before this program waits for it, so its id stays its own.
    m_pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (m_pidfd >= 0) {
        m_watch = new QSocketNotifier(m_pidfd, QSocketNotifier::Read, this);
        connect(m_watch, &QSocketNotifier::activated, this, &DetachedProcess::checkEnded);
    }
    return true;
}

bool DetachedProcess::running() {
    // Without a handle to watch (a kernel before 5.3) the program is asked each time.
    if (m_pid > 0 && !m_ended && !m_watch)
        checkEnded();
    return m_pid > 0 && !m_ended;
}

void DetachedProcess::checkEnded() {
    if (m_ended)
        return;
    int status = 0;
    pid_t reaped = 0;
    do {
        reaped = ::waitpid(static_cast<pid_t>(m_pid), &status, WNOHANG);
    } while (reaped < 0 && errno == EINTR);
    if (reaped == 0)
        return;
    m_ended = true;
    m_endedWell = reaped == m_pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (m_watch)
        m_watch->setEnabled(false);
    emit ended();
}

} // namespace Platform
