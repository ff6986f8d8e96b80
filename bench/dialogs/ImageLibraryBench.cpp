// The image dialog's library pane on a folder of 200 photographs of 3000 x 2000 pixels (JPEG): the
// thumbnail rows built (each picture decoded at its thumbnail size) and shown in the thumbnail
// view, beside decoding the same files at their full size, the work the pane avoids.
#include "Platform/Html/Browser.h"
#include "Platform/Html/HtmlEditor.h"
#include "bench/support/ProgramBench.h"
#include "bench/support/ProgramProject.h"
#include "bench/support/ProgramWindow.h"
#include "cvWHP/WHP.h"
#include "dialogs/media/frmElementImage.h"
#include "project/ProgramObjects.h"
#include "project/WorkingFolders.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// main writes the picture files, opens the image dialog over the main window and publishes both
// through the two globals below, which the benchmarks use. libraryPane has the dialog build its
// preview and waits for the thumbnail browser to finish; fullSizeDecode reads the same files one
// after another without the dialog. All files have the same content, so each costs the same to
// decode.
constexpr int kPictures = 200;
QString folder;
TamselDialogs::frmElementImage* dialog = nullptr;

// One photograph-like picture (gradients and shapes, so that it does not compress to nothing),
// copied under 200 names.
bool makeFolder(const QString& path) {
    QImage image(3000, 2000, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, 2000);
    sky.setColorAt(0, QColor(90, 150, 230));
    sky.setColorAt(1, QColor(230, 200, 150));
    painter.fillRect(image.rect(), sky);
    for (int i = 0; i < 60; ++i) {
        // The factors and remainders scatter colours and centres while keeping the centres inside
        // the picture: shape 40 gets hue 1480 % 360 = 40 and centre (880, 120). The radii grow
        // from 40 by 30 to 217 by 148.
        painter.setBrush(QColor::fromHsv(i * 37 % 360, 160, 200));
        painter.drawEllipse(QPoint(i * 97 % 3000, i * 53 % 2000), 40 + i * 3, 30 + i * 2);
    }
    // The painter must let go of the image before it is saved.
    painter.end();
    const QString first = path + QStringLiteral("/photo_000.jpg");
    if (!image.save(first, "JPG", 85))
        return false;
    // QFile::copy does not overwrite, so a name already present in the folder makes the whole
    // function return false. Numbers are padded to three digits, as in photo_007.jpg.
    for (int i = 1; i < kPictures; ++i)
        if (!QFile::copy(first, path + QStringLiteral("/photo_%1.jpg").arg(i, 3, 10, QLatin1Char('0'))))
            return false;
    return true;
}

void libraryPane(benchmark::State& state) {
    for (auto _ : state) {
        dialog->PreviewImageLibrary(folder);
        // Without this wait the time would leave out whatever the browser still has to load and
        // lay out.
        dialog->wbThumbnails->waitWhileBusy(120000);
    }
    state.counters["pictures"] = kPictures;
}
BENCHMARK(libraryPane)->Unit(benchmark::kMillisecond);

void fullSizeDecode(benchmark::State& state) {
    const QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
    for (auto _ : state)
        for (const QString& file : files) {
            QImageReader reader(QDir(folder).filePath(file));
            // No scaled size is set, so all 6,000,000 pixels are decoded, about 24 MB at four
            // bytes each. The image is freed before the next file is read.
            QImage image = reader.read();
            benchmark::DoNotOptimize(image);
        }
    state.counters["pictures"] = kPictures;
}
BENCHMARK(fullSizeDecode)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    const BenchSupport::ProgramBench program(argc, argv);

    folder = program.path() + QStringLiteral("/library");
    if (!QDir().mkpath(folder) || !makeFolder(folder)) {
        std::fprintf(stderr, "ImageLibraryBench: cannot write the pictures into %s\n", qPrintable(folder));
        return 1;
    }
    BenchSupport::useOnePageProject(program.path(), QStringLiteral("Library"));
    TamselProject::ProgramObjects::instance().whp = std::make_unique<cvWHP::WHP>();
    {
        BenchSupport::ProgramWindow program;
        // Declared after the window, so it is destroyed first. A parent that went first would try
        // to delete this dialog, which lives on the stack.
        TamselDialogs::frmElementImage images(program.main.get());
        images.show();
        images.tabMain->setCurrentIndex(1);
        dialog = &images;

        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        dialog = nullptr;
    }
    TamselProject::ClearWorkingFolders(true);
    auto& objects = TamselProject::ProgramObjects::instance();
    objects.releaseDocuments();
    objects.project.reset();
    objects.whp.reset();
    return 0;
}
