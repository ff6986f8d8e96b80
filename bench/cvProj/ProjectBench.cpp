// Save and load of a project with 500 pages and 50 MB of attachments, and a plain copy of the
// saved file for comparison. Run: build/bin/... cvProjBench (numbers are not part of CI).
#include "cvProj/Attachments.h"
#include "cvProj/Page.h"
#include "cvProj/Pages.h"
#include "cvProj/Project.h"
#include "cvProj/Sections.h"
#include "cvProj/WebSites.h"

#include <QDir>
#include <QFile>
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

void BM_SaveProject(benchmark::State& state) {
    Fixture& f = fixture();
    Project project;
    f.build(project);
    const QString target = f.root.filePath(QStringLiteral("saved.ctp"));
    for (auto _ : state)
        benchmark::DoNotOptimize(project.Save(target));
    state.SetBytesProcessed(state.iterations() * f.fileSize);
}

void BM_LoadProject(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        Project project;
        project.setWorkingFolder(f.work);
        if (project.Load(f.projectFile) != 0)
            state.SkipWithError("load failed");
    }
    state.SetBytesProcessed(state.iterations() * f.fileSize);
}

void BM_PlainCopy(benchmark::State& state) {
    Fixture& f = fixture();
    const QString target = f.root.filePath(QStringLiteral("copy.ctp"));
    for (auto _ : state) {
        QFile::remove(target);
        benchmark::DoNotOptimize(QFile::copy(f.projectFile, target));
    }
    state.SetBytesProcessed(state.iterations() * f.fileSize);
}

BENCHMARK(BM_SaveProject)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadProject)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond);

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
