// A refresh of the merge elements in a project of 300 closed pages, 30 of them with merge
// elements: the 270 without are only read, the 30 are loaded, decided and edited in their text.
// Each round alternates the company name, so every round rewrites the 30 pages. Beside it the page
// loader reading the same 30 pages, the yardstick for the engine's own share.
#include "Platform/Html/Document.h"
#include "Platform/Html/ElementCollection.h"
#include "Platform/Html/PageLoader.h"
#include "bench/support/OffscreenBrowser.h"
#include "bench/support/ProgramProject.h"
#include "core/Settings.h"
#include "cvProj/Page.h"
#include "cvProj/Pages.h"
#include "cvProj/Project.h"
#include "cvProj/WebSite.h"
#include "cvProj/WebSites.h"
#include "project/MergeVariables.h"
#include "project/ProgramObjects.h"
#include "project/WorkingFolders.h"

#include <QApplication>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <benchmark/benchmark.h>

namespace {

constexpr int kPages = 300;
constexpr int kEveryMerged = 10;
QStringList mergedFiles;

QByteArray pageText(int number, bool merged) {
    QByteArray html =
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\r\n<html><head><title>Page " +
        QByteArray::number(number) + "</title></head>\r\n<body>\r\n";
    for (int i = 0; i < 40; ++i)
        html += "<p>Paragraph " + QByteArray::number(i) + " of an ordinary page with some text.</p>\r\n";
    if (merged)
        html += "<p>&copy; <a type=cvMerge name=\"Company Name\">Old</a>, "
                "<A type=cvMerge name=\"Company Phone\">555</A></p>\r\n";
    return html + "</body></html>\r\n";
}

void writePages(cvProj::Project& project) {
    const auto site = project.WebSites()->Add();
    const QString folder = TamselCore::Settings::instance().PreviewFolder;
    for (int i = 0; i < kPages; ++i) {
        const auto page = site->Pages()->Add();
        page->setID(site->ID() + page->ID());
        page->setName(QStringLiteral("Page %1").arg(i));
        page->setFilename(folder + QStringLiteral("/page_%1.htm").arg(i));
        const bool merged = i % kEveryMerged == 0;
        QFile file(page->Filename());
        if (file.open(QIODevice::WriteOnly))
            file.write(pageText(i, merged));
        if (merged)
            mergedFiles << page->Filename();
    }
}

void refreshClosedPages(benchmark::State& state) {
    cvProj::Project& project = TamselProject::TheProject();
    int round = 0;
    for (auto _ : state) {
        project.setCompanyName(QStringLiteral("Company %1").arg(++round % 2));
        TamselProject::UpdateProjectMergeVariables(project);
        TamselProject::UpdateMergeVariablesInClosedPages(project, true);
    }
}
BENCHMARK(refreshClosedPages)->Unit(benchmark::kMillisecond)->Iterations(5);

// The yardstick: the page loader reading the 30 pages with merge elements.
void loadMergedPages(benchmark::State& state) {
    for (auto _ : state)
        for (const QString& path : mergedFiles) {
            const Platform::Html::DocumentPtr document =
                Platform::Html::PageLoader::load(QUrl::fromLocalFile(path));
            benchmark::DoNotOptimize(document->all().tags(QStringLiteral("A")).length());
        }
}
BENCHMARK(loadMergedPages)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    BenchSupport::useOffscreenBrowser();
    QTemporaryDir temporary;
    qputenv("TMPDIR", temporary.path().toLocal8Bit());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    cvProj::Project& project = BenchSupport::useFreshProgramProject(temporary.path());
    project.setWorkingFolder(TamselCore::Settings::instance().PreviewFolder);
    writePages(project);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    TamselProject::ClearWorkingFolders(true);
    auto& objects = TamselProject::ProgramObjects::instance();
    objects.releaseDocuments();
    objects.project.reset();
    return 0;
}
