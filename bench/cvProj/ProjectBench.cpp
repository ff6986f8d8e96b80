// Save and load of a project with 500 pages and 50 MB of attachments, and a plain copy of the
// saved file for comparison. Run: build/bench/cvProj/cvProjBench (numbers are not part of CI).
//
// The save and load benchmarks also time a plain copy of the project file in every iteration,
// outside their own timing, and report vs_copy: their throughput divided by the copy's, both
// measured in the same run and on the same bytes (1.0 means as fast as copying the file).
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
#include <chrono>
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

using Clock = std::chrono::steady_clock;

// One plain copy of the project file, replacing the previous copy.
void plainCopy(const Fixture& f) {
    const QString target = f.root.filePath(QStringLiteral("copy.ctp"));
    QFile::remove(target);
    benchmark::DoNotOptimize(QFile::copy(f.projectFile, target));
}

// Adds up the wall time of the measured operation and of a plain copy made beside it in every
// iteration (outside the benchmark's timing), and reports their ratio.
class VersusCopy {
public:
    explicit VersusCopy(const Fixture& f) : m_fixture(f) {}

    void copyBeside(benchmark::State& state) {
        state.PauseTiming();
        const auto start = Clock::now();
        plainCopy(m_fixture);
        m_copy += Clock::now() - start;
        state.ResumeTiming();
    }

    template <typename Operation> void measure(Operation&& operation) {
        const auto start = Clock::now();
        operation();
        m_operation += Clock::now() - start;
    }

    void report(benchmark::State& state) const {
        state.SetBytesProcessed(state.iterations() * m_fixture.fileSize);
        if (m_operation.count() > 0)
            state.counters["vs_copy"] = std::chrono::duration<double>(m_copy).count() /
                                        std::chrono::duration<double>(m_operation).count();
    }

private:
    const Fixture& m_fixture;
    Clock::duration m_copy{};
    Clock::duration m_operation{};
};

void BM_SaveProject(benchmark::State& state) {
    Fixture& f = fixture();
    Project project;
    f.build(project);
    const QString target = f.root.filePath(QStringLiteral("saved.ctp"));
    VersusCopy versus(f);
    for (auto _ : state) {
        versus.copyBeside(state);
        versus.measure([&] { benchmark::DoNotOptimize(project.Save(target)); });
    }
    versus.report(state);
}

void BM_LoadProject(benchmark::State& state) {
    Fixture& f = fixture();
    VersusCopy versus(f);
    for (auto _ : state) {
        versus.copyBeside(state);
        versus.measure([&] {
            Project project;
            project.setWorkingFolder(f.work);
            if (project.Load(f.projectFile) != 0)
                state.SkipWithError("load failed");
        });
    }
    versus.report(state);
}

void BM_PlainCopy(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state)
        plainCopy(f);
    state.SetBytesProcessed(state.iterations() * f.fileSize);
}

// Wall-clock time: these are file system operations, much of whose cost is not this process's
// processor time.
BENCHMARK(BM_SaveProject)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadProject)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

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
