// Speed of the file store against a plain copy of the same bytes, and of the cipher.
//   FileBench --benchmark_counters_tabular=true
// bytes_per_second is the size of the store file moved per second.
#include "cvFile/File.h"
#include "cvSupp/CipherConstants.h"
#include "cvSupp/Cryptor.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace CipherConstants = cvSupp::CipherConstants;
using cvFile::File;
using cvSupp::Cryptor;

namespace {

// Times writing and reading a store through File, copying the same sources with QFile, and running
// Cryptor alone. The four file benchmarks share one Corpus, which creates the source files on
// first use and holds the paths of the results. File is handed a StoreOwner, whose WriteFileData
// and ReadFileData define the store's content and must mirror each other. BM_StoreRead writes its
// own store before timing, while BM_PlainCopyOut reads the file left by BM_PlainCopyIn and so must
// stay registered after it.
constexpr int kStrings = 10000;
constexpr int kEmbedded = 50;
constexpr qint64 kEmbeddedSize = 1 << 20; // 50 files of 1 MiB

// The sources of one store: 10,000 strings and 50 MiB of files to embed.
struct Corpus {
    QTemporaryDir dir;
    QStringList strings;
    QStringList sources;
    QString store;
    QString plain;
    QString workingFolder;

    Corpus() {
        for (int i = 0; i < kStrings; ++i)
            strings.append(QStringLiteral("Page %1 of the site, with a title of some length").arg(i));
        // May start uninitialized because the next loop sets every byte.
        QByteArray content(kEmbeddedSize, Qt::Uninitialized);
        // Keeps the low eight bits of i * 31: 0, 31, 62 and so on, with byte 9 being 279 - 256 =
        // 23. As 31 is odd, all 256 values occur before the pattern repeats. Every source file
        // gets this same content.
        for (qint64 i = 0; i < content.size(); ++i)
            content[i] = static_cast<char>(i * 31);
        for (int i = 0; i < kEmbedded; ++i) {
            sources.append(dir.filePath(QStringLiteral("source%1.bin").arg(i)));
            QFile file(sources.last());
            file.open(QIODevice::WriteOnly);
            file.write(content);
        }
        store = dir.filePath(QStringLiteral("store.ctp"));
        plain = dir.filePath(QStringLiteral("plain.bin"));
        workingFolder = dir.filePath(QStringLiteral("work"));
        QDir().mkpath(workingFolder);
    }

    // Built on the first call and kept until the program ends. The benchmarks call it before their
    // timed loops, so creating the sources is not measured.
    static Corpus& instance() {
        static Corpus corpus;
        return corpus;
    }
};

class StoreOwner : public cvFile::FileOwner {
public:
    explicit StoreOwner(Corpus& corpus) : m_corpus(corpus) {}

    // The key data changes after the first string, and ReadFileData has to change it at the same
    // point.
    void WriteFileData(File& file) override {
        file.setKeyData(QString());
        file.WriteStr(QStringLiteral("Benchmark Store"));
        file.setKeyData(QString::fromLatin1(CipherConstants::DefaultFileKey));
        for (const QString& text : m_corpus.strings)
            file.WriteStr(text);
        for (int i = 0; i < m_corpus.sources.size(); ++i) {
            // Each embedded file is stored as name, length and content; the reader needs the
            // length before it can take the content.
            file.WriteStr(QStringLiteral("file%1.bin").arg(i));
            file.WriteLong(static_cast<qint32>(kEmbeddedSize));
            file.WriteFileData(m_corpus.sources[i]);
        }
    }

