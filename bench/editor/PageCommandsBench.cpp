// The link update after a page move over 300 closed pages of 40 KB with 20 links each, one of them
// to the moved page, beside reading and writing the same files; and the picture of a full editor
// window (the thumbnail), beside a bare grab of the same view and a JPEG write.
#include "Platform/Html/HtmlEditor.h"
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
#include "editor/LinkUpdate.h"
#include "editor/PageDocuments.h"
#include "editor/PageImage.h"
#include "editor/frmDocument.h"
#include "project/ProgramObjects.h"
#include "project/ProjectItems.h"
#include "project/ProjectLifeCycle.h"
#include "project/WorkingFolders.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QPixmap>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// The benchmarks share one prepared program state: main builds a project with a single page, adds
// the closed pages as files in the preview folder, opens the first page in a program window and
// only then runs the benchmarks. Link update and yardstick work on the same page files, and both
// picture benchmarks on the same open window, so the figures of each pair can be set against each
// other. The state is taken down only after the last benchmark, window first.
constexpr int kPages = 300;
TamselEditor::frmDocument* window = nullptr;

// Asked for at each call instead of kept, so it gives the folder that is set once main has made
// the project.
QString preview() {
    return TamselCore::Settings::instance().PreviewFolder;
}

// About 40 KB: 20 links (the first to "target.htm"), then text.
QByteArray closedPage(int number) {
    QByteArray body;
    for (int i = 0; i < 20; ++i)
        body += "<p><a href=\"" +
                (i == 0 ? QByteArray("target.htm") : "other_" + QByteArray::number(i) + ".htm") + "\">link " +
                QByteArray::number(i) + "</a></p>\r\n";
    // The size is tested before each paragraph is added, so the body ends at 40000 bytes or up to
    // one paragraph above; the page number in the text makes the pages differ.
    while (body.size() < 40000)
        body += "<p>Some text of page " + QByteArray::number(number) + " that is not a link at all.</p>\r\n";
    return "<html><head><title>Page " + QByteArray::number(number) + "</title></head><body>\r\n" + body +
           "</body></html>\r\n";
}

void addClosedPages(cvProj::Project& project) {
    const auto site = project.WebSites()->Item(1);
    for (int i = 0; i < kPages; ++i) {
        const auto page = site->Pages()->Add();
        // The page's key is the site's ID followed by the ID that Add gave the page, so the right
        // side has to be read before setID replaces it.
        page->setID(site->ID() + page->ID());
        page->setName(QStringLiteral("Page %1").arg(i));
        page->setFilename(preview() + QStringLiteral("/closed_%1.htm").arg(i));
        QFile file(page->Filename());
        if (file.open(QIODevice::WriteOnly))
            file.write(closedPage(i));
    }
    // The link target has to exist as a file, because updateLinksInProject really renames it.
    QFile target(preview() + QStringLiteral("/target.htm"));
    if (target.open(QIODevice::WriteOnly))
        target.write("<html><body>target</body></html>");
}

// The target moves back and forth, so that every round changes one link of each page.
void updateLinksInProject(benchmark::State& state) {
    const QString a = preview() + QStringLiteral("/target.htm");
    const QString b = preview() + QStringLiteral("/moved.htm");
    bool there = false;
    for (auto _ : state) {
        // The file is moved first and the links follow, with the old path as first argument: round
        // one goes from target.htm to moved.htm, round two back again. The rename is part of the
        // measured time.
        QFile::rename(there ? b : a, there ? a : b);
        TamselEditor::UpdateLinksInProject(there ? b : a, there ? a : b);
        there = !there;
    }
    state.counters["pages"] = kPages;
}
BENCHMARK(updateLinksInProject)->Unit(benchmark::kMillisecond);

// The yardstick: every page file read and written once.
void readAndWritePages(benchmark::State& state) {
    for (auto _ : state) {
        for (int i = 0; i < kPages; ++i) {
            QFile file(preview() + QStringLiteral("/closed_%1.htm").arg(i));
            if (!file.open(QIODevice::ReadWrite))
                continue;
            const QByteArray bytes = file.readAll();
            // readAll leaves the position at the end of the file. Without the seek the write would
            // append, and each page would double from about 40 KB to 80 KB in the first round.
            file.seek(0);
            file.write(bytes);
        }
    }
}
BENCHMARK(readAndWritePages)->Unit(benchmark::kMillisecond);

void createPageImage(benchmark::State& state) {
    const QString file = preview() + QStringLiteral("/picture.jpg");
    for (auto _ : state)
        benchmark::DoNotOptimize(TamselEditor::CreatePageImage(file));
}
BENCHMARK(createPageImage)->Unit(benchmark::kMillisecond);

void bareGrabAndJpeg(benchmark::State& state) {
    for (auto _ : state) {
        const QImage image = window->docDHTMLEditor->grab().toImage();
        QBuffer buffer;
        // The JPEG goes into memory, so this figure holds the grab and the encoding but no disk
        // access.
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(100);
        benchmark::DoNotOptimize(writer.write(image));
    }
}
BENCHMARK(bareGrabAndJpeg)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    const BenchSupport::ProgramBench program(argc, argv);

    const auto page = BenchSupport::useOnePageProject(
        program.path(), QStringLiteral("Links"),
        "<html><body style=\"background:#3060c0\"><p>The page of the picture.</p></body></html>");
    addClosedPages(*TamselProject::ProgramObjects::instance().project);
    TamselProject::ProgramObjects::instance().whp = std::make_unique<cvWHP::WHP>();
    {
        BenchSupport::ProgramWindow program;
        // The benchmarks reach the window through this pointer, which is good only inside this
        // block; so they have to run before the closing brace destroys the ProgramWindow.
        window = program.showPage(page->ID(), *page);
        TamselProject::SetCurrentPageKey(page->ID());
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    TamselProject::ClearWorkingFolders(true);
    auto& objects = TamselProject::ProgramObjects::instance();
    // By now the window is gone. Documents and current page are let go before the project they
    // were opened from.
    objects.releaseDocuments();
    objects.currentPage.reset();
    objects.project.reset();
    objects.whp.reset();
    return 0;
}
