// The form dialog's load on a form of 2,000 controls in the real main window (the FORM found, the
// field list made, the controls filled), beside one read of a property of every control, the
// yardstick for the round trips to the page alone.
#include "Platform/Html/Document.h"
#include "Platform/Html/Element.h"
#include "Platform/Html/ElementCollection.h"
#include "Platform/Html/HtmlEditor.h"
#include "Platform/Ui/Responder.h"
#include "bench/support/ProgramBench.h"
#include "bench/support/ProgramProject.h"
#include "bench/support/ProgramWindow.h"
#include "core/Settings.h"
#include "cvProj/Page.h"
#include "cvWHP/WHP.h"
#include "dialogs/forms/frmElementForm.h"
#include "editor/PageDocuments.h"
#include "editor/SelectedElement.h"
#include "editor/frmDocument.h"
#include "project/ProgramObjects.h"
#include "project/ProjectHost.h"
#include "project/ProjectItems.h"
#include "project/ProjectLifeCycle.h"
#include "project/WorkingFolders.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

namespace {

// Both benchmarks work on the same FORM of one generated page, open in the real main window.
// formDialogLoad makes it the selected element and then constructs the dialog, which loads from
// it; propertyOfEachRead asks the form for its controls and reads their names in one call. The gap
// between the two times is what the dialog adds to the bare reading. main shows the page before
// the run and clears the selected element before the window closes.
const QString kKey = QStringLiteral("W0001P0001");
constexpr int kControls = 2000;
TamselEditor::frmDocument* window = nullptr;

// Searches the page on each call and takes the first FORM, so window must already show the page.
Platform::Html::ElementPtr bigForm() {
    return window->docDHTMLEditor->DOM()->all().tags(QStringLiteral("FORM")).item(0);
}

// One form of 2,000 controls of every kind the field list knows, each named once.
QByteArray page() {
    const char* const kinds[] = {"<input type=text name=t%1 size=20>", "<input type=checkbox name=c%1>",
                                 "<input type=radio name=r%1 value=a>",
                                 "<textarea name=a%1 cols=20 rows=2></textarea>",
                                 "<select name=s%1><option>x</option></select>"};
    QString html = QStringLiteral("<html><body><form name=Big id=big action=\"\" method=post>");
    // The kinds take turns, 400 of each, and i goes into the name: control 7 has 7 % 5 = 2 and
    // becomes the radio button r7. No two radio buttons share a name, so each is a group of its
    // own.
    for (int i = 0; i < kControls; ++i)
        html += QString::fromLatin1(kinds[i % 5]).arg(i);
    html += QStringLiteral("</form></body></html>\r\n");
    return html.toUtf8();
}

void formDialogLoad(benchmark::State& state) {
    TamselEditor::SelectedElement() = bigForm();
    int rows = 0;
    for (auto _ : state) {
        // The dialog lives for one iteration, so the time covers its destruction as well as its
        // loading.
        TamselDialogs::frmElementForm dialog;
        rows = dialog.lvwFields->topLevelItemCount();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["controls"] = kControls;
    state.counters["rows"] = rows;
}
BENCHMARK(formDialogLoad)->Unit(benchmark::kMillisecond);

void propertyOfEachRead(benchmark::State& state) {
    const Platform::Html::ElementPtr form = bigForm();
    for (auto _ : state) {
        // The collection is fetched inside the loop, so the time covers this request as well as
        // the reading of the names.
        const auto controls =
            form->property(QStringLiteral("elements")).value<Platform::Html::ElementCollection>();
        const QVariantList names = controls.propertyOfEach(QStringLiteral("name"));
        benchmark::DoNotOptimize(names);
    }
    state.counters["controls"] = kControls;
}
BENCHMARK(propertyOfEachRead)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    const BenchSupport::ProgramBench program(argc, argv);

    const auto onePage = BenchSupport::useOnePageProject(program.path(), QStringLiteral("Forms"), page());
    TamselProject::ProgramObjects::instance().whp = std::make_unique<cvWHP::WHP>();
    {
        // This name hides the outer program until the block ends. The window is destroyed there,
        // and the pointer kept in window must not be used afterwards.
        BenchSupport::ProgramWindow program;
        window = program.showPage(kKey, *onePage);
        TamselProject::SetCurrentPageKey(kKey);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        // The selection is global and would otherwise keep hold of an element after its page is
        // gone.
        TamselEditor::SelectedElement().reset();
    }
    TamselProject::ClearWorkingFolders(true);
    auto& objects = TamselProject::ProgramObjects::instance();
    objects.releaseDocuments();
    objects.currentPage.reset();
    objects.project.reset();
    objects.whp.reset();
    return 0;
}
