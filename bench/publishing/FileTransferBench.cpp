// One 200 MB upload to a real FTP server on loopback through FileTransfer, which shows its
// progress window and lets window messages run at every block, beside the FTP component alone
// against the same server in the same run. The two take turns round by round, each round in the
// other order, so that both meet the same load of the machine; the comparison is the median of
// the rounds' ratios (the window should cost under 5 %).
//
// Beside it, a site of many small files published again and again through FileTransfer, as the FTP
// publishing wizard sends it: each file to a temporary name, then renamed over the one before. Its
// figure is the time per file, which the round trips of a file (its upload and its rename) decide.
#include "bench/support/FtpBenchServer.h"
#include "cvFtp/cvFtpObj.h"
#include "publishing/transfer/FileTransfer.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

using cvFtp::cvFtpObj;
using TamselPublishing::Transfer::FileTransfer;

namespace {

constexpr qint64 FileBytes = 200LL * 1024 * 1024;
constexpr int SiteFolders = 15;
constexpr int SiteFilesPerFolder = 20;
constexpr int SiteFileBytes = 4096;
const QString User = QStringLiteral("bench");
const QString Password = QStringLiteral("bench password");

struct Setup {
    BenchSupport::FtpBenchServer server;
    QString source;
    QList<FileTransfer::FileToSend> site;
};
Setup* setup = nullptr;

// Seconds of wall time and of this process's processor time.
struct Cost {
    double wall = 0;
    double cpu = 0;
};
struct Round {
    Cost window;
    Cost component;
};
std::vector<Round> rounds;

bool writeSource(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray block(1024 * 1024, Qt::Uninitialized);
    quint32 state = 12345;
    for (char& c : block) {
        state = state * 1664525u + 1013904223u;
        c = static_cast<char>(state >> 24);
    }
    for (qint64 written = 0; written < FileBytes; written += block.size())
        if (file.write(block) != block.size())
            return false;
    return true;
}

bool writeSite() {
    const QByteArray bytes(SiteFileBytes, 'p');
    for (int folder = 0; folder < SiteFolders; ++folder) {
        for (int i = 0; i < SiteFilesPerFolder; ++i) {
            const QString path = QStringLiteral("section%1/page%2.htm").arg(folder).arg(i);
            const QString local = setup->server.workFolder() + QStringLiteral("/site/") + path;
            QDir().mkpath(QFileInfo(local).path());
            QFile file(local);
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
                return false;
            setup->site.append({local, path});
        }
    }
    return true;
}

bool prepare() {
    setup = new Setup;
    if (!setup->server.start(QStringLiteral(TAMSEL_FTP_SERVER_SCRIPT),
                             {QStringLiteral("--user"), User, QStringLiteral("--password"), Password}))
        return false;
    setup->source = setup->server.workFolder() + QStringLiteral("/site.ctp");
    return writeSource(setup->source) && writeSite();
}

// The whole upload as the package upload does it: log on, send, close.
bool throughFileTransfer() {
    FileTransfer transfer;
    return transfer.CopyFile(nullptr, setup->server.host(), User, Password,
                             QStringLiteral("Transferring Web site project files~") + setup->source,
                             QStringLiteral("window")) == 0;
}

bool componentAlone() {
    cvFtpObj ftp;
    qint32 code = -1;
    ftp.Open(setup->server.host(), User, Password, code);
    if (code != 0)
        return false;
    ftp.CopyFile(setup->source, QStringLiteral("alone"), code);
    if (code != 0)
        return false;
    ftp.Close(code);
    return code == 0;
}

double processSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

Cost costOf(const std::function<bool()>& transfer, bool& ok) {
    QElapsedTimer timer;
    const double cpu = processSeconds();
    timer.start();
    ok = transfer();
    return {static_cast<double>(timer.nsecsElapsed()) / 1e9, processSeconds() - cpu};
}

void Upload(benchmark::State& state) {
    for (auto _ : state) {
        Round round;
        bool windowOk = false;
        bool aloneOk = false;
        if (rounds.size() % 2 == 0) {
            round.window = costOf(throughFileTransfer, windowOk);
            round.component = costOf(componentAlone, aloneOk);
        } else {
            round.component = costOf(componentAlone, aloneOk);
            round.window = costOf(throughFileTransfer, windowOk);
        }
        state.SetIterationTime(round.window.wall);
        if (!windowOk || !aloneOk) {
            state.SkipWithError(windowOk ? "the component alone failed" : "FileTransfer failed");
            break;
        }
        rounds.push_back(round);
    }
    state.SetBytesProcessed(state.iterations() * FileBytes);
}

BENCHMARK(Upload)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

void Republish(benchmark::State& state) {
    for (auto _ : state) {
        FileTransfer transfer;
        if (transfer.CopyFiles(nullptr, setup->server.host(), User, Password, setup->site,
                               QStringLiteral("www")) != 0) {
            state.SkipWithError("the site's upload failed");
            break;
        }
    }
    state.counters["per file"] =
        benchmark::Counter(static_cast<double>(state.iterations() * setup->site.size()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(Republish)->Iterations(5)->Unit(benchmark::kMillisecond);

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// What the window adds, as a share of the component's own cost, by wall time and by the
// processor time of this process (the steadier figure on a busy machine).
void printComparison(const char* what, double Cost::*part) {
    std::vector<double> costs;
    for (const Round& round : rounds)
        if (round.window.*part > 0 && round.component.*part > 0)
            costs.push_back(100.0 * (round.window.*part - round.component.*part) / round.component.*part);
    if (costs.empty())
        return;
    const auto [least, most] = std::minmax_element(costs.begin(), costs.end());
    std::printf("upload, %s: the progress window costs %.1f %% (median of %zu rounds; %.1f %% to %.1f %%)\n",
                what, median(costs), costs.size(), *least, *most);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (!prepare())
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    printComparison("wall time", &Cost::wall);
    printComparison("processor time", &Cost::cpu);
    setup->server.stop();
    delete setup;
    benchmark::Shutdown();
    return 0;
}
