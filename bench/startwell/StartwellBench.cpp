// The quick-start wizard's template list over a sub-category of 40 templates of 5 MB each, beside
// one full load of such a template. Run: build/bench/startwell/StartwellBench (numbers are not
// part of CI).
//
// Listing reads only the head of each template (its name), then loads the first one whole, so
// its cost should stay near one full load however many templates the sub-category holds;
// vs_full_load reports how many full loads it costs (timed in the same run, on the same file).
// Header reads alone are timed too. The 40 templates are hard links to one file written by the
// project writer, so the run needs 5 MB of disk, not 200 MB.
#include "bench/support/LargeProjectFile.h"
#include "bench/support/ProgramBench.h"
#include "core/Settings.h"
#include "cvProj/Project.h"
#include "project/ProgramObjects.h"
#include "project/WorkingFolders.h"
#include "startwell/frmStartwell.h"

#include <QComboBox>
#include <QDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

namespace {

constexpr int kTemplates = 40;
constexpr qint64 kTemplateBytes = 5 * 1024 * 1024;

using Clock = std::chrono::steady_clock;

struct Fixture {
    QString subCategory;
    QString first;
    QString work;
};

Fixture& fixture() {
    static Fixture instance;
    return instance;
}

// One template of 5 MB (a page with an embedded picture), linked 40 times into one sub-category.
void writeTemplates(const QString& root) {
    Fixture& f = fixture();
    const QString sources = root + QStringLiteral("/src");
    f.subCategory = root + QStringLiteral("/templates/projects/Business/Shops/Bakeries");
    f.work = root + QStringLiteral("/work");
    QDir().mkpath(sources);
    QDir().mkpath(f.subCategory);
    QDir().mkpath(f.work);
    cvProj::Project project;
    project.setWorkingFolder(sources);
    project.setName(QStringLiteral("Bakery"));
    project.setDescription(QStringLiteral("A bakery's site."));
    f.first = f.subCategory + QStringLiteral("/template00.ctp");
    BenchSupport::saveWithLargePicture(project, sources, kTemplateBytes, f.first);
    for (int i = 1; i < kTemplates; ++i)
        BenchSupport::hardLink(
            f.first, f.subCategory + QStringLiteral("/template%1.ctp").arg(i, 2, 10, QLatin1Char('0')));
}

double fullLoadSeconds() {
    const auto start = Clock::now();
    cvProj::Project project;
    project.setWorkingFolder(fixture().work);
    benchmark::DoNotOptimize(project.Load(fixture().first));
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// What choosing the sub-category does in step 1: every template's header, then the first whole.
void BM_ListSubCategoryOf40(benchmark::State& state) {
    TamselStartwell::frmStartwell wizard;
    if (wizard.cboProjectTemplates->count() != kTemplates || !wizard.m_bTemplateLoaded)
        state.SkipWithError("the templates were not listed");
    double listing = 0;
    double fullLoads = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        wizard.cboSubCategories_Click();
        listing += std::chrono::duration<double>(Clock::now() - start).count();
        state.PauseTiming();
        fullLoads += fullLoadSeconds();
        state.ResumeTiming();
    }
    state.counters["vs_full_load"] = fullLoads > 0 ? listing / fullLoads : 0;
}

// The header reads of the listing alone.
void BM_HeaderReadsOf40(benchmark::State& state) {
    const QStringList files = QDir(fixture().subCategory).entryList(QDir::Files);
    for (auto _ : state) {
        for (const QString& file : files) {
            cvProj::Project header;
            header.setReadHeader(1);
            benchmark::DoNotOptimize(header.Load(fixture().subCategory + QLatin1Char('/') + file));
        }
    }
}

void BM_OneFullLoad(benchmark::State& state) {
    for (auto _ : state)
        fullLoadSeconds();
    state.SetBytesProcessed(state.iterations() * kTemplateBytes);
}

BENCHMARK(BM_ListSubCategoryOf40)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HeaderReadsOf40)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OneFullLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    const BenchSupport::ProgramBench program(argc, argv);
    writeTemplates(program.path());
    TamselCore::Settings::instance().TemplatesFolder = program.path() + QStringLiteral("/templates");
    TamselProject::ProgramObjects::instance().project = std::make_unique<cvProj::Project>();
    TamselProject::CreateWorkingFolders();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    TamselProject::ProgramObjects::instance().project.reset();
    return 0;
}
