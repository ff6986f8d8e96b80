// Save and load of a project with 500 pages and 50 MB of attachments, each beside "cp -r" of the
// same 550 files, the two timed in turn in every iteration; each reports the program's time, the
// copy's (yardstick_ms) and the ratio (1.0: as fast as the copy).
#include "cvProj/Attachments.h"
#include "cvProj/Page.h"
#include "cvProj/Pages.h"
#include "cvProj/Project.h"
#include "cvProj/Sections.h"
#include "cvProj/WebSites.h"

#include "bench/support/Yardstick.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

using namespace cvProj;

namespace {

constexpr int kPages = 500;
constexpr int kAttachments = 50;
constexpr qint64 kAttachmentBytes = 1024 * 1024;

// The files of the benchmark project and the project file saved from it, made once.
struct Fixture {
    QTemporaryDir root;
    QString sources;
    QString projectFile;
    QString work;
    qint64 fileSize = 0;

    Fixture() {
        sources = root.filePath(QStringLiteral("src"));
        work = root.filePath(QStringLiteral("work"));
        projectFile = root.filePath(QStringLiteral("bench.ctp"));
        QDir().mkpath(sources);
        QDir().mkpath(work);
    }

    QString makeFile(const QString& name, const QByteArray& bytes) const {
        const QString path = sources + QLatin1Char('/') + name;
        QFile out(path);
        if (out.open(QIODevice::WriteOnly))
            out.write(bytes);
        return path;
    }

    void build(Project& project) const {
        project.setName(QStringLiteral("Benchmark"));
        const auto site = project.WebSites()->Add();
        site->setName(QStringLiteral("Site"));
        std::shared_ptr<Section> folder;
        for (int i = 0; i < kPages; ++i) {
            if (i % 100 == 0) {
                folder = site->Sections()->Add();
                folder->setID(site->ID() + folder->ID());
                folder->setName(QStringLiteral("Folder %1").arg(i / 100));
                folder->setWorkingFolder(QStringLiteral("\\folder%1").arg(i / 100));
            }
            const auto page = folder->Pages()->Add();
            page->setID(folder->ID() + page->ID());
            page->setName(QStringLiteral("Page %1").arg(i));
            const QByteArray html = "<html><body>" + QByteArray(2000, 'a' + char(i % 26)) + "</body></html>";
            page->setFilename(makeFile(QStringLiteral("page%1.htm").arg(i), html));
            if (i % (kPages / kAttachments) == 0) {
                const auto attachment = page->Attachments()->Add();
                attachment->setFilename(
                    makeFile(QStringLiteral("picture%1.jpg").arg(i), QByteArray(kAttachmentBytes, char(i))));
                attachment->setSave(AttachmentSaveConstants::cvSave);
            }
        }
    }
};

Fixture& fixture() {
    static Fixture instance;
    static const bool saved = [] {
        Project project;
        instance.build(project);
        project.Save(instance.projectFile);
        instance.fileSize = QFile(instance.projectFile).size();
        return true;
    }();
    Q_UNUSED(saved);
    return instance;
}

// Copies the tree with "cp -r" into a folder that does not exist yet, as a user or a script would
// copy the project's files; false when the copy failed.
bool copyTree(const QString& from, const QString& to) {
    QProcess cp;
    cp.start(QStringLiteral("cp"), {QStringLiteral("-r"), from, to});
    return cp.waitForFinished(-1) && cp.exitStatus() == QProcess::NormalExit && cp.exitCode() == 0;
}

// The number of files in the folder and below.
int filesBelow(const QString& folder) {
    int count = 0;
    for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext(); it.next())
        ++count;
    return count;
}

// Saving the project (its 500 page files and 50 attachments read into one project file), beside
// "cp -r" of the same files, the two in turn.
void BM_SaveProject(benchmark::State& state) {
    Fixture& f = fixture();
    Project project;
    f.build(project);
    const QString target = f.root.filePath(QStringLiteral("saved.ctp"));
    const QString copy = f.root.filePath(QStringLiteral("copied"));
    BenchSupport::Yardstick yardstick(state);
    for (auto _ : state) {
        // Both write into a place that is free: the earlier copy and the earlier save go first,
        // untimed.
        QDir(copy).removeRecursively();
        QFile::remove(target);
        yardstick.yardstick([&] {
            if (!copyTree(f.sources, copy))
                state.SkipWithError("cp -r failed");
        });
        yardstick.program([&] {
            if (project.Save(target) != 0)
                state.SkipWithError("the project was not saved");
        });
        if (QFileInfo(target).size() < kAttachments * kAttachmentBytes)
            state.SkipWithError("the project file does not hold the attachments");
    }
    state.SetBytesProcessed(state.iterations() * f.fileSize);
}

// Loading it (the page files and attachments written into the working folder), beside "cp -r"
// of the same files, the two in turn.
void BM_LoadProject(benchmark::State& state) {
    Fixture& f = fixture();
    const QString copy = f.root.filePath(QStringLiteral("copied"));
    BenchSupport::Yardstick yardstick(state);
    for (auto _ : state) {
        // Both write into an empty place: the earlier copy and the earlier load's files go first,
        // untimed.
        QDir(copy).removeRecursively();
        QDir(f.work).removeRecursively();
        QDir().mkpath(f.work);
        yardstick.yardstick([&] {
            if (!copyTree(f.sources, copy))
                state.SkipWithError("cp -r failed");
        });
        yardstick.program([&] {
            Project project;
            project.setWorkingFolder(f.work);
            if (project.Load(f.projectFile) != 0)
                state.SkipWithError("the project was not loaded");
        });
        if (filesBelow(f.work) != kPages + kAttachments)
            state.SkipWithError("the files did not arrive in the working folder");
    }
    state.SetBytesProcessed(state.iterations() * f.fileSize);
}

// Wall-clock time: these are file system operations, much of whose cost is not this process's
// processor time.
BENCHMARK(BM_SaveProject)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(BM_LoadProject)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

} // namespace

int main(int argc, char** argv) {
    // Keep the configuration and temporary files of the run private.
    QTemporaryDir home;
    qputenv("TAMSEL_CONFIG_DIR", home.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("TMPDIR", home.path().toLocal8Bit());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
