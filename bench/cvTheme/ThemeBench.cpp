// Speed of loading theme bundles against a plain copy of the same bytes, and of the bag copy of
// a full theme (the Theme command makes two per use).
//   ThemeBench --benchmark_counters_tabular=true
// bytes_per_second is the size of the bundle moved per second.
#include "cvTheme/CColorObject.h"
#include "cvTheme/CTheme.h"
#include "cvTheme/PropertyBagX.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

using cvTheme::BagValue;
using cvTheme::CTheme;
using cvTheme::PropertyBagX;

namespace {

constexpr int kEntries = 50;
constexpr int kEntrySize = 100 * 1024; // 50 files of 100 KiB: a 5 MB bundle

QByteArray sheet(const char* text) {
    return QByteArray(text);
}

// The largest shipped theme, a 5 MB bundle of our own, and where they are unpacked.
struct Corpus {
    QTemporaryDir dir;
    QString shipped;
    QString large;
    QString copy;
    QString work;

    Corpus() {
        qint64 largest = -1;
        const QDir themes(QStringLiteral(TAMSEL_DATA_DIR) + QStringLiteral("/themes"));
        for (const QString& name : themes.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QString bundle = themes.filePath(name + QLatin1Char('/') + name + QStringLiteral(".elm"));
            if (QFileInfo(bundle).size() > largest) {
                largest = QFileInfo(bundle).size();
                shipped = bundle;
            }
        }
        large = dir.filePath(QStringLiteral("large.elm"));
        copy = dir.filePath(QStringLiteral("copy.elm"));
        work = dir.filePath(QStringLiteral("work"));
        writeLarge();
    }

    void writeLarge() const {
        QList<std::pair<QByteArray, QByteArray>> entries{
            {"theme.css", sheet("h1\r\n{\r\n\tfont-family: Georgia;\r\n}\r\n")},
            {"color0.css", sheet("a:link\r\n{\r\n\tcolor: rgb(0, 0, 255);\r\n}\r\n")},
            {"graph0.css", sheet("base\r\n{\r\n\tnav-banner-image: url(file0.bin);\r\n}\r\n")},
        };
        QByteArray content(kEntrySize, Qt::Uninitialized);
        for (int i = 0; i < content.size(); ++i)
            content[i] = static_cast<char>(i * 31);
        for (int i = 0; i < kEntries; ++i)
            entries.append({"file" + QByteArray::number(i) + ".bin", content});
        QByteArray bytes = "1.0\n" + QByteArray::number(entries.size()) + '\n';
        for (const auto& entry : entries)
            bytes += entry.first + ',' + QByteArray::number(entry.second.size()) + '\n';
        for (const auto& entry : entries)
            bytes += "<==MS-Theme==>" + entry.second;
        QFile file(large);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }

    static Corpus& instance() {
        static Corpus corpus;
        return corpus;
    }
};

qint64 sizeOf(const QString& path) {
    return QFileInfo(path).size();
}

void load(benchmark::State& state, const QString& bundle) {
    Corpus& corpus = Corpus::instance();
    CTheme theme;
    theme.setWorkingFolder(corpus.work);
    for (auto _ : state)
        theme.Load(bundle);
    state.SetBytesProcessed(state.iterations() * sizeOf(bundle));
}

void BM_LoadShippedTheme(benchmark::State& state) {
    load(state, Corpus::instance().shipped);
}
BENCHMARK(BM_LoadShippedTheme)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Load5MBBundle(benchmark::State& state) {
    load(state, Corpus::instance().large);
}
BENCHMARK(BM_Load5MBBundle)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same bytes read and written whole by QFile.
void BM_PlainCopy5MB(benchmark::State& state) {
    Corpus& corpus = Corpus::instance();
    for (auto _ : state) {
        QFile in(corpus.large);
        in.open(QIODevice::ReadOnly);
        const QByteArray bytes = in.readAll();
        QFile out(corpus.copy);
        out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        out.write(bytes);
    }
    state.SetBytesProcessed(state.iterations() * sizeOf(corpus.large));
}
BENCHMARK(BM_PlainCopy5MB)->Unit(benchmark::kMillisecond)->UseRealTime();

// A theme with every value of a shipped theme and custom values, written into a bag under
// "Theme" and read back as a new theme.
void BM_BagCopyOfFullTheme(benchmark::State& state) {
    Corpus& corpus = Corpus::instance();
    auto theme = std::make_shared<CTheme>();
    theme->setWorkingFolder(corpus.work);
    theme->Load(corpus.shipped);
    theme->setUseCustomSettings(true);
    for (const char* name :
         {"link", "visited", "active", "body", "table", "h1", "h2", "h3", "h4", "h5", "h6"})
        theme->Color(QLatin1String(name))->setColor(QStringLiteral("#123456"));
    for (auto _ : state) {
        PropertyBagX bag;
        bag.WriteProperty(QStringLiteral("Theme"), BagValue::Object(theme));
        benchmark::DoNotOptimize(bag.ReadProperty(QStringLiteral("Theme")));
    }
}
BENCHMARK(BM_BagCopyOfFullTheme)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
