// The badge of a trial run over 300 closed pages: put into every page file and taken out again,
// as a trial publication does around its upload; beside it reading and writing the same files
// twice (the same file traffic without the badge's work), the yardstick for the badge's own share.
// Run: build/bench/publishing/TrialBadgeBench (numbers are not part of CI).
#include "Platform/SaveFile.h"
#include "bench/support/ProgramProject.h"
#include "core/Settings.h"
#include "cvProj/Page.h"
#include "cvProj/Pages.h"
#include "cvProj/Project.h"
#include "cvProj/WebSite.h"
#include "cvProj/WebSites.h"
#include "project/ProgramObjects.h"
#include "project/WorkingFolders.h"
#include "publishing/transfer/CreatedWithBadge.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kPages = 300;
QStringList files;

void writePages(cvProj::Project& project, const QString& folder) {
    const auto site = project.WebSites()->Add();
    QByteArray html = "<HTML><HEAD><TITLE>Page</TITLE></HEAD>\r\n<BODY>\r\n";
    for (int i = 0; i < 120; ++i)
        html +=
            "<P>Rye, spelt &amp; wheat: paragraph " + QByteArray::number(i) + " of the day's bread.</P>\r\n";
    html += "</BODY></HTML>\r\n";
    for (int i = 0; i < kPages; ++i) {
        const auto page = site->Pages()->Add();
        page->setID(QStringLiteral("W0001") + page->ID());
        page->setFilename(folder + QStringLiteral("/page%1.htm").arg(i));
        QFile out(page->Filename());
        if (out.open(QIODevice::WriteOnly))
            out.write(html);
        files << page->Filename();
    }
}

void badgeInAndOut(benchmark::State& state) {
    for (auto _ : state) {
        TamselPublishing::Transfer::ManageCreatedWithHTMLOnAllPages(0);
        TamselPublishing::Transfer::ManageCreatedWithHTMLOnAllPages(1);
    }
}
BENCHMARK(badgeInAndOut)->Unit(benchmark::kMillisecond)->Iterations(10);

// The yardstick: each file read and written back whole, twice.
void readAndWrite(benchmark::State& state) {
    for (auto _ : state) {
        for (int round = 0; round < 2; ++round) {
            for (const QString& path : files) {
                QFile in(path);
                if (!in.open(QIODevice::ReadOnly))
                    state.SkipWithError("a page cannot be read");
                const QByteArray bytes = in.readAll();
                in.close();
                Platform::SaveFile out(path);
                if (!out.open(QIODevice::WriteOnly) || out.write(bytes) < 0 || !out.commit())
                    state.SkipWithError("a page cannot be written");
            }
        }
    }
}
BENCHMARK(readAndWrite)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir temporary;
    qputenv("TMPDIR", temporary.path().toLocal8Bit());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    cvProj::Project& project = BenchSupport::useFreshProgramProject(temporary.path());
    TamselCore::Settings& settings = TamselCore::Settings::instance();
    project.setWorkingFolder(settings.PreviewFolder);
    writePages(project, settings.PreviewFolder);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    TamselProject::ClearWorkingFolders(true);
    auto& objects = TamselProject::ProgramObjects::instance();
    objects.releaseDocuments();
    objects.project.reset();
    return 0;
}
