// Upload and download of one large file to a real FTP server on loopback, by the component
// and by the curl program against the same server in the same run, so the two can be compared.
#include "cvFtp/cvFtpObj.h"
#include "support/ServerProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>

using cvFtp::cvFtpObj;

namespace {

constexpr qint64 FileBytes = 200LL * 1024 * 1024;
const QString User = QStringLiteral("bench");
const QString Password = QStringLiteral("bench password");

struct Setup {
    QTemporaryDir dir;
    TamselTest::ServerProcess server;
    QString serverRoot;
    QString source;
    QString netrc;
    QString host;
};
Setup* setup = nullptr;
// Seconds per transfer, by benchmark name.
std::map<std::string, double> secondsPerTransfer;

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

bool prepare() {
    setup = new Setup;
    setup->serverRoot = setup->dir.path() + QStringLiteral("/server");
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
    setup->host = QStringLiteral("127.0.0.1:%1").arg(setup->server.port());
    QFile netrc(setup->netrc);
    if (!netrc.open(QIODevice::WriteOnly))
        return false;
    netrc.write(QStringLiteral("machine 127.0.0.1 login %1 password \"%2\"\n").arg(User, Password).toUtf8());
    return true;
}

void record(benchmark::State& state, const std::string& name, double seconds) {
    state.SetIterationTime(seconds);
    secondsPerTransfer[name] += seconds / static_cast<double>(state.max_iterations);
}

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

void ComponentUpload(benchmark::State& state) {
    cvFtpObj ftp;
    qint32 outcome = -1;
    ftp.Open(setup->host, User, Password, outcome);
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        ftp.CopyFileToFile(setup->source, QStringLiteral("component-upload.bin"), outcome);
        record(state, "ComponentUpload", timer.nsecsElapsed() / 1e9);
        if (outcome != 0)
            state.SkipWithError("upload failed");
    }
    state.SetBytesProcessed(state.iterations() * FileBytes);
}

void CurlUpload(benchmark::State& state) {
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const bool ok =
            runCurl({QStringLiteral("-T"), setup->source, url(QStringLiteral("curl-upload.bin"))});
        record(state, "CurlUpload", timer.nsecsElapsed() / 1e9);
        if (!ok)
            state.SkipWithError("curl upload failed");
    }
    state.SetBytesProcessed(state.iterations() * FileBytes);
}

void ComponentDownload(benchmark::State& state) {
    cvFtpObj ftp;
    qint32 outcome = -1;
    ftp.Open(setup->host, User, Password, outcome);
    const QString target = setup->dir.path() + QStringLiteral("/local/component.bin");
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        ftp.GetFtpFileToFile(QStringLiteral("source.bin"), target, outcome);
        record(state, "ComponentDownload", timer.nsecsElapsed() / 1e9);
        if (outcome != 0)
            state.SkipWithError("download failed");
    }
    state.SetBytesProcessed(state.iterations() * FileBytes);
}

void CurlDownload(benchmark::State& state) {
    const QString target = setup->dir.path() + QStringLiteral("/local/curl.bin");
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const bool ok = runCurl({QStringLiteral("-o"), target, url(QStringLiteral("source.bin"))});
        record(state, "CurlDownload", timer.nsecsElapsed() / 1e9);
        if (!ok)
            state.SkipWithError("curl download failed");
    }
    state.SetBytesProcessed(state.iterations() * FileBytes);
}

BENCHMARK(ComponentUpload)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(CurlUpload)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ComponentDownload)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(CurlDownload)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void printComparison(const char* direction, const std::string& component, const std::string& curl) {
    const double ours = secondsPerTransfer[component];
    const double theirs = secondsPerTransfer[curl];
    if (ours > 0 && theirs > 0)
        std::printf("%s: component reaches %.0f %% of curl's throughput\n", direction, 100.0 * theirs / ours);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (!prepare())
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    printComparison("upload", "ComponentUpload", "CurlUpload");
    printComparison("download", "ComponentDownload", "CurlDownload");
    setup->server.stop();
    delete setup;
    benchmark::Shutdown();
    return 0;
}
