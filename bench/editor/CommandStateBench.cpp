// The refreshes that follow every key press and click in the editor, on a page of 5,000 elements
// in the real main window: the command-state refresh (per keystroke; it should stay well under a
// frame, 16 ms) and the page explorer's rebuild, beside the browser layer's own walk of the same
// page's all collection, the yardstick for one round trip over the whole document.
#include "Platform/Html/Document.h"
#include "Platform/Html/Element.h"
#include "Platform/Html/ElementCollection.h"
#include "Platform/Html/HtmlEditor.h"
#include "Platform/Html/TextRange.h"
#include "bench/support/ProgramBench.h"
#include "bench/support/ProgramProject.h"
#include "bench/support/ProgramWindow.h"
#include "core/Settings.h"
#include "cvProj/Page.h"
#include "cvProj/Pages.h"
#include "cvProj/Project.h"
#include "cvProj/WebSite.h"
#include "cvProj/WebSites.h"
#include "cvWHP/WHP.h"
#include "editor/CommandState.h"
#include "editor/EditorHost.h"
#include "editor/PageDocuments.h"
#include "editor/PageExplorer.h"
#include "editor/frmDocument.h"
#include "mainwindow/frmMDIMain.h"
#include "project/ProgramObjects.h"
#include "project/ProjectHost.h"
#include "project/ProjectLifeCycle.h"
#include "project/WorkingFolders.h"
#include "startup/AppEditorHost.h"
#include "startup/AppServices.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

namespace {

const QString kKey = QStringLiteral("W0001P0001");
TamselEditor::frmDocument* window = nullptr;
TamselMainWindow::frmMDIMain* mainWindow = nullptr;

// 1,249 rows of two cells, one with bold text: with the page's own elements 5,002 in all.
QByteArray page5000() {
    QByteArray rows;
    for (int i = 0; i < 1249; ++i)
        rows += "<tr><td id=\"c" + QByteArray::number(i) + "\">cell <b>" + QByteArray::number(i) +
                "</b></td><td>x</td></tr>\r\n";
    return "<html><head><title>Walk</title></head><body><table>\r\n" + rows + "</table></body></html>\r\n";
}

// Selects the first match of the text in the page; collapsed to a caret behind it when asked.
void selectText(const QString& text, bool caret) {
    const auto range = window->docDHTMLEditor->DOM()->body()->createTextRange();
    range->findText(text);
    if (caret)
        range->collapse(false);
    range->select();
}

// The refresh after a key press: a caret in a cell of the large table.
void updateDocumentUI(benchmark::State& state) {
    selectText(QStringLiteral("cell"), true);
    for (auto _ : state)
        TamselEditor::UpdateDocumentUI(kKey);
}
BENCHMARK(updateDocumentUI)->Unit(benchmark::kMillisecond);

// The refresh with text selected in a cell: the table commands look at every cell the selection
// may touch.
void updateDocumentUIOnASelection(benchmark::State& state) {
    selectText(QStringLiteral("cell"), false);
    for (auto _ : state)
        TamselEditor::UpdateDocumentUI(kKey);
}
BENCHMARK(updateDocumentUIOnASelection)->Unit(benchmark::kMillisecond);

void updatePageExplorer(benchmark::State& state) {
    for (auto _ : state)
        TamselEditor::UpdatePageExplorer(kKey);
    int nodes = 0;
    for (QTreeWidgetItem* table = mainWindow->PageExplorerTree()->topLevelItem(0); table; table = nullptr)
        nodes = 1 + table->childCount() + (table->childCount() ? table->child(0)->childCount() : 0);
    state.counters["nodes"] = nodes;
}
BENCHMARK(updatePageExplorer)->Unit(benchmark::kMillisecond);

void layerAllWalk(benchmark::State& state) {
    const Platform::Html::DocumentPtr document = window->docDHTMLEditor->DOM();
    for (auto _ : state) {
        const Platform::Html::ElementCollection all = document->all();
        int rows = 0;
        for (int i = 0; i < all.length(); ++i)
            rows += all.tagNameAt(i) == QLatin1String("TR");
        benchmark::DoNotOptimize(rows);
    }
    state.counters["elements"] = document->all().length();
}
BENCHMARK(layerAllWalk)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    const BenchSupport::ProgramBench program(argc, argv);

    const auto page = BenchSupport::useOnePageProject(program.path(), QStringLiteral("Walk"), page5000());
    TamselCore::Settings::instance().SkillLevel = 2;
    TamselProject::ProgramObjects::instance().whp = std::make_unique<cvWHP::WHP>();

    {
        BenchSupport::ProgramWindow program;
        mainWindow = program.main.get();
        window = program.showPage(kKey, *page);

        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    TamselProject::ClearWorkingFolders(true);
    auto& objects = TamselProject::ProgramObjects::instance();
    objects.releaseDocuments();
    objects.currentPage.reset();
    objects.project.reset();
    objects.whp.reset();
    return 0;
}
