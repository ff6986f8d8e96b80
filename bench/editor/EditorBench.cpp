// A page file of 5 MB in the page editor window, each step on its own: shown in a new window (the
// file loaded into the editor), switched to the HTML view (the source prepared and coloured), to
// the Preview (the page shown by the browser) and closed (the page written back to its file);
// beside them a bare web view loading the same file, the yardstick for the engine's own share.
#include "Platform/Html/Browser.h"
#include "Platform/Html/HtmlEditor.h"
#include "bench/support/OffscreenBrowser.h"
#include "bench/support/ProgramProject.h"
#include "core/Settings.h"
#include "cvProj/Page.h"
#include "cvProj/Pages.h"
#include "cvProj/Project.h"
#include "cvProj/WebSite.h"
#include "cvProj/WebSites.h"
#include "editor/PageDocuments.h"
#include "editor/frmDocument.h"
#include "project/ProgramObjects.h"
#include "project/WorkingFolders.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <QWebEngineView>
#include <benchmark/benchmark.h>

using TamselEditor::frmDocument;

namespace {

const QString kKey = QStringLiteral("W0001P0001");
std::shared_ptr<cvProj::Page> page;

// A page of about 5 MB: a table of rows with text, a link and a picture reference each.
QByteArray largePage() {
    QByteArray html = "<html><head><title>Large</title></head>\r\n<body>\r\n<table border=\"1\">\r\n";
    for (int row = 0; html.size() < 5 * 1024 * 1024; ++row)
        html += "<tr><td>" + QByteArray::number(row) +
                "</td><td class=\"text\">Fresh bread and cakes every morning, row " +
                QByteArray::number(row) + "</td><td><a href=\"page_2.htm#r" + QByteArray::number(row) +
                "\">more</a></td><td><img src=\"media/dot.gif\" width=\"4\" height=\"4\"></td></tr>\r\n";
    return html + "</table>\r\n</body>\r\n</html>\r\n";
}

void writePage() {
    QFile file(page->Filename());
    if (file.open(QIODevice::WriteOnly))
        file.write(largePage());
}

frmDocument* show() {
    TamselEditor::ShowPage(kKey, page->Name(), page->Filename(), page->Style());
    return TamselEditor::FindDocument(kKey);
}

void close(frmDocument* window) {
    window->Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Switches the window's view by a click at X (twips) on its tab strip and waits for the view.
void switchTo(frmDocument& window, float X) {
    window.picViewTab_MouseUp(1, 0, X, 0);
    window.docBrowser->waitWhileBusy();
}

void showPage(benchmark::State& state) {
    for (auto _ : state) {
        frmDocument* window = show();
        state.PauseTiming();
        close(window);
        writePage();
        state.ResumeTiming();
    }
}
BENCHMARK(showPage)->Unit(benchmark::kMillisecond)->Iterations(3);

void switchToHtml(benchmark::State& state) {
    frmDocument* window = show();
    for (auto _ : state) {
        switchTo(*window, 1200);
        state.PauseTiming();
        switchTo(*window, 0);
        state.ResumeTiming();
    }
    close(window);
    writePage();
}
BENCHMARK(switchToHtml)->Unit(benchmark::kMillisecond)->Iterations(3);

void switchToPreview(benchmark::State& state) {
    frmDocument* window = show();
    for (auto _ : state) {
        switchTo(*window, 2000);
        state.PauseTiming();
        switchTo(*window, 0);
        state.ResumeTiming();
    }
    close(window);
    writePage();
}
BENCHMARK(switchToPreview)->Unit(benchmark::kMillisecond)->Iterations(3);

void closeWindow(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        frmDocument* window = show();
        state.ResumeTiming();
        close(window);
    }
}
BENCHMARK(closeWindow)->Unit(benchmark::kMillisecond)->Iterations(3);

// The yardstick: a web view of its own loading the same file.
void bareWebView(benchmark::State& state) {
    for (auto _ : state) {
        QWebEngineView view;
        view.resize(800, 600);
        view.show();
        QEventLoop loop;
        QObject::connect(&view, &QWebEngineView::loadFinished, &loop, &QEventLoop::quit);
        view.load(QUrl::fromLocalFile(page->Filename()));
        loop.exec();
    }
}
BENCHMARK(bareWebView)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    BenchSupport::useOffscreenBrowser();
    QTemporaryDir temporary;
    qputenv("TMPDIR", temporary.path().toLocal8Bit());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    page = BenchSupport::useOnePageProject(temporary.path(), QStringLiteral("Large"));
    TamselCore::Settings::instance().SkillLevel = 2;
    writePage();

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    page.reset();
    TamselProject::ClearWorkingFolders(true);
    auto& objects = TamselProject::ProgramObjects::instance();
    objects.releaseDocuments();
    objects.currentPage.reset();
    objects.project.reset();
    return 0;
}
