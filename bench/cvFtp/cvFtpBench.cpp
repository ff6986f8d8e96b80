// Upload and download of one large file to a real FTP server on loopback, by the component
// and by the curl program against the same server in the same run, so the two can be compared.
// The two take turns round by round, each round in the other order, so that both meet the same
// load of the machine; the comparison is the median of the rounds' ratios.
#include "cvFtp/cvFtpObj.h"
#include "support/ServerProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

using cvFtp::cvFtpObj;

namespace {

// Measures an FTP component against curl by moving the same 200 MiB file both ways. prepare
// creates the folders, the source file, the server process and the login file for curl, and leaves
// them in the global setup, which Upload and Download rely on. Both pass a pair of transfers to
// runRounds, which times them, reports the component's time to the benchmark library and stores
// both times in rounds. After all benchmarks have run, printComparison turns those times into
// percentages.
constexpr qint64 FileBytes = 200LL * 1024 * 1024;
const QString User = QStringLiteral("bench");
const QString Password = QStringLiteral("bench password");

// Members are destroyed in reverse order, so dir, which holds the server's root, is removed after
// the server object is gone.
struct Setup {
    QTemporaryDir dir;
    TamselTest::ServerProcess server;
    QString serverRoot;
    QString source;
    QString netrc;
    QString host;
};
// Made by prepare and deleted at the end of main, both while the QCoreApplication exists.
Setup* setup = nullptr;
// One round: the seconds the component and curl took for the same transfer.
struct Round {
    double component = 0;
    double curl = 0;
};
// The rounds, by direction.
std::map<std::string, std::vector<Round>> rounds;

// Fills one block of 1 MiB from a number generator with a fixed seed, so every run moves the same
// bytes, and writes the block 200 times. FileBytes must stay a multiple of the block size, or the
// file would be larger than the figure used for the throughput.
bool writeSource(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray block(1024 * 1024, Qt::Uninitialized);
    quint32 state = 12345;
    for (char& c : block) {
        // Unsigned arithmetic wraps at 32 bits, and the top eight bits become the byte. The first
        // step gives 87628868, whose top byte is 5.
        state = state * 1664525u + 1013904223u;
        c = static_cast<char>(state >> 24);
    }
    for (qint64 written = 0; written < FileBytes; written += block.size())
        if (file.write(block) != block.size())
            return false;
    return true;
}

bool prepare() {
    setup = new Setup;
    setup->serverRoot = setup->dir.path() + QStringLiteral("/server");
    // Lies in the server's root, so one file serves both as the local source of uploads and as the
    // remote source.bin of downloads.
    setup->source = setup->serverRoot + QStringLiteral("/source.bin");
    setup->netrc = setup->dir.path() + QStringLiteral("/netrc");
    QDir().mkpath(setup->serverRoot);
    QDir().mkpath(setup->dir.path() + QStringLiteral("/local"));
    if (!writeSource(setup->source))
        return false;
    if (!setup->server.start(QStringLiteral("/usr/bin/python3"),
                             {QStringLiteral(TAMSEL_FTP_SERVER_SCRIPT), QStringLiteral("--root"),
                              setup->serverRoot, QStringLiteral("--user"), User, QStringLiteral("--password"),
                              Password})) {
        std::fprintf(stderr, "%s\n", qPrintable(setup->server.errorText()));
        return false;
    }
    // The port is asked of the server, so this has to wait until it has started.
    setup->host = QStringLiteral("127.0.0.1:%1").arg(setup->server.port());
    QFile netrc(setup->netrc);
    if (!netrc.open(QIODevice::WriteOnly))
        return false;
    // The entry names the host without its port, as the netrc format has no place for one. The
    // quotes keep a password with a space in one piece. The file is flushed when netrc goes out of
    // scope, before curl first reads it.
    netrc.write(QStringLiteral("machine 127.0.0.1 login %1 password \"%2\"\n").arg(User, Password).toUtf8());
    return true;
}

// Waits without a time limit. A curl that cannot be started, crashes or returns a non-zero code
// counts as failed.
bool runCurl(const QStringList& arguments) {
    QProcess curl;
    curl.start(QStringLiteral("curl"), QStringList{QStringLiteral("-s"), QStringLiteral("-S"),
                                                   QStringLiteral("--netrc-file"), setup->netrc} +
                                           arguments);
    return curl.waitForFinished(-1) && curl.exitStatus() == QProcess::NormalExit && curl.exitCode() == 0;
}

QString url(const QString& name) {
    return QStringLiteral("ftp://%1/%2").arg(setup->host, name);
}

// Times one transfer and passes its success out through ok. For curl the time also covers starting
// the process and logging in.
double secondsFor(const std::function<bool()>& transfer, bool& ok) {
    QElapsedTimer timer;
    timer.start();
    ok = transfer();
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

// Runs the rounds of one direction; the benchmark's own time is the component's.
void runRounds(benchmark::State& state, const std::string& direction, const std::function<bool()>& component,
               const std::function<bool()>& curl) {
    // Creates the direction's entry on first use. The reference stays valid because a std::map
    // does not move its elements.
    std::vector<Round>& done = rounds[direction];
    for (auto _ : state) {
        Round round;
        bool componentOk = false;
        bool curlOk = false;
        // The number of finished rounds decides the order: the component goes first in rounds 0, 2
        // and 4, curl in rounds 1, 3 and 5.
        if (done.size() % 2 == 0) {
            round.component = secondsFor(component, componentOk);
            round.curl = secondsFor(curl, curlOk);
        } else {
            round.curl = secondsFor(curl, curlOk);
            round.component = secondsFor(component, componentOk);
        }
        state.SetIterationTime(round.component);
        // A failed round is not stored, so it cannot distort the comparison. If both transfers
        // failed, the message names the component.
        if (!componentOk || !curlOk) {
            state.SkipWithError(componentOk ? "curl failed" : "the component failed");
            break;
        }
        done.push_back(round);
    }
    state.SetBytesProcessed(state.iterations() * FileBytes);
}

bool openComponent(cvFtpObj& ftp) {
    // Starts as a failure, so only a call that sets it to 0 counts as success.
    qint32 outcome = -1;
    ftp.Open(setup->host, User, Password, outcome);
    return outcome == 0;
}

void Upload(benchmark::State& state) {
    // One connection, opened before the timing starts, serves all rounds of the direction.
    cvFtpObj ftp;
    if (!openComponent(ftp)) {
        state.SkipWithError("the component could not log in");
        return;
    }
    runRounds(
        state, "upload",
        [&] {
            qint32 outcome = -1;
            // The component and curl upload under different names, so neither overwrites the
            // other's file.
            ftp.CopyFileToFile(setup->source, QStringLiteral("component-upload.bin"), outcome);
            return outcome == 0;
        },
        [] {
            return runCurl({QStringLiteral("-T"), setup->source, url(QStringLiteral("curl-upload.bin"))});
        });
}

void Download(benchmark::State& state) {
    cvFtpObj ftp;
    if (!openComponent(ftp)) {
        state.SkipWithError("the component could not log in");
        return;
    }
    const QString local = setup->dir.path() + QStringLiteral("/local/");
    runRounds(
        state, "download",
        [&] {
            qint32 outcome = -1;
            ftp.GetFtpFileToFile(QStringLiteral("source.bin"), local + QStringLiteral("component.bin"),
                                 outcome);
            return outcome == 0;
        },
        [&] {
            return runCurl({QStringLiteral("-o"), local + QStringLiteral("curl.bin"),
                            url(QStringLiteral("source.bin"))});
        });
}

// An even number, so each side goes first equally often, three times out of six.
constexpr int Rounds = 6;
// UseManualTime makes the library take the time set in runRounds, which leaves out curl's share of
// each round.
BENCHMARK(Upload)->Iterations(Rounds)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Download)->Iterations(Rounds)->UseManualTime()->Unit(benchmark::kMillisecond);

// Takes a copy because it sorts. The list must not be empty. For an even count it averages the
// middle two: 90, 100, 110 and 120 give 105.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The component's throughput as a share of curl's, round by round.
void printComparison(const std::string& direction) {
    std::vector<double> ratios;
    for (const Round& round : rounds[direction])
        if (round.component > 0 && round.curl > 0)
            ratios.push_back(100.0 * round.curl / round.component);
    // Nothing is printed for a direction with no finished round, for example one excluded by a
    // benchmark filter.
    if (ratios.empty())
        return;
    // Both are iterators into ratios; they stay correct because median sorts its own copy.
    const auto [least, most] = std::minmax_element(ratios.begin(), ratios.end());
    std::printf(
        "%s: component reaches %.0f %% of curl's throughput (median of %zu rounds; %.0f %% to %.0f %%)\n",
        direction.c_str(), median(ratios), ratios.size(), *least, *most);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Must come before the benchmarks run, since they use setup without checking it.
    if (!prepare())
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    printComparison("upload");
    printComparison("download");
    // The server is stopped before its folder is deleted along with setup.
    setup->server.stop();
    delete setup;
    benchmark::Shutdown();
    return 0;
}
