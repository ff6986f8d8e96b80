// Opening a page file of 1 MB and of 5 MB in the editor and saving it through the page writer:
// both together, and the save alone; and a page whose rows are written by server script blocks,
// which the editor reads again from the file's text to hold them as comments.
#include "Platform/Html/HtmlEditor.h"
#include "bench/support/OffscreenBrowser.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace Platform::Html;

namespace {

HtmlEditor* editor = nullptr;
QTemporaryDir* folder = nullptr;

// A declared windows-1251 page of about the given size: a table of rows with Cyrillic text,
// a script, and characters the character set lacks as references; with blocks, a server script
// block between the rows and one in a cell of each.
QString pageFile(int megabytes, bool blocks = false) {
    const QString path =
        folder->filePath(QStringLiteral("page%1%2.htm").arg(megabytes).arg(blocks ? "-blocks" : ""));
    if (QFile::exists(path))
        return path;
    QByteArray page =
        "<!-- $Id: page.htm 1 $ -->\r\n<html><head><meta http-equiv=\"Content-Type\" "
        "content=\"text/html; charset=windows-1251\"><title>Page</title>\r\n"
        "<script>var greeting = \"\xcf\xf0\xe8\xe2\xe5\xf2\";</script></head>\r\n<body><table>\r\n";
    for (int row = 0; page.size() < megabytes * 1024 * 1024; ++row)
        page += QByteArray(blocks ? "<% If Shown(" + QByteArray::number(row) + ") Then %>\r\n" : "") +
                "<tr><td>" + (blocks ? "<%= Count %>" : "") + QByteArray::number(row) +
                "</td><td>\xd1\xf2\xf0\xee\xea\xe0 \xf2\xe5\xea\xf1\xf2\xe0 &#8594; 100 \x88</td>"
                "<td><a href=\"page.htm#r" +
                QByteArray::number(row) + "\">link</a></td></tr>\r\n";
    page += "</table></body></html>";
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(page);
    return path;
}

void open(const QString& path) {
    editor->LoadDocument(path);
    editor->waitWhileBusy();
}

void openAndSave(benchmark::State& state) {
    const QString path = pageFile(static_cast<int>(state.range(0)));
    const QString saved = folder->filePath(QStringLiteral("saved.htm"));
    for (auto _ : state) {
        open(path);
        editor->SaveDocument(saved);
    }
    state.counters["bytes"] = static_cast<double>(QFile(saved).size());
}
BENCHMARK(openAndSave)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(3);

void openAndSaveWithBlocks(benchmark::State& state) {
    const QString path = pageFile(static_cast<int>(state.range(0)), true);
    const QString saved = folder->filePath(QStringLiteral("saved.htm"));
    for (auto _ : state) {
        open(path);
        editor->SaveDocument(saved);
    }
    const auto blocksOf = [](const QString& file) {
        QFile page(file);
        return page.open(QIODevice::ReadOnly) ? page.readAll().count("<%") : -1;
    };
    if (blocksOf(saved) != blocksOf(path))
        state.SkipWithError("the saved page lost blocks");
}
BENCHMARK(openAndSaveWithBlocks)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(3);

void save(benchmark::State& state) {
    open(pageFile(static_cast<int>(state.range(0))));
    const QString saved = folder->filePath(QStringLiteral("saved.htm"));
    for (auto _ : state)
        editor->SaveDocument(saved);
}
BENCHMARK(save)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    BenchSupport::useOffscreenBrowser();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir temporary;
    folder = &temporary;
    editor = new HtmlEditor;
    editor->resize(800, 600);
    editor->show();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete editor;
    return 0;
}
