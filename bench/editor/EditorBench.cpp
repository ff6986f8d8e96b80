// The page editor window in the real main window on large pages (1, 5 and 10 MB), beside the
// plain editing control (a bare web view in design mode) on the same page, the two timed in turn
// in every iteration. Each benchmark reports the program's time per iteration, the plain control's
// (yardstick_ms) and their ratio:
//   open         the page shown in its window, its page explorer filled; the plain control loads it,
//                switches it to editing and puts a caret at the start of its body, and the step ends
//                once the page is laid out, as the program's open ends (starting to edit lays the page
//                out for its caret before the editor answers again).
//                Beside it the processor time of each open until all was quiet again, of our own
//                process (main_cpu_ms) and of the engine's helper processes (engine_cpu_ms), the
//                plain control's alike, the ratio of the sums (cpu_ratio) and the program's calls into
//                the page
//   type         20 keys typed with real key events at a caret, until the page holds them
//                (per_key_ms, the wall time); the plain control takes the same keys. Beside it the
//                processor time per key that the keys cost until all was quiet again, of our own
//                process (main_cpu_per_key_ms, the engine's browser side included) and of the
//                engine's helper processes (engine_cpu_per_key_ms), their sum (cpu_per_key_ms) and
//                its ratio to the plain control's (cpu_ratio); and idle_after_ms: how long after
//                the page held the keys the program still worked. Of the engine's time, that of
//                the typist's own page process (page_cpu_per_key_ms) and of the other side's page
//                process over the same time (other_page_cpu_per_key_ms), each side's: a side's
//                engine time holds whatever the other side's page still did meanwhile. The plain
//                control is given the size of the program's editing view: the engine's work per key
//                depends on the size of the view that shows the page (measured: about a quarter
//                more at the smaller one)
//   html_view    the HTML view shown (1 and 5 MB); the plain control's HTML into a plain text box
//   preview      the Preview shown; the plain control loads the page
//   close        the window closed after an edit: the page written back as closing does (its
//                statistics and download estimate, its pictures' sources, its file in its character
//                set with CR LF line ends, checked, and its attachments), the window gone and the
//                page explorer emptied; the plain control writes its HTML, as the engine gives it,
//                to a file in UTF-8 (checked)
//   save_project the open page written back as above and the project file saved (both checked;
//                page_ms and project_file_ms: the time of each); the plain control writes its HTML
//                to a file as in close
//   In close and save_project both pages are edited with a caret in them, as a user editing a page
//   has it: the view has the focus of its active window and a collapsed selection at the start of
//   the body, placed the same way before every edit. (The engine lays out a page with a caret
//   after an edit before it answers the next call, which takes seconds on a large page; a page
//   without a caret skips that, so the plain control would be timed on a cheaper path.)
//   Both sides are settled alike after their edit, before the timed step starts: a script asks the
//   page for its layout (which the engine makes then, for either side) and all is left to go quiet
//   (see settle). So neither timed step holds the layout of the edit, and neither holds it only
//   sometimes, by the luck of when the engine got to it.
//   mappings     (1 and 5 MB) words typed alternately into the plain control and the program until
//                one side's engine process is gone (the system ends a process that reaches its limit of
//                memory mappings, vm.max_map_count): the mappings of each side's process after each
//                word on the error output; the growth per key (maps_per_key, yardstick_maps_per_key),
//                which side ended, and the program's calls into the page. TAMSEL_MAPPING_WORDS sets
//                the number of words (10)
// open, type, close and save_project also report ratio_median: the middle one of the iterations'
// ratios, which one slow moment of a busy machine does not move; type also the middle one of each
// side's idle_after_ms (idle_after_median_ms, yardstick_idle_after_median_ms).
// The slope: each benchmark runs at every size, so the times at 1, 5 and 10 MB show how the
// program's path grows with the page.
#include "Platform/ComError.h"
#include "Platform/Html/Bridge.h"
#include "Platform/Html/Browser.h"
#include "Platform/Html/Document.h"
#include "Platform/Html/Element.h"
#include "Platform/Html/HtmlEditor.h"
#include "Platform/Html/RichTextBox.h"
#include "bench/support/PlainEditor.h"
#include "bench/support/ProcessTree.h"
#include "bench/support/ProgramBench.h"
#include "bench/support/ProgramProject.h"
#include "bench/support/ProgramWindow.h"
#include "bench/support/Yardstick.h"
#include "core/Settings.h"
#include "cvProj/Page.h"
#include "cvProj/Project.h"
#include "cvWHP/WHP.h"
#include "editor/PageDocuments.h"
#include "editor/frmDocument.h"
#include "mainwindow/frmMDIMain.h"
#include "project/ProgramObjects.h"
#include "project/WorkingFolders.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using BenchSupport::PlainEditor;
using BenchSupport::Yardstick;
using TamselEditor::frmDocument;

