/*
 * These tests check which outputs GetImageSize fills in, and what it returns, for real images, for
 * files it does not read and for damaged ones. The sizeOf helper presets the outputs with marker
 * values, so a test can tell a written output from an untouched one. Damaged files are built by
 * hand or by changing or cutting a fixture, then written to a temporary folder under a name whose
 * extension selects the format.
 */
#include "FunctionLibrary/ImageFunctions.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace FunctionLibrary;
using TamselTest::readFile;
using TamselTest::writeFile;

namespace {

QString fixture(const char* name) {
    return TamselTest::fixturesDir() + QStringLiteral("/FunctionLibrary/") + QLatin1String(name);
}

// The starting values 111, 222 and 333 match no fixture, and no case expects the result -99, so a
// field that was not written can be recognised.
struct Size {
    qint16 width = 111;
    qint16 height = 222;
    qint32 colors = 333;
    qint32 result = -99;
};

Size sizeOf(const QString& path) {
    Size size;
    size.result = GetImageSize(path, size.width, size.height, size.colors);
    return size;
}

// The bytes of a fixture with some of them replaced.
QByteArray patched(const char* name, qsizetype at, const QByteArray& bytes) {
    QByteArray data = readFile(fixture(name));
    // As many bytes are removed as are put in, so the length of the file and the offsets of later
    // fields stay the same.
    data.replace(at, bytes.size(), bytes);
    return data;
}

qsizetype frameMarker(const QByteArray& jpeg) {
    // In a JPEG this marker starts a baseline frame header. Counted from the marker, the height is
    // at bytes 5 and 6 and the width at bytes 7 and 8, which is what the cuts and patches below
    // rely on.
    return jpeg.indexOf(QByteArray("\xFF\xC0", 2));
}

} // namespace

TEST(ImageFunctionsTest, SizesAndColoursOfRealImages) {
    struct Case {
        const char* file;
        qint16 width;
        qint16 height;
        qint32 colors;
    };
    // The colour JPEGs expect the round number 16000000, while the BMP expects the exact 2^24,
    // 16777216. Making the two agree would break these cases.
    const std::vector<Case> cases = {
        {"image.gif", 5, 4, 256}, {"image.bmp", 3, 2, 16777216}, {"image.png", 6, 4, 256},
        {"gray.jpg", 4, 2, 256},  {"rgb.jpg", 5, 3, 16000000},   {"progressive.jpg", 7, 6, 16000000},
    };
    for (const auto& c : cases) {
        const Size size = sizeOf(fixture(c.file));
        EXPECT_EQ(size.result, 0) << c.file;
        EXPECT_EQ(size.width, c.width) << c.file;
        EXPECT_EQ(size.height, c.height) << c.file;
        EXPECT_EQ(size.colors, c.colors) << c.file;
    }
    const Size byAddress = sizeOf(QStringLiteral("file://") + fixture("image.png"));
    EXPECT_EQ(byAddress.width, 6);
}

TEST(ImageFunctionsTest, OtherOrMissingFilesLeaveTheOutputs) {
    TamselTest::TestEnvironment env;
    // PNG bytes under another extension must not be read, so the name decides and not the
    // contents. The JPEG copy shows that upper case and the longer extension are accepted.
    writeFile(env.root() + QStringLiteral("/x.tif"), readFile(fixture("image.png")));
    writeFile(env.root() + QStringLiteral("/PHOTO.JPEG"), readFile(fixture("rgb.jpg")));
    for (const QString& path :
         {env.root() + QStringLiteral("/x.tif"), env.root() + QStringLiteral("/missing.png"), env.root()}) {
        const Size size = sizeOf(path);
        // The result is 0 here too, so 0 alone does not tell a caller that a size was found.
        EXPECT_EQ(size.result, 0) << path.toStdString();
        EXPECT_EQ(size.width, 111);
        EXPECT_EQ(size.height, 222);
        EXPECT_EQ(size.colors, 333);
    }
    EXPECT_EQ(sizeOf(env.root() + QStringLiteral("/PHOTO.JPEG")).width, 5);
}

