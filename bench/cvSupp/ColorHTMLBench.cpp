// Colouring the RTF of 1 MB of HTML source, and taking the colouring out again.
#include "cvSupp/ColorHTML.h"

#include <benchmark/benchmark.h>

using cvSupp::ColorHTML;

namespace {

// Times both directions over one synthetic document: a header, then one table row repeated until
// the text reaches the size asked for, then the closing brace. Colorize gets that text, while
// DeColorize gets Colorize's own result, prepared once before its loop.
QByteArray sourceRtf(qsizetype size) {
    const QByteArray row = "<tr><td class=\"cell\" align=left><a href=\"page.htm\" title=\"a "
                           "title\">text</a></td></tr>\\par\r\n";
    QByteArray rtf =
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Courier New;}}\r\n{\\colortbl\\red0\\green0\\blue0;}\r\n\\pard ";
    while (rtf.size() < size)
        rtf += row;
    return rtf + "}";
}

void colorize(benchmark::State& state) {
    const QByteArray rtf = sourceRtf(1024 * 1024);
    const ColorHTML colouring;
    for (auto _ : state)
        benchmark::DoNotOptimize(colouring.Colorize(rtf, 0xFF0000, 0x008000, 0x0000FF, 0));
    state.SetBytesProcessed(state.iterations() * rtf.size());
}
BENCHMARK(colorize)->Unit(benchmark::kMillisecond);

void deColorize(benchmark::State& state) {
    const QByteArray coloured =
        ColorHTML().Colorize(sourceRtf(1024 * 1024), 0xFF0000, 0x008000, 0x0000FF, 0).toLatin1();
    const ColorHTML colouring;
    for (auto _ : state)
        benchmark::DoNotOptimize(colouring.DeColorize(coloured));
    // The rate counts the coloured text, which is what DeColorize reads, so it is not on the same
    // base as the rate of colorize.
    state.SetBytesProcessed(state.iterations() * coloured.size());
}
BENCHMARK(deColorize)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
