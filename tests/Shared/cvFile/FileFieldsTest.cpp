// Typed fields: their bytes on disk and what a read records.
#include "FileTestSupport.h"

#include "support/TestEnvironment.h"

#include <QtEndian>
#include <cmath>
#include <limits>

using cvFile::File;

namespace {

using namespace FileTesting;
using TamselTest::readFile;
using TamselTest::writeFile;

// Pins the bytes that each typed write puts on disk and what each typed read delivers and records.
// Both directions go through a real file: written() saves through an owner and returns the raw
// bytes, and read() stores given bytes and hands the open file to a reader callback during a load.
// They share one path, so a test can save first and then read the same file back. Read failures
// are looked up in the global error record through Recorded::now(), whereas a failed write throws.
class FileFieldsTest : public TamselTest::EnvironmentTest {
protected:
    QString path = env->path(QStringLiteral("data/fields.bin"));

    // The bytes are fetched after WriteFile has returned, when the save is complete. An error
    // raised by the callback is not caught here and fails the calling test.
    QByteArray written(const std::function<void(File&)>& write) {
        File file;
        file.setFilename(path);
        LambdaOwner owner;
        owner.onWrite = write;
        file.WriteFile(owner);
        return readFile(path);
    }

    // Reads the bytes back through an owner; fails the test when the owner is not called.
    void read(const QByteArray& bytes, const std::function<void(File&)>& reader,
              const QString& key = QString()) {
        writeFile(path, bytes);
        File file;
        file.setFilename(path);
        // The default key is a null string, which means no ciphering.
        file.setKeyData(key);
        LambdaOwner owner;
        owner.onRead = reader;
        file.ReadFile(owner);
        // The expectations sit inside the reader, so without this count a load that never called
        // it would pass unnoticed. ASSERT leaves this helper only; the calling test carries on.
        ASSERT_EQ(owner.readCalls, 1);
    }
};

struct TypeWordCase {
    const char* name;
    std::function<void(File&)> write;
    const char* expectedHex;
};

TEST_F(FileFieldsTest, TypeWordsAreLittleEndianWithoutPadding) {
    // Numbers are stored low byte first: -2 is FFFE and gives fe ff. A String is a four-byte
    // length followed by one byte per character, so the three characters H, é and € give 03 00 00
    // 00 48 e9 80. A character that has no byte becomes 3f, a question mark, and still counts in
    // the length.
    const TypeWordCase cases[] = {
        {"Byte", [](File& f) { f.WriteByte(0xAB); }, "ab"},
        {"Boolean true", [](File& f) { f.WriteBoolean(true); }, "01"},
        {"Boolean false", [](File& f) { f.WriteBoolean(false); }, "00"},
        {"Integer", [](File& f) { f.WriteInt(-2); }, "feff"},
        {"Integer max", [](File& f) { f.WriteInt(0x1234); }, "3412"},
        {"Long", [](File& f) { f.WriteLong(0x12345678); }, "78563412"},
        {"Long negative", [](File& f) { f.WriteLong(-1); }, "ffffffff"},
        {"Single", [](File& f) { f.WriteSingle(1.5f); }, "0000c03f"},
        {"Double", [](File& f) { f.WriteDouble(-2.0); }, "00000000000000c0"},
        {"Date", [](File& f) { f.WriteDouble(36526.5); }, "00000000d0d5e140"},
        {"String", [](File& f) { f.WriteStr(QStringLiteral("H\u00e9\u20ac")); }, "0300000048e980"},
        {"empty String", [](File& f) { f.WriteStr(QString()); }, "00000000"},
        {"String without a byte", [](File& f) { f.WriteStr(QStringLiteral("\u4e2d")); }, "010000003f"},
        {"fields in a row",
         [](File& f) {
             // The fields take 1 + 2 + 4 + (4 + 2) + 1 = 14 bytes, with no gap to align the Long.
             f.WriteByte(1);
             f.WriteInt(2);
             f.WriteLong(3);
             f.WriteStr(QStringLiteral("ab"));
             f.WriteBoolean(true);
         },
         "0102000300000002000000616201"},
    };
    for (const TypeWordCase& c : cases)
        EXPECT_EQ(written(c.write).toHex().toStdString(), c.expectedHex) << c.name;
}

TEST_F(FileFieldsTest, EveryTypeReadsBackWhatWasWritten) {
    // The text holds a zero character, which must not end it, and a line break, which must not be
    // converted. QStringLiteral keeps the zero because it takes the length from the literal.
    const QString binaryText = QStringLiteral("a\u0000\u00ff\u0081\u20ac\r\n");
    written([&](File& f) {
        f.WriteByte(200);
        f.WriteBoolean(true);
        f.WriteInt(std::numeric_limits<qint16>::min());
        f.WriteLong(std::numeric_limits<qint32>::min());
        f.WriteSingle(-0.25f);
        f.WriteDouble(std::numeric_limits<double>::max());
        f.WriteStr(binaryText);
        f.WriteStr(QString());
    });
    read(readFile(path), [&](File& f) {
        // The file carries no type marks, so the reads have to follow the order of the writes
        // exactly.
        quint8 y = 0;
        bool b = false;
        qint16 i = 0;
        qint32 l = 0;
        float s = 0;
        double d = 0;
        QString text;
        QString empty = QStringLiteral("stale");
        f.ReadByte(y);
        f.ReadBoolean(b);
        f.ReadInt(i);
        f.ReadLong(l);
        f.ReadSingle(s);
        f.ReadDouble(d);
        f.ReadStr(text);
        f.ReadStr(empty);
        // This speaks for the last read, because a read that succeeds clears what was recorded
        // before. The value checks below cover the earlier ones.
        EXPECT_EQ(Recorded::now(), kNothing);
        EXPECT_EQ(y, 200);
        EXPECT_TRUE(b);
        EXPECT_EQ(i, std::numeric_limits<qint16>::min());
        EXPECT_EQ(l, std::numeric_limits<qint32>::min());
        EXPECT_EQ(s, -0.25f);
        EXPECT_EQ(d, std::numeric_limits<double>::max());
        EXPECT_EQ(text, binaryText);
        EXPECT_TRUE(empty.isEmpty());
        EXPECT_EQ(f.bytesLeft(), 0);
    });
}

TEST_F(FileFieldsTest, AnyNonZeroByteReadsAsTrue) {
    read(hex("000102ff"), [](File& f) {
        // Each element starts as the opposite of what is expected, so one that the read left
        // untouched would show up.
        bool values[4] = {true, false, false, false};
        for (bool& value : values)
            f.ReadBoolean(value);
        EXPECT_FALSE(values[0]);
        EXPECT_TRUE(values[1]);
        EXPECT_TRUE(values[2]);
        EXPECT_TRUE(values[3]);
    });
}

struct NumericReadCase {
    const char* method;
    int size;
    std::function<void(File&)> read;
};

TEST_F(FileFieldsTest, NumericReadRecordsEofOnlyPastTheLastByte) {
    const NumericReadCase cases[] = {
        {"ReadByte", 1,
         [](File& f) {
             quint8 v;
             f.ReadByte(v);
         }},
        {"ReadBoolean", 1,
         [](File& f) {
             bool v;
             f.ReadBoolean(v);
         }},
        {"ReadInt", 2,
         [](File& f) {
             qint16 v;
             f.ReadInt(v);
         }},
        {"ReadLong", 4,
         [](File& f) {
             qint32 v;
             f.ReadLong(v);
         }},
        {"ReadSingle", 4,
         [](File& f) {
             float v;
             f.ReadSingle(v);
         }},
        {"ReadDouble", 8,
         [](File& f) {
             double v;
             f.ReadDouble(v);
         }},
    };
    for (const NumericReadCase& c : cases) {
        SCOPED_TRACE(c.method);
        // Exactly the value's bytes: the read ends at the last byte and records nothing.
        read(QByteArray(c.size, '\x11'), [&](File& f) {
            // An error from before is planted here to show that a successful read clears the
            // record.
            Platform::Err::Set(99, QStringLiteral("earlier"), QStringLiteral("earlier"));
            c.read(f);
            EXPECT_EQ(Recorded::now(), kNothing);
            // Nothing is left now, so the same read must fail and be recorded under its own method
            // name.
            c.read(f);
            EXPECT_EQ(Recorded::now(), pastEnd(c.method));
        });
        // One byte short.
        if (c.size > 1)
            read(QByteArray(c.size - 1, '\x11'), [&](File& f) {
                // One-byte types are left out: one byte less would be an empty file, for which
                // ReadFile does not call the owner, and read() would then fail.
                c.read(f);
                EXPECT_EQ(Recorded::now(), pastEnd(c.method));
            });
    }
}

TEST_F(FileFieldsTest, ShortNumericReadDeliversZero) {
    read(hex("7f"), [](File& f) {
        qint32 value = 1234;
        f.ReadLong(value);
        // The one byte present is not delivered as a partial value of 7f, and the old 1234 does
        // not survive either.
        EXPECT_EQ(value, 0);
    });
}

// Builds the length field by hand, so that a test can claim a length that does not match the body.
// Negative values are allowed: -1 becomes ff ff ff ff.
QByteArray lengthPrefix(qint32 n) {
    QByteArray bytes(4, '\0');
    qToLittleEndian(n, bytes.data());
    return bytes;
}

struct StringReadCase {
    const char* name;
    QByteArray bytes;
    QString expected;
    Recorded recorded;
};

TEST_F(FileFieldsTest, StringLengthIsCheckedBeforeAnythingIsRead) {
    const Recorded exceeds{kErrorPastEnd, QStringLiteral("cvFile.ReadStr"),
                           QStringLiteral("String data exceeds file size")};
    // The length is held against the whole file first and the bytes left second. With a prefix and
    // "abcd" the file has 8 bytes: a length of 8 already exceeds it, while 5 passes that check and
    // then fails because 4 bytes are left. Zero and negative lengths give an empty text and record
    // no error. A cut-off prefix is reported under ReadStr.
    const StringReadCase cases[] = {
        {"exact", lengthPrefix(4) + "abcd", QStringLiteral("abcd"), kNothing},
        {"zero length", lengthPrefix(0) + "xyz", QString(), kNothing},
        {"negative length", lengthPrefix(-1) + "xyz", QString(), kNothing},
        {"most negative length", lengthPrefix(std::numeric_limits<qint32>::min()), QString(), kNothing},
        {"length equal to the file's", lengthPrefix(8) + "abcd", QString(), exceeds},
        {"huge length", lengthPrefix(0x7FFFFFF0) + "abcd", QString(), exceeds},
        {"length past the bytes left", lengthPrefix(5) + "abcd", QString(), pastEnd("ReadStr")},
        {"truncated prefix", hex("0500"), QString(), pastEnd("ReadStr")},
    };
    for (const StringReadCase& c : cases) {
        read(c.bytes, [&](File& f) {
            QString text = QStringLiteral("stale");
            f.ReadStr(text);
            EXPECT_EQ(text, c.expected) << c.name;
            EXPECT_EQ(Recorded::now(), c.recorded) << c.name;
        });
    }
}

TEST_F(FileFieldsTest, ReadBinaryDeliversRawBytesEvenWhenKeyed) {
    read(
        hex("41ff0080") + "zz",
        [](File& f) {
            QString text;
            f.ReadBinary(text, 4);
            EXPECT_EQ(text, QStringLiteral("A\u00ff\u0000\u20ac"));
            EXPECT_EQ(Recorded::now(), kNothing);
            // Two bytes are left of the six. Unlike a numeric read, a short ReadBinary delivers
            // what there is and still records the error.
            f.ReadBinary(text, 3);
            EXPECT_EQ(text, QStringLiteral("zz"));
            EXPECT_EQ(Recorded::now(), pastEnd("ReadBinary"));
            // A negative count empties the text and records an error of its own, rather than
            // counting as zero.
            f.ReadBinary(text, -1);
            EXPECT_TRUE(text.isEmpty());
            EXPECT_EQ(Recorded::now().number, 5);
        },
        QStringLiteral("some key"));
}

TEST_F(FileFieldsTest, SeekPosMovesRelativeAndRefusesToLeaveTheFile) {
    read(hex("0100000002000000"), [](File& f) {
        qint32 value = 0;
        f.ReadLong(value);
        f.SeekPos(-4);
        EXPECT_EQ(Recorded::now(), kNothing);
        f.ReadLong(value);
        EXPECT_EQ(value, 1);
        // The position is 4 here, so this would go before the start. The refused move leaves the
        // position alone, which the next read proves by delivering the second value.
        f.SeekPos(-100);
        EXPECT_EQ(Recorded::now().number, 63);
        EXPECT_EQ(Recorded::now().source, QStringLiteral("cvFile.SeekPos"));
        f.ReadLong(value);
        EXPECT_EQ(value, 2);
        // This read starts at the end of the file and fails. The following SeekPos(-8) records a
        // past-the-end error under its own name but does move, so the last read finds the first
        // value again.
        f.ReadLong(value);
        f.SeekPos(-8);
        EXPECT_EQ(Recorded::now(), pastEnd("SeekPos"));
        f.ReadLong(value);
        EXPECT_EQ(value, 1);
    });
}

TEST_F(FileFieldsTest, TypedMethodsOutsideAnOpenFile) {
    // No file is open at any point here. The read records the same error as one past the end,
    // while the write raises.
    File file;
    qint32 value = 0;
    file.ReadLong(value);
    EXPECT_EQ(Recorded::now(), pastEnd("ReadLong"));
    try {
        file.WriteLong(1);
        FAIL() << "no error raised";
    } catch (const Platform::ComError& e) {
        EXPECT_EQ(e.number(), 52);
        EXPECT_EQ(e.source(), QStringLiteral("cvFile.WriteLong"));
    }
}

} // namespace
