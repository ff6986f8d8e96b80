// A web site of 50, 500 and 2,000 pages published to a real vsftpd on loopback through the
// program's publishing path, beside `lftp mirror -R --parallel=1` sending the same folder to the
// same server. The two take turns in every iteration, each iteration in the other order, each
// into a fresh server folder (so both send every file); both must have put every file there with
// its size.
//   the program  lists the site's files from the project (SiteFiles::List: the pages, their
//                attachments, and the files their HTML names, which is read from a page only when
//                it changed since the project's last listing), then sends them with FileTransfer
//                and its progress window over one connection, each file to a temporary name and
//                renamed over its own
//   lftp         lists nothing (it is given the folder), lists the server folders and sends every
//                file over one connection, one at a time, straight under its name
// The site was listed once before the timed runs (as by a publish earlier in the session), some
// time after its pages had last been written (the pages of a project are written when it opens):
// each timed run publishes it again, unchanged.
// The benchmark's time is the program's; yardstick_ms is lftp's and ratio the program's time
// divided by lftp's (1.0: as fast). listing_ms is the listing inside the program's time;
// first_listing_ms the listing before the runs, which read every page, and first_ratio the ratio
// a publish with that listing would have.
//
// The site: one page in ten lies in the web site's top folder, the others in ten folders; every
// page (96 KB) shows one of the pictures (32 KB) in its folder's media, one picture for ten pages.
#include "bench/support/FtpBenchServer.h"
#include "cvProj/Attachment.h"
#include "cvProj/Attachments.h"
#include "cvProj/Page.h"
#include "cvProj/PageNameMemory.h"
#include "cvProj/Pages.h"
#include "cvProj/Project.h"
#include "cvProj/Section.h"
#include "cvProj/Sections.h"
#include "cvProj/SiteFiles.h"
#include "cvProj/WebSite.h"
#include "cvProj/WebSites.h"
#include "publishing/transfer/FileTransfer.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>

using TamselPublishing::Transfer::FileTransfer;