namespace {

const QString kKey = QStringLiteral("W0001P0001");
constexpr int kKeys = 20;

struct Program {
    std::shared_ptr<cvProj::Page> page;
    BenchSupport::ProgramWindow* window = nullptr;
    QString folder;
};
Program program;

QString plainFile() {
    return program.folder + QStringLiteral("/plain.htm");
}

// A page of about the size: a table of rows with text, a link and a picture reference each.
QByteArray largePage(qint64 megabytes) {
    QByteArray html = "<html><head><title>Large</title></head>\r\n<body>\r\n<table border=\"1\">\r\n";
    for (int row = 0; html.size() < megabytes * 1024 * 1024; ++row)
        html += "<tr><td>" + QByteArray::number(row) +
                "</td><td class=\"text\">Fresh bread and cakes every morning, row " +
                QByteArray::number(row) + "</td><td><a href=\"page_2.htm#r" + QByteArray::number(row) +
                "\">more</a></td><td><img src=\"media/dot.gif\" width=\"4\" height=\"4\"></td></tr>\r\n";
    return html + "</table>\r\n</body>\r\n</html>\r\n";
}

// Writes the page of that size as the program's page and as the plain control's.
void writePages(qint64 megabytes) {
    const QByteArray bytes = largePage(megabytes);
    for (const QString& path : {program.page->Filename(), plainFile()}) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
    }
}

