// A page with 300 pictures, each its own file beside it, added to a project: the pictures copied
// into the media folder, their references rewritten and the page written; beside it the page
// loader reading the same page, the yardstick for the engine's own share.
#include "Platform/Html/Document.h"
#include "Platform/Html/ElementCollection.h"
#include "Platform/Html/PageLoader.h"
#include "bench/support/OffscreenBrowser.h"
#include "bench/support/ProgramProject.h"
#include "core/Settings.h"
#include "cvProj/Pages.h"
#include "cvProj/Project.h"
#include "cvProj/WebSite.h"
#include "cvProj/WebSites.h"
#include "project/PageInsertion.h"
#include "project/ProgramObjects.h"
#include "project/WorkingFolders.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <benchmark/benchmark.h>

namespace {

// main writes a source page with its pictures into a folder of its own and keeps the page's path
// in a shared variable, which both benchmarks read. One benchmark inserts that page into the
// program's project again and again, emptying the media folder between rounds; the other only
// loads it. The source has to be written before the benchmarks run, and it stays unchanged
// throughout.
constexpr int kPictures = 300;
QString source;

void writeSource(const QString& folder) {
    QByteArray html = "<html><head><title>Gallery</title></head>\r\n<body>\r\n";
    for (int i = 0; i < kPictures; ++i) {
        const QByteArray name = "picture " + QByteArray::number(i) + ".gif";
        QFile picture(folder + QLatin1Char('/') + QString::fromLatin1(name));
        // The number at the end keeps the contents distinct where the letter repeats: pictures 0
        // and 26 are both filled with 'a', but end in "0" and "26".
        if (picture.open(QIODevice::WriteOnly))
            picture.write("GIF89a" + QByteArray(2000, char('a' + i % 26)) + QByteArray::number(i));
        html += "<p>Picture " + QByteArray::number(i) + "<img src=\"" + name + "\"></p>\r\n";
    }
    html += "</body>\r\n</html>\r\n";
    source = folder + QStringLiteral("/gallery.htm");
    QFile file(source);
    if (file.open(QIODevice::WriteOnly))
        file.write(html);
}

void insertPage(benchmark::State& state) {
    const QString media = TamselCore::Settings::instance().PreviewFolder + QStringLiteral("/media");
    for (auto _ : state) {
        TamselProject::PageParent parent;
        QString copyName;
        QString title;
        if (TamselProject::InsertPage(source, false, false, parent, copyName, title) != 0)
            state.SkipWithError("the page was not added");
        // Emptying the folder is not timed. It lets each round start without the pictures copied
        // before; removeRecursively deletes the folder itself too, hence the mkpath. The project
        // is not reset.
        state.PauseTiming();
        QDir(media).removeRecursively();
        QDir().mkpath(media);
        state.ResumeTiming();
    }
}
// The fixed count means exactly five insertions, however fast they are, so the project grows by
// the same amount in each run.
BENCHMARK(insertPage)->Unit(benchmark::kMillisecond)->Iterations(5);

// The yardstick: the page loader reading the page and its pictures' addresses.
void loadPage(benchmark::State& state) {
    for (auto _ : state) {
        const Platform::Html::DocumentPtr document =
            Platform::Html::PageLoader::load(QUrl::fromLocalFile(source));
        benchmark::DoNotOptimize(document->images().propertyOfEach(QStringLiteral("src")));
    }
}
BENCHMARK(loadPage)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    BenchSupport::useOffscreenBrowser();
    // Declared before the application, so it is destroyed after it, and the folder with all its
    // files goes last. TMPDIR points there before Qt starts, so temporary files land in it as
    // well.
    QTemporaryDir temporary;
    qputenv("TMPDIR", temporary.path().toLocal8Bit());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    cvProj::Project& project = BenchSupport::useFreshProgramProject(temporary.path());
    TamselCore::Settings& settings = TamselCore::Settings::instance();
    project.setWorkingFolder(settings.PreviewFolder);
    project.WebSites()->Add();
    // Kept apart from the media folder, which is deleted after each round while the sources are
    // needed again.
    const QString sources = temporary.path() + QStringLiteral("/sources");
    QDir().mkpath(sources);
    writeSource(sources);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    TamselProject::ClearWorkingFolders(true);
    auto& objects = TamselProject::ProgramObjects::instance();
    objects.releaseDocuments();
    objects.project.reset();
    return 0;
}
