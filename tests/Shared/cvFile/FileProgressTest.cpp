// The percentage report: when it is made, its rounding, and where it goes.
#include "FileTestSupport.h"

#include "support/TestEnvironment.h"

#include <QObject>

using cvFile::File;

namespace {

using namespace FileTesting;

// Anything with a Value property can take the percentage.
class ValueHolder : public QObject {
    Q_OBJECT
    Q_PROPERTY(int Value READ value WRITE setValue)

public:
    // A value of -1 means nothing has been set yet, which no percentage can be mistaken for.
    int value() const { return m_values.isEmpty() ? -1 : m_values.last(); }
    // Each value is appended, not overwritten, so a test can compare the whole sequence of reports
    // and not just the last one.
    void setValue(int v) { m_values.append(v); }
    QList<int> m_values;
};

class FileProgressTest : public TamselTest::EnvironmentTest {
protected:
    // Set up before the test body runs; this works because the base class, which holds env, is
    // constructed first.
    QString path = env->path(QStringLiteral("progress.bin"));

    // Writes strings of the given lengths and returns the percentages reported.
    QList<qint16> reportsForWrite(qint32 dataSize, const QList<int>& lengths, bool display = true) {
        File file;
        file.setFilename(path);
        file.setDataSize(dataSize);
        file.setDisplayProgress(display);
        QList<qint16> reports;
        // The lambda has no context object and so runs directly inside the emitting call; the list
        // is therefore complete when WriteFile returns.
        QObject::connect(&file, &File::FileProgressChanged, [&](qint16 p) { reports.append(p); });
        LambdaOwner owner;
        owner.onWrite = [&](File& f) {
            for (int length : lengths) {
                f.WriteStr(QString(length, QLatin1Char('x')));
                f.WriteLong(length); // numbers add nothing
            }
        };
        file.WriteFile(owner);
        return reports;
    }
};

TEST_F(FileProgressTest, WriteProgressCountsStringCharacters) {
    struct Case {
        const char* name;
        qint32 dataSize;
        QList<int> lengths;
        bool display;
        QList<qint16> expected;
    };
    // Percentages follow the running character total. With a total of 8, one character is 12.5 and
    // gives 12, while three are 37.5 and give 38. In the first case the third string brings the
    // count to 150 of 100, and nothing more is reported. An empty string neither reports nor
    // repeats the last percentage.
    const Case cases[] = {
        {"stops once the total is passed", 100, {50, 50, 50}, true, {50, 100}},
        {"halves go to the even number",
         8,
         {1, 1, 1, 1, 1, 1, 1, 1},
         true,
         {12, 25, 38, 50, 62, 75, 88, 100}},
        {"no total", 0, {10, 10}, true, {}},
        {"switched off", 100, {10, 10}, false, {}},
        {"empty strings add nothing", 10, {0, 5, 0}, true, {50}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(reportsForWrite(c.dataSize, c.lengths, c.display), c.expected) << c.name;
}

TEST_F(FileProgressTest, ReadProgressIsMeasuredAgainstTheFileLength) {
    reportsForWrite(0, {12, 4}); // 4 + 12 + 4 + 4 + 4 + 4 = 32 bytes
    File file;
    file.setFilename(path);
    file.setDisplayProgress(true);
    QList<qint16> reports;
    QObject::connect(&file, &File::FileProgressChanged, [&](qint16 p) { reports.append(p); });
    LambdaOwner owner;
    owner.onRead = [](File& f) {
        QString text;
        qint32 number;
        // The reads must mirror the order of the writes, a string and then a number, or the length
        // prefixes would be taken from the wrong bytes.
        for (int i = 0; i < 2; ++i) {
            f.ReadStr(text);
            f.ReadLong(number);
        }
    };
    file.ReadFile(owner);
    // Only characters count, but the total is the whole file: 12 of 32 is 37.5, giving 38, and 16
    // of 32 is 50. A full read thus ends below 100.
    EXPECT_EQ(reports, (QList<qint16>{38, 50}));
    // A read leaves the display switched off, unlike a write, after which it stays on.
    EXPECT_FALSE(file.DisplayProgress());
}

TEST_F(FileProgressTest, ProgressBarTakesThePercentageInsteadOfTheSignal) {
    ValueHolder bar;
    File file;
    file.setFilename(path);
    file.setDataSize(4);
    file.setDisplayProgress(true);
    file.setProgressBar(&bar);
    int signalCount = 0;
    QObject::connect(&file, &File::FileProgressChanged, [&](qint16) { ++signalCount; });
    LambdaOwner owner;
    owner.onWrite = [](File& f) {
        f.WriteStr(QStringLiteral("a"));
        f.WriteStr(QStringLiteral("bcd"));
    };
    file.WriteFile(owner);
    EXPECT_EQ(bar.m_values, (QList<int>{25, 100}));
    EXPECT_EQ(signalCount, 0);

    // A bar that goes away is forgotten.
    {
        ValueHolder shortLived;
        file.setProgressBar(&shortLived);
    }
    // Two signals also show that the count starts afresh with each write: carried on from 4 of 4
    // characters, it would be past the total and report nothing.
    file.WriteFile(owner);
    EXPECT_EQ(signalCount, 2);
}

TEST_F(FileProgressTest, ProgressTargetWithoutValueFailsAWriteButNotARead) {
    QObject noValue;
    File file;
    file.setFilename(path);
    file.setDataSize(10);
    file.setDisplayProgress(true);
    file.setProgressBar(&noValue);
    LambdaOwner owner;
    owner.onWrite = [](File& f) { f.WriteStr(QStringLiteral("abc")); };
    EXPECT_THROW(file.WriteFile(owner), Platform::ComError);

    // The file is laid out by hand, as the failed write cannot be relied on for its content: a
    // four-byte length of 3, low byte first, then three characters.
    TamselTest::writeFile(path, hex("03000000") + "abc");
    file.setDisplayProgress(true);
    QString text;
    owner.onRead = [&](File& f) { f.ReadStr(text); };
    file.ReadFile(owner);
    EXPECT_EQ(text, QStringLiteral("abc"));
}

} // namespace

#include "FileProgressTest.moc"
