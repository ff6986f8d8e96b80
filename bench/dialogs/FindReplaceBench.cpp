// Replace All on a 1 MB page with 2,000 matches, in the real main window: in the Normal view (a
// text range of the editing control, one search and one replacement per match) and in the HTML
// view (the source box, one edit for the whole run), beside QString::replace on the same source
// text, the yardstick for the text work alone.
#include "Platform/Html/Document.h"
#include "Platform/Html/Element.h"
#include "Platform/Html/HtmlEditor.h"
#include "Platform/Html/RichTextBox.h"
#include "Platform/Ui/Responder.h"
#include "bench/support/ProgramBench.h"
#include "bench/support/ProgramProject.h"
#include "bench/support/ProgramWindow.h"
#include "core/Settings.h"
#include "core/ToolIds.h"
#include "cvProj/Page.h"
#include "cvProj/Pages.h"
#include "cvProj/Project.h"
#include "cvProj/WebSite.h"
#include "cvProj/WebSites.h"
#include "cvWHP/WHP.h"
#include "dialogs/find/frmFindReplace.h"
#include "editor/EditorHost.h"
#include "editor/PageDocuments.h"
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
#include <QLineEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// The two view benchmarks put the same generated text into the one open page window, prepare the
// dialog and time a single click of its process button. Replacing uses up the matches, so the text
// goes in again before every click, with the clock stopped. The third benchmark works on a plain
// string and needs no window. main opens the page before the run, then takes down the dialog, the
// window and the project objects in that order.
const QString kKey = QStringLiteral("W0001P0001");
constexpr int kMatches = 2000;
TamselEditor::frmDocument* window = nullptr;

// 2,000 paragraphs of about 500 characters, each with one "needle": about 1 MB.
QString body() {
    // The filler is 29 characters repeated 16 times, 464 in all. With the tags, the needle and the
    // number a line comes to about 483, so 2,000 lines are some 966,000 characters.
    const QString filler = QStringLiteral("plain words to fill the line ").repeated(16);
    QString html;
    for (int i = 0; i < kMatches; ++i)
        html += QStringLiteral("<p>") + filler + QStringLiteral("needle ") + QString::number(i) +
                QStringLiteral("</p>\n");
    return html;
}

// The end-of-search message is answered at once.
class OkResponder : public Platform::Ui::Responder {
public:
    Platform::Ui::Answer respond(const Platform::Ui::Request&) override { return {1, true, {}, {}, {}}; }
};

// Show comes first because the instance is dereferenced without a check. Both texts are set on
// every call, whatever the fields held before. The caller gets a reference and does not own the
// dialog; main deletes it.
TamselDialogs::frmFindReplace& dialog() {
    TamselDialogs::frmFindReplace::Show(TamselCore::Tool::Replace);
    TamselDialogs::frmFindReplace& find = *TamselDialogs::frmFindReplace::Instance();
    find.txtFind->setText(QStringLiteral("needle"));
    find.txtReplace->setText(QStringLiteral("thread"));
    return find;
}

void replaceAllNormalView(benchmark::State& state) {
    window->SetToNormalEditMode();
    const QString html = body();
    for (auto _ : state) {
        state.PauseTiming();
        window->docDHTMLEditor->DOM()->body()->setInnerHTML(html);
        TamselDialogs::frmFindReplace& find = dialog();
        state.ResumeTiming();
        find.cmdProcess_Click(2);
    }
    // This is the number of matches put into the page, not a count of the replacements made.
    state.counters["matches"] = kMatches;
}
BENCHMARK(replaceAllNormalView)->Unit(benchmark::kMillisecond);

void replaceAllHtmlView(benchmark::State& state) {
    // The view is chosen here, ahead of the loop, so this benchmark does not depend on the view an
    // earlier one left behind.
    window->picViewTab_MouseUp(1, 0, 1200, 0);
    const QString html = body();
    for (auto _ : state) {
        state.PauseTiming();
        window->txtHTML->setText(html);
        TamselDialogs::frmFindReplace& find = dialog();
        state.ResumeTiming();
        find.cmdProcess_Click(2);
    }
    state.counters["matches"] = kMatches;
}
BENCHMARK(replaceAllHtmlView)->Unit(benchmark::kMillisecond);

void qstringReplace(benchmark::State& state) {
    const QString html = body();
    for (auto _ : state) {
        // The copy shares its data with html until replace changes it. The needles therefore stay
        // in html for the next iteration, and the time includes making the separate copy.
        QString text = html;
        text.replace(QStringLiteral("needle"), QStringLiteral("thread"), Qt::CaseInsensitive);
        benchmark::DoNotOptimize(text);
    }
    state.counters["matches"] = kMatches;
}
BENCHMARK(qstringReplace)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    const BenchSupport::ProgramBench program(argc, argv);
    OkResponder responder;
    Platform::Ui::setResponder(&responder);

    const auto page = BenchSupport::useOnePageProject(
        program.path(), QStringLiteral("Replace"),
        "<html><head><title>Replace</title></head><body><p>x</p></body></html>\r\n");
    TamselCore::Settings::instance().SkillLevel = 2;
    TamselProject::ProgramObjects::instance().whp = std::make_unique<cvWHP::WHP>();

    {
        BenchSupport::ProgramWindow program;
        window = program.showPage(kKey, *page);

        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        // The instance can be null when neither view benchmark ran. The dialog is deleted inside
        // the block, while the main window still exists.
        if (TamselDialogs::frmFindReplace* find = TamselDialogs::frmFindReplace::Instance())
            delete find;
    }
    TamselProject::ClearWorkingFolders(true);
    auto& objects = TamselProject::ProgramObjects::instance();
    objects.releaseDocuments();
    objects.currentPage.reset();
    objects.project.reset();
    objects.whp.reset();
    // The responder is a local of main, so the registered pointer is cleared before the object
    // goes.
    Platform::Ui::setResponder(nullptr);
    return 0;
}