    void ReadFileData(File& file) override {
        QString text;
        file.setKeyData(QString());
        file.ReadStr(text);
        file.setKeyData(QString::fromLatin1(CipherConstants::DefaultFileKey));
        // The counts come from the constants, not from the store, so they must match what
        // WriteFileData wrote.
        for (int i = 0; i < kStrings; ++i)
            file.ReadStr(text);
        for (int i = 0; i < kEmbedded; ++i) {
            qint32 length = 0;
            file.ReadStr(text);
            file.ReadLong(length);
            // Here text holds the name just read, such as file0.bin, and length is 1048576.
            file.ReadFileData(text, length);
        }
    }

private:
    // Not owned; the corpus must outlive the owner.
    Corpus& m_corpus;
};

qint64 sizeOf(const QString& path) {
    return QFile(path).size();
}

void BM_StoreWrite(benchmark::State& state) {
    Corpus& corpus = Corpus::instance();
    StoreOwner owner(corpus);
    File file;
    file.setFilename(corpus.store);
    for (auto _ : state)
        file.WriteFile(owner);
    // The size is taken after the loop, when the store is sure to have been written. Each
    // iteration counts as one whole store file.
    state.SetBytesProcessed(state.iterations() * sizeOf(corpus.store));
}
// Real time makes the rate include waiting for the disk, which CPU time would leave out.
BENCHMARK(BM_StoreWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StoreRead(benchmark::State& state) {
    Corpus& corpus = Corpus::instance();
    StoreOwner owner(corpus);
    File file;
    file.setFilename(corpus.store);
    file.WriteFile(owner);
    file.setWorkingFolder(corpus.workingFolder);
    for (auto _ : state)
        file.ReadFile(owner);
    state.SetBytesProcessed(state.iterations() * sizeOf(corpus.store));
}
BENCHMARK(BM_StoreRead)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same bytes gathered into one file with QFile: the sources, then the strings.
void BM_PlainCopyIn(benchmark::State& state) {
    Corpus& corpus = Corpus::instance();
    QByteArray strings;
    for (const QString& text : corpus.strings)
        strings += text.toLatin1();
    // One source takes 32 full reads of 32767 bytes and a last one of 32 bytes.
    QByteArray buffer(32767, Qt::Uninitialized);
    for (auto _ : state) {
        QFile out(corpus.plain);
        // WriteOnly empties the file, so each iteration starts afresh and the final size is that
        // of one pass.
        out.open(QIODevice::WriteOnly);
        out.write(strings);
        for (const QString& source : corpus.sources) {
            QFile in(source);
            in.open(QIODevice::ReadOnly);
            qint64 got = 0;
            // Ends on 0 at the end of the file and on -1 after an error.
            while ((got = in.read(buffer.data(), buffer.size())) > 0)
                out.write(buffer.constData(), got);
        }
    }
    state.SetBytesProcessed(state.iterations() * sizeOf(corpus.plain));
}
BENCHMARK(BM_PlainCopyIn)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same bytes spread out again with QFile: one file per embedded file.
void BM_PlainCopyOut(benchmark::State& state) {
    Corpus& corpus = Corpus::instance();
    QByteArray buffer(32767, Qt::Uninitialized);
    for (auto _ : state) {
        QFile in(corpus.plain);
        in.open(QIODevice::ReadOnly);
        // The strings are whatever precedes the last 50 MiB; reading them leaves the position at
        // the first embedded file.
        QByteArray strings = in.read(in.size() - kEmbedded * kEmbeddedSize);
        benchmark::DoNotOptimize(strings);
        for (int i = 0; i < kEmbedded; ++i) {
            QFile out(corpus.workingFolder + QStringLiteral("/plain%1.bin").arg(i));
            out.open(QIODevice::WriteOnly);
            qint64 left = kEmbeddedSize;
            while (left > 0) {
                // Limiting the read to what is left keeps it from running into the next file's
                // bytes: the last read asks for 32, not 32767.
                const qint64 got = in.read(buffer.data(), qMin<qint64>(left, buffer.size()));
                if (got <= 0)
                    break;
                out.write(buffer.constData(), got);
                left -= got;
            }
        }
    }
    state.SetBytesProcessed(state.iterations() * sizeOf(corpus.plain));
}
BENCHMARK(BM_PlainCopyOut)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Cipher(benchmark::State& state) {
    // The buffer is made once and not refilled between iterations.
    QByteArray bytes(state.range(0), 'x');
    Cryptor cryptor;
    const QByteArray key(CipherConstants::DefaultFileKey);
    for (auto _ : state) {
        cryptor.transformBytes(key, bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
// 40 bytes show the cost of a short call, 1 << 20 that of one embedded file.
BENCHMARK(BM_Cipher)->Arg(40)->Arg(1 << 20);

} // namespace

BENCHMARK_MAIN();