// Shows the page in its window; nullptr (and the benchmark skipped with the reason) when the
// engine did not load it in time, which a very large page on a busy machine can make happen.
frmDocument* show(benchmark::State& state) {
    try {
        return program.window->showPage(kKey, *program.page);
    } catch (const Platform::ComError& e) {
        state.SkipWithError(e.what());
        if (frmDocument* window = TamselEditor::FindDocument(kKey)) {
            window->Unload();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        return nullptr;
    }
}

// Closes the window without writing the page back.
void discard(frmDocument* window) {
    window->NewDocument();
    window->docDHTMLEditor->waitWhileBusy();
    window->Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Processes events until the program and the engine have been quiet for one and a half seconds (at
// most half a minute); the time from the start to the end of the last moment they were busy: a
// tenth of a second in which the process and its helpers used more than half a processor. cpuAtEnd
// is the processor time used up to that moment.
double settle(const BenchSupport::ProcessTree& tree, BenchSupport::ProcessTree::Cpu* cpuAtEnd = nullptr) {
    constexpr qint64 kSliceMs = 100;
    constexpr double kBusyCpu = 0.050;
    const QList<qint64> processes = tree.members();
    QElapsedTimer clock;
    clock.start();
    qint64 lastBusy = 0;
    BenchSupport::ProcessTree::Cpu last = tree.cpu(processes);
    if (cpuAtEnd)
        *cpuAtEnd = last;
    while (clock.elapsed() - lastBusy < 1500 && clock.elapsed() < 30000) {
        const qint64 sliceEnd = clock.elapsed() + kSliceMs;
        while (clock.elapsed() < sliceEnd) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            QThread::msleep(1);
        }
        const BenchSupport::ProcessTree::Cpu now = tree.cpu(processes);
        if ((now - last).total() > kBusyCpu) {
            lastBusy = clock.elapsed();
            if (cpuAtEnd)
                *cpuAtEnd = now;
        }
        last = now;
    }
    return static_cast<double>(lastBusy);
}

// A click at the start of the first cell's text of the page.
void clickIntoFirstCell(QWidget* input) {
    QTest::mouseClick(input, Qt::LeftButton, Qt::NoModifier, QPoint(12, 22));
}

// Types the word with real keys and waits until the page's first cell, where the caret stands,
// holds it. The page is asked every 25 ms with a question that needs no layout of the page, so that
// the waiting costs neither side anything.
bool typeWord(QWidget* input, QWebEnginePage& page, const QString& word) {
    for (const QChar c : word)
        QTest::keyClick(input, c.toLatin1());
    const QString check = QStringLiteral("(() => { const c = document.querySelector('td');"
                                         " return !!c && c.textContent.includes('%1'); })()")
                              .arg(word);
    return BenchSupport::waitFor([&] {
        if (BenchSupport::runScript(page, check).toBool())
            return true;
        QElapsedTimer pause;
        pause.start();
        while (pause.elapsed() < 25)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 25 - static_cast<int>(pause.elapsed()));
        return false;
    });
}

QString wordOf(int n) {
    QString word;
    for (int i = 0; i < kKeys; ++i)
        word += QLatin1Char(static_cast<char>('a' + (n + i) % 26));
    return word;
}

// Puts an edit into the program's page: a paragraph with the marker at the end of the body.
void editProgramPage(frmDocument& window, const QString& marker) {
    window.docDHTMLEditor->DOM()->body()->insertAdjacentHTML(
        QStringLiteral("beforeEnd"), QStringLiteral("<p>") + marker + QStringLiteral("</p>"));
}

// Gives the view the focus of its window, made the active one, and puts a caret at the start of the
// page's body, as a user clicking into the page to edit it would; false when the page never had the
// focus or the caret.
bool placeCaret(QWebEngineView& view) {
    view.window()->activateWindow();
    view.setFocus(Qt::MouseFocusReason);
    QWebEnginePage& page = *view.page();
    const QString caret =
        QStringLiteral("(() => { if (!document.hasFocus() || !document.body) return false;"
                       " getSelection().collapse(document.body, 0);"
                       " return getSelection().rangeCount === 1 && getSelection().isCollapsed; })()");
    return BenchSupport::waitFor([&] { return BenchSupport::runScript(page, caret).toBool(); }, 30000);
}

// The ratios of the program's time to the plain control's, one per iteration; reports their median.
class IterationRatios {
public:
    explicit IterationRatios(benchmark::State& state, std::string name = "ratio_median")
        : m_state(state), m_name(std::move(name)) {}
    IterationRatios(const IterationRatios&) = delete;
    IterationRatios& operator=(const IterationRatios&) = delete;
    ~IterationRatios() {
        if (m_ratios.empty())
            return;
        std::sort(m_ratios.begin(), m_ratios.end());
        const std::size_t middle = m_ratios.size() / 2;
        m_state.counters[m_name] =
            m_ratios.size() % 2 != 0 ? m_ratios[middle] : (m_ratios[middle - 1] + m_ratios[middle]) / 2;
    }

    void add(double programSeconds, double plainSeconds) {
        if (plainSeconds > 0)
            m_ratios.push_back(programSeconds / plainSeconds);
    }

    // A value of its own, not a ratio: its median is reported.
    void add(double value) { m_ratios.push_back(value); }

private:
    benchmark::State& m_state;
    std::string m_name;
    std::vector<double> m_ratios;
};

void editPlainPage(PlainEditor& plain, const QString& marker) {
    BenchSupport::runScript(
        *plain.view.page(),
        QStringLiteral("document.body.insertAdjacentHTML('beforeend', '<p>%1</p>'); true").arg(marker));
}

// After an edit, before a timed step: the page is laid out (a script that reads the body's height
// waits for that) and the program and the engine are left until they are quiet, the same for
// either side.
void settleEdit(const BenchSupport::ProcessTree& tree, QWebEnginePage& page) {
    BenchSupport::runScript(page, QStringLiteral("document.body.getBoundingClientRect().height > -1"));
    settle(tree);
}

// The program's calls into its pages since the count was last cleared, by function.
std::string callsLabel() {
    QStringList calls;
    for (auto it = Platform::Html::Bridge::callCounts().begin();
         it != Platform::Html::Bridge::callCounts().end(); ++it)
        calls << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
    calls.sort();
    return QStringLiteral("calls: %1").arg(calls.join(QStringLiteral(", "))).toStdString();
}

void open(benchmark::State& state) {
    writePages(state.range(0));
    PlainEditor plain;
    const BenchSupport::ProcessTree tree(QCoreApplication::applicationPid());
    BenchSupport::ProcessTree::Cpu programCpu;
    BenchSupport::ProcessTree::Cpu plainCpu;
    Platform::Html::Bridge::clearCallCounts();
    {
        Yardstick yardstick(state);
        IterationRatios ratios(state);
        for (auto _ : state) {
            settle(tree);
            BenchSupport::ProcessTree::Cpu start = tree.cpu();
            const double plainBefore = yardstick.yardstickSeconds();
            const double programBefore = yardstick.programSeconds();
            yardstick.yardstick([&] {
                if (!plain.openLaidOut(plainFile()))
                    state.SkipWithError("the plain control did not load the page");
            });
            BenchSupport::ProcessTree::Cpu end;
            settle(tree, &end);
            plainCpu = plainCpu + (end - start);
            start = tree.cpu();
            frmDocument* window = nullptr;
            yardstick.program([&] { window = show(state); });
            if (!window)
                return;
            ratios.add(yardstick.programSeconds() - programBefore,
                       yardstick.yardstickSeconds() - plainBefore);
            settle(tree, &end);
            programCpu = programCpu + (end - start);
            if (program.window->main->PageExplorerTree()->topLevelItemCount() == 0)
                state.SkipWithError("the page explorer was not filled");
            discard(window);
        }
    }
    const auto perOpen = [&state](double seconds) {
        return seconds / static_cast<double>(state.iterations()) * 1000.0;
    };
    state.counters["main_cpu_ms"] = perOpen(programCpu.root);
    state.counters["engine_cpu_ms"] = perOpen(programCpu.descendants);
    state.counters["yardstick_main_cpu_ms"] = perOpen(plainCpu.root);
    state.counters["yardstick_engine_cpu_ms"] = perOpen(plainCpu.descendants);
    if (plainCpu.total() > 0)
        state.counters["cpu_ratio"] = programCpu.total() / plainCpu.total();
    state.SetLabel(callsLabel());
}

// What typing one word cost: the processor time from the first key until all was quiet again, and
// how long the typist's side still worked after the page held the word.
struct Typed {
    BenchSupport::ProcessTree::Cpu cpu;
    double idleAfterMs = 0;
    // The processor time of the typist's page process and of the other side's, over the same time.
    double ownPage = 0;
    double otherPage = 0;
};

// The processor time a page process used so far, in seconds.
double pageCpu(const BenchSupport::ProcessTree& tree, qint64 pid) {
    return pid > 0 ? tree.cpu({pid}).descendants : 0;
}

// Clicks into the first cell, waits until all is quiet, then types the word (timed by the body,
// which must type it) and waits until all is quiet again.
template <typename Body>
Typed typeTimed(const BenchSupport::ProcessTree& tree, QWidget* input, QWebEnginePage& own,
                QWebEnginePage& other, Body&& body) {
    clickIntoFirstCell(input);
    settle(tree);
    const qint64 ownPid = own.renderProcessPid();
    const qint64 otherPid = other.renderProcessPid() == ownPid ? 0 : other.renderProcessPid();
    const BenchSupport::ProcessTree::Cpu start = tree.cpu();
    const double ownStart = pageCpu(tree, ownPid);
    const double otherStart = pageCpu(tree, otherPid);
    body();
    BenchSupport::ProcessTree::Cpu end;
    Typed typed;
    typed.idleAfterMs = settle(tree, &end);
    typed.cpu = end - start;
    typed.ownPage = pageCpu(tree, ownPid) - ownStart;
    typed.otherPage = pageCpu(tree, otherPid) - otherStart;
    return typed;
}

void type(benchmark::State& state) {
    writePages(state.range(0));
    PlainEditor plain;
    if (!plain.open(plainFile()))
        state.SkipWithError("the plain control did not load the page");
    frmDocument* window = show(state);
    if (!window)
        return;
    plain.view.resize(window->docDHTMLEditor->view()->size());
    const BenchSupport::ProcessTree tree(QCoreApplication::applicationPid());
    QWidget* programInput = window->docDHTMLEditor->view()->focusProxy();
    QWidget* plainInput = plain.view.focusProxy();
    QWebEnginePage& programPage = *window->docDHTMLEditor->page();
    Typed programTotal;
    Typed plainTotal;
    QHash<QString, int> calls; // the program's calls into the page while typing, by function
    int n = 0;
    {
        Yardstick yardstick(state);
        IterationRatios ratios(state);
        IterationRatios idle(state, "idle_after_median_ms");
        IterationRatios plainIdle(state, "yardstick_idle_after_median_ms");
        for (auto _ : state) {
            const QString word = wordOf(n++);
            const double plainBefore = yardstick.yardstickSeconds();
            const double programBefore = yardstick.programSeconds();
            const Typed plainTyped = typeTimed(tree, plainInput, *plain.view.page(), programPage, [&] {
                yardstick.yardstick([&] {
                    if (!typeWord(plainInput, *plain.view.page(), word))
                        state.SkipWithError("the plain control did not take the keys");
                });
            });
            program.window->main->activateWindow();
            const Typed programTyped = typeTimed(tree, programInput, programPage, *plain.view.page(), [&] {
                Platform::Html::Bridge::clearCallCounts();
                yardstick.program([&] {
                    if (!typeWord(programInput, *window->docDHTMLEditor->page(), word))
                        state.SkipWithError("the program did not take the keys");
                });
            });
            for (auto it = Platform::Html::Bridge::callCounts().begin();
                 it != Platform::Html::Bridge::callCounts().end(); ++it)
                calls[it.key()] += it.value();
            ratios.add(yardstick.programSeconds() - programBefore,
                       yardstick.yardstickSeconds() - plainBefore);
            idle.add(programTyped.idleAfterMs);
            plainIdle.add(plainTyped.idleAfterMs);
            plainTotal.cpu = plainTotal.cpu + plainTyped.cpu;
            plainTotal.idleAfterMs += plainTyped.idleAfterMs;
            plainTotal.ownPage += plainTyped.ownPage;
            plainTotal.otherPage += plainTyped.otherPage;
            programTotal.ownPage += programTyped.ownPage;
            programTotal.otherPage += programTyped.otherPage;
            programTotal.cpu = programTotal.cpu + programTyped.cpu;
            programTotal.idleAfterMs += programTyped.idleAfterMs;
        }
        const double keys = static_cast<double>(state.iterations()) * kKeys;
        state.counters["per_key_ms"] = yardstick.programSeconds() / keys * 1000.0;
        state.counters["yardstick_per_key_ms"] = yardstick.yardstickSeconds() / keys * 1000.0;
        const auto perKey = [keys](double seconds) { return seconds / keys * 1000.0; };
        state.counters["cpu_per_key_ms"] = perKey(programTotal.cpu.total());
        state.counters["main_cpu_per_key_ms"] = perKey(programTotal.cpu.root);
        state.counters["engine_cpu_per_key_ms"] = perKey(programTotal.cpu.descendants);
        state.counters["yardstick_cpu_per_key_ms"] = perKey(plainTotal.cpu.total());
        state.counters["yardstick_main_cpu_per_key_ms"] = perKey(plainTotal.cpu.root);
        state.counters["yardstick_engine_cpu_per_key_ms"] = perKey(plainTotal.cpu.descendants);
        if (plainTotal.cpu.total() > 0)
            state.counters["cpu_ratio"] = programTotal.cpu.total() / plainTotal.cpu.total();
        state.counters["page_cpu_per_key_ms"] = perKey(programTotal.ownPage);
        state.counters["yardstick_page_cpu_per_key_ms"] = perKey(plainTotal.ownPage);
        state.counters["other_page_cpu_per_key_ms"] = perKey(programTotal.otherPage);
        state.counters["yardstick_other_page_cpu_per_key_ms"] = perKey(plainTotal.otherPage);
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["idle_after_ms"] = programTotal.idleAfterMs / iterations;
    state.counters["yardstick_idle_after_ms"] = plainTotal.idleAfterMs / iterations;
    state.counters["keys"] = kKeys;
    int totalCalls = 0;
    QStringList callList;
    for (auto it = calls.begin(); it != calls.end(); ++it) {
        totalCalls += it.value();
        callList << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
    }
    callList.sort();
    state.counters["page_calls_per_key"] = totalCalls / (iterations * kKeys);
    state.SetLabel(QStringLiteral("calls: %1").arg(callList.join(QStringLiteral(", "))).toStdString());
    discard(window);
}

void htmlView(benchmark::State& state) {
    writePages(state.range(0));
    PlainEditor plain;
    if (!plain.open(plainFile()))
        state.SkipWithError("the plain control did not load the page");
    QPlainTextEdit box;
    box.resize(1000, 700);
    frmDocument* window = show(state);
    if (!window)
        return;
    {
        Yardstick yardstick(state);
        for (auto _ : state) {
            yardstick.yardstick([&] { plain.showSource(box); });
            box.clear();
            yardstick.program([&] { window->picViewTab_MouseUp(1, 0, 1200, 0); });
            if (window->CurrentViewState() != 2 || window->txtHTML->document()->characterCount() < 1000)
                state.SkipWithError("the HTML view did not show the page");
            window->picViewTab_MouseUp(1, 0, 0, 0);
        }
    }
    discard(window);
}

void preview(benchmark::State& state) {
    writePages(state.range(0));
    PlainEditor plain;
    frmDocument* window = show(state);
    if (!window)
        return;
    {
        Yardstick yardstick(state);
        for (auto _ : state) {
            yardstick.yardstick([&] {
                if (!plain.open(plainFile()))
                    state.SkipWithError("the plain control did not load the page");
            });
            yardstick.program([&] {
                window->picViewTab_MouseUp(1, 0, 2000, 0);
                window->docBrowser->waitWhileBusy();
            });
            if (window->CurrentViewState() != 3)
                state.SkipWithError("the Preview was not shown");
            window->picViewTab_MouseUp(1, 0, 0, 0);
        }
    }
    discard(window);
}

void close(benchmark::State& state) {
    writePages(state.range(0));
    PlainEditor plain;
    if (!plain.open(plainFile()))
        state.SkipWithError("the plain control did not load the page");
    const BenchSupport::ProcessTree tree(QCoreApplication::applicationPid());
    int n = 0;
    Yardstick yardstick(state);
    IterationRatios ratios(state);
    for (auto _ : state) {
        const QString marker = QStringLiteral("closing edit %1").arg(++n);
        if (!placeCaret(plain.view))
            state.SkipWithError("the plain control took no caret");
        editPlainPage(plain, marker);
        settleEdit(tree, *plain.view.page());
        double plainSeconds = 0;
        yardstick.yardstick([&] {
            plainSeconds = Yardstick::timed([&] {
                if (!plain.save(plainFile()))
                    state.SkipWithError("the plain control did not write the page");
            });
        });
        frmDocument* window = show(state);
        if (!window)
            return;
        if (!placeCaret(*window->docDHTMLEditor->view()))
            state.SkipWithError("the program's page took no caret");
        editProgramPage(*window, marker);
        settleEdit(tree, *window->docDHTMLEditor->page());
        yardstick.program([&] {
            ratios.add(Yardstick::timed([&] {
                           window->Unload();
                           QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                       }),
                       plainSeconds);
        });
        if (!BenchSupport::fileHolds(program.page->Filename(), marker.toUtf8()) ||
            !BenchSupport::fileHolds(plainFile(), marker.toUtf8()))
            state.SkipWithError("the page was not written");
    }
}

void saveProject(benchmark::State& state) {
    writePages(state.range(0));
    PlainEditor plain;
    if (!plain.open(plainFile()))
        state.SkipWithError("the plain control did not load the page");
    frmDocument* window = show(state);
    if (!window)
        return;
    const BenchSupport::ProcessTree tree(QCoreApplication::applicationPid());
    cvProj::Project& project = *TamselProject::ProgramObjects::instance().project;
    const QString projectFile = program.folder + QStringLiteral("/Large.ctp");
    int n = 0;
    bool written = false;
    bool saved = false;
    double pagesSeconds = 0;   // the open page written back
    double projectSeconds = 0; // the project file written
    {
        Yardstick yardstick(state);
        IterationRatios ratios(state);
        for (auto _ : state) {
            const QString marker = QStringLiteral("saved edit %1").arg(++n);
            if (!placeCaret(plain.view))
                state.SkipWithError("the plain control took no caret");
            editPlainPage(plain, marker);
            settleEdit(tree, *plain.view.page());
            double plainSeconds = 0;
            yardstick.yardstick([&] {
                plainSeconds = Yardstick::timed([&] {
                    if (!plain.save(plainFile()))
                        state.SkipWithError("the plain control did not write the page");
                });
            });
            if (!placeCaret(*window->docDHTMLEditor->view()))
                state.SkipWithError("the program's page took no caret");
            editProgramPage(*window, marker);
            QFile::remove(projectFile);
            settleEdit(tree, *window->docDHTMLEditor->page());
            yardstick.program([&] {
                const double writeBack =
                    Yardstick::timed([&] { written = TamselEditor::UpdateOpenPageProperties().isEmpty(); });
                pagesSeconds += writeBack;
                const double fileWrite = Yardstick::timed([&] { saved = project.Save(projectFile) == 0; });
                projectSeconds += fileWrite;
                ratios.add(writeBack + fileWrite, plainSeconds);
            });
            if (!written || !saved)
                state.SkipWithError("the project was not saved");
            if (!BenchSupport::fileHolds(program.page->Filename(), marker.toUtf8()) ||
                QFileInfo(projectFile).size() < QFileInfo(program.page->Filename()).size() ||
                !BenchSupport::fileHolds(plainFile(), marker.toUtf8()))
                state.SkipWithError("the page or the project was not written");
        }
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["page_ms"] = pagesSeconds / iterations * 1000.0;
    state.counters["project_file_ms"] = projectSeconds / iterations * 1000.0;
    discard(window);
}

// The number of memory mappings of a process ("/proc/PID/maps" lines), -1 when it is gone.
qint64 mappingsOf(qint64 pid) {
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    if (pid <= 0 || !maps.open(QIODevice::ReadOnly))
        return -1;
    return maps.readAll().count('\n');
}

// Words typed into the page's process until it has more mappings than the limit allows (or is gone).
struct MappingGrowth {
    qint64 pid = 0;
    qint64 first = 0;
    qint64 last = 0;
    int words = 0;
    bool gone = false;
};

// Whether the page holds the word in its first cell; false at once when its process is gone (a
// page without a process never answers). The answer may come after that, so it lands in state of
// its own.
bool holdsWord(QWebEnginePage& page, const QString& word) {
    struct Answer {
        bool done = false;
        bool holds = false;
        QEventLoop* loop = nullptr;
    };
    const auto answer = std::make_shared<Answer>();
    page.runJavaScript(QStringLiteral("(() => { const c = document.querySelector('td');"
                                      " return !!c && c.textContent.includes('%1'); })()")
                           .arg(word),
                       QWebEngineScript::ApplicationWorld, [answer](const QVariant& value) {
                           answer->holds = value.toBool();
                           answer->done = true;
                           if (answer->loop)
                               answer->loop->quit();
                       });
    if (!answer->done && page.renderProcessPid() > 0) {
        QEventLoop loop;
        answer->loop = &loop;
        QObject::connect(&page, &QWebEnginePage::renderProcessTerminated, &loop, &QEventLoop::quit);
        // A process that ended just before the wait: asked again later.
        QTimer::singleShot(1000, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        answer->loop = nullptr;
    }
    return answer->done && answer->holds;
}

// Types a word into the side and counts its process's mappings once the page holds it; false once
// the process is gone.
bool typeCounted(MappingGrowth& side, QWidget* input, QWebEnginePage& page, const QString& word) {
    clickIntoFirstCell(input);
    for (const QChar c : word)
        QTest::keyClick(input, c.toLatin1());
    const bool held = BenchSupport::waitFor([&] {
        if (mappingsOf(side.pid) < 0 || holdsWord(page, word))
            return true;
        QElapsedTimer pause;
        pause.start();
        while (pause.elapsed() < 25)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 25 - static_cast<int>(pause.elapsed()));
        return false;
    });
    if (!held || mappingsOf(side.pid) < 0) {
        side.gone = true;
        return false;
    }
    side.last = mappingsOf(side.pid);
    ++side.words;
    return true;
}

// The engine process of each side: how many memory mappings it has after each word typed into the
// page, the words typed alternately into the plain control and the program, until one process is
// gone or the words are typed (TAMSEL_MAPPING_WORDS, 10 when not set). The system ends a process
// that reaches its limit of mappings (vm.max_map_count). Each word's counts go to the error output;
// the counters give the growth per key of each side and which one ended.
void mappings(benchmark::State& state) {
    writePages(state.range(0));
    PlainEditor plain;
    if (!plain.open(plainFile()))
        state.SkipWithError("the plain control did not load the page");
    frmDocument* window = show(state);
    if (!window)
        return;
    // The window would tell of its ended process in a message box that waits for an answer.
    QObject::disconnect(window->docDHTMLEditor, &Platform::Html::HtmlView::pageProcessEnded, window, nullptr);
    plain.view.resize(window->docDHTMLEditor->view()->size());
    QWidget* programInput = window->docDHTMLEditor->view()->focusProxy();
    QWidget* plainInput = plain.view.focusProxy();
    MappingGrowth programSide{window->docDHTMLEditor->page()->renderProcessPid()};
    MappingGrowth plainSide{plain.view.page()->renderProcessPid()};
    programSide.first = programSide.last = mappingsOf(programSide.pid);
    plainSide.first = plainSide.last = mappingsOf(plainSide.pid);
    const int words = qEnvironmentVariableIntValue("TAMSEL_MAPPING_WORDS") > 0
                          ? qEnvironmentVariableIntValue("TAMSEL_MAPPING_WORDS")
                          : 10;
    QElapsedTimer clock;
    clock.start();
    fprintf(stderr, "mappings: program pid %lld, plain pid %lld\nword,seconds,program,plain\n0,0,%lld,%lld\n",
            programSide.pid, plainSide.pid, programSide.first, plainSide.first);
    Platform::Html::Bridge::clearCallCounts();
    for (auto _ : state) {
        for (int n = 0; n < words; ++n) {
            const QString word = wordOf(n);
            if (!typeCounted(plainSide, plainInput, *plain.view.page(), word))
                break;
            program.window->main->activateWindow();
            if (!typeCounted(programSide, programInput, *window->docDHTMLEditor->page(), word))
                break;
            fprintf(stderr, "%d,%.1f,%lld,%lld\n", n + 1, clock.elapsed() / 1000.0, programSide.last,
                    plainSide.last);
        }
        state.SetIterationTime(clock.elapsed() / 1000.0);
    }
    const auto perKey = [](const MappingGrowth& side) {
        return side.words > 0 ? static_cast<double>(side.last - side.first) / (side.words * kKeys) : 0.0;
    };
    state.counters["maps_per_key"] = perKey(programSide);
    state.counters["yardstick_maps_per_key"] = perKey(plainSide);
    state.counters["words"] = std::min(programSide.words, plainSide.words);
    state.counters["ended"] = programSide.gone ? 1 : 0;
    state.counters["yardstick_ended"] = plainSide.gone ? 1 : 0;
    state.SetLabel(callsLabel());
    discard(window);
}

void sizes(benchmark::internal::Benchmark* b) {
    b->Arg(1)->Arg(5)->Arg(10)->ArgName("MB")->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(open)->Apply(sizes);
BENCHMARK(type)->Apply(sizes);
BENCHMARK(htmlView)
    ->Name("html_view")
    ->Arg(1)
    ->Arg(5)
    ->ArgName("MB")
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(preview)->Apply(sizes);
BENCHMARK(close)->Apply(sizes);
BENCHMARK(saveProject)->Name("save_project")->Apply(sizes);
BENCHMARK(mappings)->Arg(1)->Arg(5)->ArgName("MB")->Iterations(1)->UseManualTime()->Unit(
    benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    const BenchSupport::ProgramBench bench(argc, argv);
    program.folder = bench.path();
    program.page = BenchSupport::useOnePageProject(bench.path(), QStringLiteral("Large"));
    TamselCore::Settings::instance().SkillLevel = 2;
    TamselProject::ProgramObjects::instance().whp = std::make_unique<cvWHP::WHP>();
    {
        BenchSupport::ProgramWindow window;
        program.window = &window;
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        program.window = nullptr;
    }
    program.page.reset();
    TamselProject::ClearWorkingFolders(true);
    auto& objects = TamselProject::ProgramObjects::instance();
    objects.releaseDocuments();
    objects.currentPage.reset();
    objects.project.reset();
    objects.whp.reset();
    return 0;
}