namespace {

constexpr int PageBytes = 96 * 1024;
constexpr int PictureBytes = 32 * 1024;
constexpr int PagesPerPicture = 10;
constexpr int Folders = 10;
const QString User = QStringLiteral("anonymous");
const QString Password = QStringLiteral("bench password");

BenchSupport::FtpBenchServer* server = nullptr;

// A project whose working folder holds exactly its site: pages and the pictures they show.
struct Site {
    QTemporaryDir dir;
    cvProj::Project project;
    QString folder;
    qint64 files = 0;
};

void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

QByteArray pageBytes(int number, const QString& picture) {
    QByteArray html = "<html><head><title>Page " + QByteArray::number(number) +
                      "</title></head>\r\n<body>\r\n<img src=\"" + picture.toUtf8() + "\">\r\n";
    while (html.size() < PageBytes - 32)
        html += "<p>Fresh bread and cakes every morning, page " + QByteArray::number(number) + ".</p>\r\n";
    return html + "</body></html>\r\n";
}

std::unique_ptr<Site> makeSite(int pages) {
    auto site = std::make_unique<Site>();
    site->folder = site->dir.path() + QStringLiteral("/preview");
    site->project.setWorkingFolder(site->folder);
    const auto web = site->project.WebSites()->Add();
    web->setID(QStringLiteral("W0001"));
    std::vector<std::shared_ptr<cvProj::Section>> sections;
    for (int f = 1; f <= Folders; ++f) {
        const auto section = web->Sections()->Add();
        section->setID(web->ID() + QStringLiteral("F%1").arg(f, 4, 10, QLatin1Char('0')));
        sections.push_back(section);
    }
    const QByteArray picture(PictureBytes, 'g');
    for (int n = 0; n < pages; ++n) {
        const int f = n % (Folders + 1); // 0: the web site's top folder
        const QString pageFolder = f == 0 ? site->folder : site->folder + QStringLiteral("/section%1").arg(f);
        const QString pictureName =
            QStringLiteral("media/picture%1.gif").arg(n / (Folders + 1) / PagesPerPicture);
        const QString picturePath = pageFolder + QLatin1Char('/') + pictureName;
        if (!QFileInfo::exists(picturePath)) {
            writeFile(picturePath, picture);
            ++site->files;
        }
        const QString file = pageFolder + QStringLiteral("/page_%1.htm").arg(n);
        writeFile(file, pageBytes(n, pictureName));
        ++site->files;
        const auto page = f == 0 ? web->Pages()->Add() : sections[f - 1]->Pages()->Add();
        page->setName(QStringLiteral("Page %1").arg(n));
        page->setFilename(file);
        const auto attachment = page->Attachments()->Add();
        attachment->setFilename(picturePath);
        attachment->setSize(PictureBytes);
    }
    return site;
}

// Whether the server folder holds every file of the site with its size, and nothing else.
bool arrived(const Site& site, const QString& remote) {
    qint64 count = 0;
    QDirIterator it(remote, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString local = site.folder + QLatin1Char('/') + QDir(remote).relativeFilePath(path);
        if (QFileInfo(local).size() != QFileInfo(path).size())
            return false;
        ++count;
    }
    return count == site.files;
}

double listingSeconds = 0;
qint64 pagesReadAgain = 0;

// The site's files as the publishing run lists them; the time it took added to the seconds given.
QList<FileTransfer::FileToSend> listed(Site& site, double& seconds) {
    const auto start = std::chrono::steady_clock::now();
    QList<FileTransfer::FileToSend> files;
    for (const cvProj::SiteFile& file : cvProj::SiteFiles::List(site.project))
        files.append({file.localPath, file.sitePath});
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return files;
}

// Lists the site a first time once its pages have settled (the listing remembers only pages
// written some time before it read them); the seconds that listing took.
double listFirst(Site& site) {
    QThread::msleep(cvProj::PageNameMemory::SettledMilliseconds + 500);
    double seconds = 0;
    listed(site, seconds);
    return seconds;
}

bool throughProgram(Site& site, const QString& remoteFolder) {
    const QList<FileTransfer::FileToSend> files = listed(site, listingSeconds);
    pagesReadAgain += site.project.PageNames().ReadInListing();
    FileTransfer transfer;
    return transfer.CopyFiles(nullptr, server->host(), User, Password, files, remoteFolder) == 0;
}

bool throughLftp(const Site& site, const QString& remoteFolder) {
    QProcess lftp;
    lftp.setProcessChannelMode(QProcess::MergedChannels);
    const QString script = QStringLiteral("set ftp:ssl-allow no; set net:max-retries 1; "
                                          "mirror -R --parallel=1 '%1' '%2'; quit")
                               .arg(site.folder, remoteFolder);
    lftp.start(QStringLiteral("lftp"),
               {QStringLiteral("-u"), User + QLatin1Char(',') + Password, QStringLiteral("-p"),
                QString::number(server->port()), QStringLiteral("-e"), script, QStringLiteral("127.0.0.1")});
    if (!lftp.waitForFinished(600000) || lftp.exitStatus() != QProcess::NormalExit || lftp.exitCode() != 0) {
        std::fprintf(stderr, "lftp: %s\n", lftp.readAll().constData());
        return false;
    }
    return true;
}

double secondsOf(const std::function<bool()>& body, bool& ok) {
    const auto start = std::chrono::steady_clock::now();
    ok = body();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void publish(benchmark::State& state) {
    const int pages = static_cast<int>(state.range(0));
    const std::unique_ptr<Site> site = makeSite(pages);
    const double firstListing = listFirst(*site);
    double program = 0;
    double yardstick = 0;
    listingSeconds = 0;
    pagesReadAgain = 0;
    int round = 0;
    for (auto _ : state) {
        ++round;
        const QString name = QStringLiteral("run%1-%2").arg(pages).arg(round);
        const QString programFolder = name + QStringLiteral("-program");
        const QString lftpFolder = name + QStringLiteral("-lftp");
        bool programOk = false;
        bool lftpOk = false;
        double programSeconds = 0;
        double lftpSeconds = 0;
        const auto runProgram = [&] {
            programSeconds = secondsOf([&] { return throughProgram(*site, programFolder); }, programOk);
        };
        const auto runLftp = [&] {
            lftpSeconds = secondsOf([&] { return throughLftp(*site, lftpFolder); }, lftpOk);
        };
        if (round % 2) {
            runProgram();
            runLftp();
        } else {
            runLftp();
            runProgram();
        }
        state.SetIterationTime(programSeconds);
        const QString programRemote = server->root() + QLatin1Char('/') + programFolder;
        const QString lftpRemote = server->root() + QLatin1Char('/') + lftpFolder;
        const bool programArrived = programOk && arrived(*site, programRemote);
        const bool lftpArrived = lftpOk && arrived(*site, lftpRemote);
        QDir(programRemote).removeRecursively();
        QDir(lftpRemote).removeRecursively();
        if (!programArrived || !lftpArrived) {
            state.SkipWithError(!programArrived ? "the program's upload did not put every file on the server"
                                                : "lftp did not put every file on the server");
            return;
        }
        program += programSeconds;
        yardstick += lftpSeconds;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["files"] = static_cast<double>(site->files);
    state.counters["yardstick_ms"] = yardstick / n * 1000.0;
    state.counters["listing_ms"] = listingSeconds / n * 1000.0;
    state.counters["first_listing_ms"] = firstListing * 1000.0;
    state.counters["pages_read_again"] = static_cast<double>(pagesReadAgain) / n;
    state.counters["ratio"] = yardstick > 0 ? program / yardstick : 0.0;
    state.counters["first_ratio"] =
        yardstick > 0 ? (program - listingSeconds + firstListing * n) / yardstick : 0.0;
}

BENCHMARK(publish)->Arg(50)->Arg(500)->Arg(2000)->ArgName("pages")->Iterations(2)->UseManualTime()->Unit(
    benchmark::kMillisecond);

bool startServer() {
    server = new BenchSupport::FtpBenchServer;
    return server->start(QStringLiteral(TAMSEL_VSFTPD_SERVER_SCRIPT),
                         {QStringLiteral("--password"), Password});
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (QStandardPaths::findExecutable(QStringLiteral("lftp")).isEmpty()) {
        std::fprintf(stderr, "lftp is not installed (scripts/install-deps installs it)\n");
        return 1;
    }
    if (!startServer())
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    server->stop();
    delete server;
    benchmark::Shutdown();
    return 0;
}