TEST(ImageFunctionsTest, TruncatedAndCraftedFilesEndWithoutHangingOrReadingPastTheEnd) {
    TamselTest::TestEnvironment env;
    const QByteArray rgb = readFile(fixture("rgb.jpg"));
    const qsizetype frame = frameMarker(rgb);
    // Without a marker the index would be -1, and the cuts and patches below would land in the
    // wrong places.
    ASSERT_GT(frame, 0);
    // BMP numbers are stored with the lowest byte first. This height is one more than a qint16 can
    // hold.
    const QByteArray bigBmpHeight = QByteArray::fromHex("00800000");  // 32768
    const QByteArray topDownHeight = QByteArray::fromHex("FEFFFFFF"); // -2
    struct Case {
        const char* name;
        QByteArray bytes;
        Size expected;
    };
    // Result 62 goes with files that end inside a needed field, and 6 with numbers too big for
    // their output. Outputs are written as they are read, so those before the failure keep their
    // new values: cut-width.jpg ends after one byte of the width, which leaves height 3 and width
    // 111. In edge.png the width 32767 just fits and the height 32768 does not. A colour depth of
    // 32 or 64 bits fails because 2^32 or 2^64 exceeds a qint32. A negative BMP height only marks
    // the row order, so -2 gives 2.
    const std::vector<Case> cases = {
        // A frame header other than baseline or progressive is not read.
        {"extended.jpg", patched("rgb.jpg", frame + 1, QByteArray("\xC1", 1)), {111, 222, 333, 0}},
        // Segment lengths below 2 would never move on.
        {"zero.jpg", QByteArray::fromHex("FFD8FFE00000FFC0"), {111, 222, 333, 0}},
        {"one.jpg", QByteArray::fromHex("FFD8FFE00001FFC0"), {111, 222, 333, 0}},
        // A segment length beyond the end of the file.
        {"long.jpg", QByteArray::fromHex("FFD8FFE0FFFF0102"), {111, 222, 333, 0}},
        {"nomarker.jpg", QByteArray(100000, '\x11'), {111, 222, 333, 0}},
        {"empty.jpg", QByteArray(), {111, 222, 333, 0}},
        {"cut-frame.jpg", rgb.left(frame + 6), {111, 222, 333, 62}},
        {"cut-width.jpg", rgb.left(frame + 8), {111, 3, 333, 62}},
        {"huge.jpg", patched("rgb.jpg", frame + 5, QByteArray::fromHex("8000")), {111, 222, 333, 6}},
        {"fill.jpg",
         QByteArray::fromHex("FFD8FFFFC000110800090010"
                             "01"),
         {16, 9, 256, 0}},
        {"cut.gif", readFile(fixture("image.gif")).left(8), {5, 222, 333, 62}},
        {"empty.gif", QByteArray(), {111, 222, 333, 62}},
        {"cut.png", readFile(fixture("image.png")).left(20), {6, 222, 333, 62}},
        {"wide.png", patched("image.png", 16, QByteArray::fromHex("00009C40")), {111, 222, 333, 6}},
        // Width and height are unsigned: the top half of the range is too big, not negative.
        {"widest.png", patched("image.png", 16, QByteArray::fromHex("FFFF8000")), {111, 222, 333, 6}},
        {"tallest.png", patched("image.png", 20, QByteArray::fromHex("FFFFFFFF")), {6, 222, 333, 6}},
        {"edge.png", patched("image.png", 16, QByteArray::fromHex("00007FFF00008000")), {32767, 222, 333, 6}},
        {"deep.png", patched("image.png", 24, QByteArray::fromHex("40")), {6, 4, 333, 6}},
        {"tall.bmp", patched("image.bmp", 22, bigBmpHeight), {3, 222, 333, 6}},
        {"topdown.bmp", patched("image.bmp", 22, topDownHeight), {3, 2, 16777216, 0}},
        {"32bit.bmp", patched("image.bmp", 28, QByteArray::fromHex("2000")), {3, 2, 333, 6}},
        {"cut.bmp", readFile(fixture("image.bmp")).left(20), {111, 222, 333, 62}},
    };
    for (const auto& c : cases) {
        const QString path = env.root() + QLatin1Char('/') + QLatin1String(c.name);
        writeFile(path, c.bytes);
        const Size size = sizeOf(path);
        EXPECT_EQ(size.result, c.expected.result) << c.name;
        EXPECT_EQ(size.width, c.expected.width) << c.name;
        EXPECT_EQ(size.height, c.expected.height) << c.name;
        EXPECT_EQ(size.colors, c.expected.colors) << c.name;
    }
}
