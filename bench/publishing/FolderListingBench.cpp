// A server folder of N entries on its way from the server's listing to the publishing wizard's
// folder tree, all of it the program's own work (no server in the loop): the listing read, the
// tree text written and read back, and the tree built. Each step and the whole path for 1,000,
// 4,000 and 12,000 entries, with the fitted complexity; the whole path stays linear in N.
// Run: build/bench/publishing/FolderListingBench (numbers are not part of CI).
#include "bench/support/ProgramBench.h"
#include "cvFtp/FtpListParser.h"
#include "cvFtp/FtpTreeText.h"
#include "publishing/wizard/frmPublish.h"

#include <QCheckBox>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

namespace {

using cvFtp::FtpTreeText;

// A UNIX listing as servers send it for LIST: a folder in every ten entries, names of every kind.
QByteArray listing(int entries) {
    QByteArray text = "total " + QByteArray::number(entries) + "\r\n";
    for (int i = 0; i < entries; ++i) {
        const bool folder = i % 10 == 0;
        text += folder ? "drwxr-xr-x" : "-rw-r--r--";
        text += "    1 web      web          " + QByteArray::number(1000 + i) + " Jan 15 12:00 ";
        text += (folder ? "folder " : "page & \"copy\" <") + QByteArray::number(i) + (folder ? "" : ".htm");
        text += i % 100 == 7 ? "\x1b[31m" : "";
        text += "\r\n";
    }
    return text;
}

QString treeText(const cvFtp::FtpEntryList& entries) {
    FtpTreeText text(QStringLiteral("www/bakery"));
    for (const cvFtp::FtpEntry& entry : entries) {
        const QString name = QString::fromUtf8(entry.rawName);
        if (entry.isFolder)
            text.addFolder(name);
        else
            text.addFile(name);
    }
    return text.finished();
}

TamselPublishing::frmPublish* wizard = nullptr;

void fillTree(const FtpTreeText::Listing& read) {
    wizard->tvwFolders->clear();
    wizard->ShowWHPFTPFolders(read);
}

void readListing(benchmark::State& state) {
    const QByteArray text = listing(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(cvFtp::FtpListParser::parseListing(text));
    state.SetComplexityN(state.range(0));
}

void writeAndReadTreeText(benchmark::State& state) {
    const cvFtp::FtpEntryList entries = cvFtp::FtpListParser::parseListing(listing(int(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(FtpTreeText::read(treeText(entries)));
    state.SetComplexityN(state.range(0));
}

void buildTree(benchmark::State& state) {
    const auto read =
        FtpTreeText::read(treeText(cvFtp::FtpListParser::parseListing(listing(int(state.range(0))))));
    if (!read || read->entries.size() != state.range(0))
        state.SkipWithError("the listing did not read back whole");
    for (auto _ : state)
        fillTree(*read);
    state.SetComplexityN(state.range(0));
}

// The whole path, listing to tree.
void listingToTree(benchmark::State& state) {
    const QByteArray text = listing(int(state.range(0)));
    for (auto _ : state) {
        const auto read = FtpTreeText::read(treeText(cvFtp::FtpListParser::parseListing(text)));
        fillTree(*read);
    }
    if (wizard->tvwFolders->topLevelItem(0)->childCount() != state.range(0))
        state.SkipWithError("the tree does not hold every entry");
    state.SetComplexityN(state.range(0));
}

#define SIZES                                                                                                \
    RangeMultiplier(3)->Arg(1000)->Arg(4000)->Arg(12000)->Unit(benchmark::kMillisecond)->Complexity()
BENCHMARK(readListing)->SIZES;
BENCHMARK(writeAndReadTreeText)->SIZES;
BENCHMARK(buildTree)->SIZES;
BENCHMARK(listingToTree)->SIZES;

} // namespace

int main(int argc, char** argv) {
    BenchSupport::ProgramBench program(argc, argv);
    TamselPublishing::frmPublish form;
    form.chkShowFiles->setChecked(true);
    wizard = &form;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    wizard = nullptr;
    return 0;
}
