// String fields of a keyed file: plain header and length prefixes, each body enciphered alone.
#include "FileTestSupport.h"

#include "Platform/AnsiCodec.h"
#include "cvSupp/CipherConstants.h"
#include "cvSupp/Cryptor.h"
#include "support/TestEnvironment.h"

namespace CipherConstants = cvSupp::CipherConstants;
using cvFile::File;
using cvSupp::Cryptor;

namespace {

using namespace FileTesting;
using TamselTest::readFile;

// Checks how the key set on a File changes its String fields and nothing else in the file. The key
// can be switched inside a callback and applies to the fields that follow, so the writer and the
// reader must switch it at the same places. It also stays in the File object between a save and a
// load. The tests compare the saved bytes with worked-out values or with Cryptor, and then read
// the file back.
class FileKeyedTest : public TamselTest::EnvironmentTest {
protected:
    QString path = env->path(QStringLiteral("keyed.bin"));
    const QString key = QString::fromLatin1(CipherConstants::DefaultFileKey);
};

TEST_F(FileKeyedTest, HeaderPlainThenEachStringEncipheredFromTheStart) {
    File file;
    file.setFilename(path);
    LambdaOwner owner;
    owner.onWrite = [&](File& f) {
        f.WriteStr(QStringLiteral("Hdr"));
        // The header above is written before the key is set and therefore stays readable without
        // it.
        f.setKeyData(key);
        f.WriteStr(QStringLiteral("abc"));
        f.WriteLong(7);
        f.WriteStr(QStringLiteral("abc"));
        f.WriteStr(QString());
        f.WriteStr(QStringLiteral("ab"));
    };
    file.WriteFile(owner);

    // "abc" under the file key: 61 62 63 xor the key's first keystream bytes 06 2a 1a.
    const QByteArray expected = hex("03000000"
                                    "486472"
                                    "03000000"
                                    "674879"
                                    "07000000"
                                    "03000000"
                                    "674879"
                                    "00000000"
                                    "02000000"
                                    "6748");
    // Both "abc" fields have the same bytes and "ab" has the first two of them, because the
    // keystream starts anew for each string. The Long between them stays plain.
    EXPECT_EQ(readFile(path).toHex().toStdString(), expected.toHex().toStdString());

    owner.onRead = [&](File& f) {
        QString text;
        qint32 number = 0;
        // The store keeps its key between calls: the owner switches it off for the header.
        f.setKeyData(QString());
        f.ReadStr(text);
        EXPECT_EQ(text, QStringLiteral("Hdr"));
        f.setKeyData(key);
        // The "#" is not in the file; it marks the place where the Long has to be read between the
        // strings.
        for (const QString& want : {QStringLiteral("abc"), QStringLiteral("#"), QStringLiteral("abc"),
                                    QString(), QStringLiteral("ab")}) {
            if (want == QStringLiteral("#")) {
                f.ReadLong(number);
                EXPECT_EQ(number, 7);
                continue;
            }
            f.ReadStr(text);
            EXPECT_EQ(text, want);
        }
        EXPECT_EQ(Recorded::now(), kNothing);
    };
    file.ReadFile(owner);
    EXPECT_EQ(owner.readCalls, 1);
}

TEST_F(FileKeyedTest, BodiesMatchTheCipherAndSurviveEveryCharacter) {
    // One character for each of the 256 byte values, so none can be lost or altered on the way
    // unnoticed.
    QString all;
    for (int i = 0; i < 256; ++i)
        all.append(Platform::AnsiCodec::decodeByte(static_cast<quint8>(i)));
    File file;
    file.setFilename(path);
    LambdaOwner owner;
    owner.onWrite = [&](File& f) {
        f.setKeyData(QStringLiteral("k"));
        f.WriteStr(all);
    };
    file.WriteFile(owner);

    const QByteArray bytes = readFile(path);
    // Ciphering keeps the length: four plain bytes for the prefix, then one for each character.
    ASSERT_EQ(bytes.size(), 4 + 256);
    Cryptor cryptor;
    QByteArray body = bytes.mid(4);
    // Applying the cipher with the same key to the enciphered body gives the plain bytes back, in
    // place.
    cryptor.transformBytes(QByteArray("k"), body);
    EXPECT_EQ(Platform::AnsiCodec::decode(body), all);

    owner.onRead = [&](File& f) {
        f.setKeyData(QStringLiteral("k"));
        QString text;
        f.ReadStr(text);
        EXPECT_EQ(text, all);
    };
    file.ReadFile(owner);
}

TEST_F(FileKeyedTest, BlankKeyMeansNoCiphering) {
    File file;
    file.setFilename(path);
    LambdaOwner owner;
    owner.onWrite = [&](File& f) {
        f.setKeyData(QStringLiteral("   "));
        f.WriteStr(QStringLiteral("plain"));
        f.setKeyData(key);
        // Clearing the key right after setting it must leave no trace of it, so the next string is
        // plain again.
        f.setKeyData(QString());
        f.WriteStr(QStringLiteral("again"));
    };
    file.WriteFile(owner);
    EXPECT_EQ(readFile(path), hex("05000000") + "plain" + hex("05000000") + "again");
    EXPECT_EQ(file.KeyData(), QString());
}

} // namespace
