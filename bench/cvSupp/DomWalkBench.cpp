// Walking the all collection of a 5,000-element page in the editor: the collection itself (one
// round trip), reading one property of every element (one round trip each), and the same
// property of every element in one call.
#include "Platform/Html/Document.h"
#include "Platform/Html/Element.h"
#include "Platform/Html/ElementCollection.h"
#include "Platform/Html/HtmlEditor.h"
#include "bench/support/OffscreenBrowser.h"

#include <QApplication>
#include <benchmark/benchmark.h>

using namespace Platform::Html;

namespace {

// Three benchmarks share one editor, which main fills with a single page before any of them runs
// and deletes while the application object still exists. Each fetches the all collection anew in
// every iteration, so no collection carries over from the last one. They differ in what they then
// read from the elements and in how many calls that takes.
HtmlEditor* editor = nullptr;

void loadPage() {
    QString rows;
    // arg replaces both %1 marks, so row 7 gets the id c7 and the text 7. Each row is four
    // elements (tr, two td, b): 1,249 rows make 4,996, and html, head, title, body, table and the
    // tbody added by the parser bring the page to 5,002.
    for (int i = 0; i < 1249; ++i)
        rows += QStringLiteral("<tr><td id=\"c%1\">cell <b>%1</b></td><td>x</td></tr>").arg(i);
    editor = new HtmlEditor;
    editor->resize(800, 600);
    editor->show();
    editor->setDocumentHTML(QStringLiteral("<html><head><title>Walk</title></head><body><table>") + rows +
                            QStringLiteral("</table></body></html>"));
    editor->waitWhileBusy();
}

void allCollection(benchmark::State& state) {
    const DocumentPtr document = editor->DOM();
    int tables = 0;
    for (auto _ : state) {
        const ElementCollection all = document->all();
        tables = 0;
        for (int i = 0; i < all.length(); ++i)
            tables += all.item(i)->tagName() == QLatin1String("TD");
        benchmark::DoNotOptimize(tables);
    }
    state.counters["elements"] = document->all().length();
}
BENCHMARK(allCollection)->Unit(benchmark::kMillisecond);

void allWithOneProperty(benchmark::State& state) {
    const DocumentPtr document = editor->DOM();
    for (auto _ : state) {
        const ElementCollection all = document->all();
        int named = 0;
        for (int i = 0; i < all.length(); ++i)
            named += all.item(i)->id().isEmpty() ? 0 : 1;
        benchmark::DoNotOptimize(named);
    }
}
// One iteration makes about 5,000 round trips, so the count is fixed at three instead of being
// left to the library to choose.
BENCHMARK(allWithOneProperty)->Unit(benchmark::kMillisecond)->Iterations(3);

void allWithOnePropertyInOneCall(benchmark::State& state) {
    const DocumentPtr document = editor->DOM();
    for (auto _ : state) {
        const QVariantList ids = document->all().propertyOfEach(QStringLiteral("id"));
        int named = 0;
        for (const QVariant& id : ids)
            named += id.toString().isEmpty() ? 0 : 1;
        benchmark::DoNotOptimize(named);
    }
}
BENCHMARK(allWithOnePropertyInOneCall)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    BenchSupport::useOffscreenBrowser();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    loadPage();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete editor;
    return 0;
}
