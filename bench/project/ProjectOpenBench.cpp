// The Details view of the Open Project dialog over 200 project files of 20 MB each, and one
// full load of such a file for comparison. Run: build/bench/project/ProjectOpenBench (numbers
// are not part of CI).
//
// Details reads only the information block at the head of each file, so its cost should stay
// far below one full load however large the files are; vs_full_load reports how many full loads
// the whole Details view costs (the full loads are timed in the same run, on the same file).
// The 200 files are hard links to one file, so the run needs 20 MB of disk, not 4 GB.
#include "bench/support/LargeProjectFile.h"
#include "core/Settings.h"
#include "cvProj/Project.h"
#include "project/frmProjectOpen.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QToolButton>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

constexpr int kProjects = 200;
constexpr qint64 kProjectBytes = 20 * 1024 * 1024;

struct Fixture {
    QTemporaryDir root;
    QString projects = root.filePath(QStringLiteral("projects"));
    QString work = root.filePath(QStringLiteral("work"));
    QString first;

    Fixture() {
        QDir().mkpath(projects);
        QDir().mkpath(work);
        cvProj::Project project;
        project.setName(QStringLiteral("Large"));
        project.setAuthorName(QStringLiteral("Bench"));
        first = projects + QStringLiteral("/project000.ctp");
        BenchSupport::saveWithLargePicture(project, root.filePath(QStringLiteral("src")), kProjectBytes,
                                           first);
        for (int i = 1; i < kProjects; ++i)
            BenchSupport::hardLink(
                first, projects + QStringLiteral("/project%1.ctp").arg(i, 3, 10, QLatin1Char('0')));
    }
};

Fixture& fixture() {
    static Fixture instance;
    return instance;
}

using Clock = std::chrono::steady_clock;

double fullLoadSeconds(const Fixture& f) {
    const auto start = Clock::now();
    cvProj::Project project;
    project.setWorkingFolder(f.work);
    benchmark::DoNotOptimize(project.Load(f.first));
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_DetailsOver200Projects(benchmark::State& state) {
    Fixture& f = fixture();
    TamselCore::Settings::instance().ProjectsFolder = f.projects;
    TamselProject::frmProjectOpen dialog;
    dialog.PopulateItems(6);
    if (dialog.ItemCount() != kProjects)
        state.SkipWithError("the projects were not listed");
    double details = 0;
    double fullLoads = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        dialog.optView_Click(2);
        details += std::chrono::duration<double>(Clock::now() - start).count();
        state.PauseTiming();
        dialog.optView_Click(0);
        fullLoads += fullLoadSeconds(f);
        state.ResumeTiming();
    }
    if (dialog.ItemColumn(0, 4).isEmpty())
        state.SkipWithError("Details were not filled");
    state.counters["vs_full_load"] = fullLoads > 0 ? details / fullLoads : 0;
}

void BM_OneFullLoad(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state)
        fullLoadSeconds(f);
    state.SetBytesProcessed(state.iterations() * kProjectBytes);
}

BENCHMARK(BM_DetailsOver200Projects)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OneFullLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    qputenv("TAMSEL_CONFIG_DIR", home.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("TMPDIR", home.path().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
