/*
 * Pins down a cipher that combines each byte with a keystream made from the key, so that the same
 * call both encrypts and decrypts. Most checks go through transformed, which uses a new Cryptor
 * each time, or through keystream, which feeds it zero bytes to lay the stream bare. Fixed outputs
 * guard stored data, and comparisons of streams show which keys are equivalent. The last tests
 * look at the state: SetKey starts it, TransformChar advances it byte by byte, and TransformString
 * starts again from its key.
 */
#include "cvSupp/Cryptor.h"
#include "cvSupp/CipherConstants.h"

#include "Platform/AnsiCodec.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <optional>

namespace CipherConstants = cvSupp::CipherConstants;
using cvSupp::Cryptor;

namespace {

using Key = std::optional<QByteArray>;

// The cipher returns a string with one character for each byte, and encoding it gives the bytes
// back for comparison.
QByteArray transformed(const Key& key, const QByteArray& bytes) {
    Cryptor cryptor;
    return Platform::AnsiCodec::encode(cryptor.TransformString(key, bytes.constData(), bytes.size()));
}

// The keystream itself: what the key does to zero bytes.
QByteArray keystream(const Key& key, int length = 64) {
    return transformed(key, QByteArray(length, '\0'));
}

QByteArray allByteValues() {
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(static_cast<char>(i));
    return bytes;
}

struct GoldenCase {
    const char* name;
    Key key;
    QByteArray input;
    const char* expectedHex;
};

// Stored files and registry values depend on these bytes: they must never change.
TEST(CryptorGolden, FixedKeyAndInputGiveFixedBytes) {
    // Zero input shows the stream itself, and the other outputs follow from it by exclusive or.
    // For the file key the stream starts with 06, and 06 with the 48 of "H" gives 4e, the first
    // byte expected for hello.
    const QByteArray zeros(16, '\0');
    const QByteArray hello("Hello, world");
    const GoldenCase cases[] = {
        {"empty key", QByteArray(""), zeros, "d8b98235eaba440ef6da6b45e863310c"},
        {"empty key", QByteArray(""), hello, "90dcee598596647999a80721"},
        {"null key", std::nullopt, zeros, "561628d512ebec43ad0c0c26d52ce133"},
        {"null key", std::nullopt, hello, "1e7344b97dc7cc34c27e6042"},
        {"file key", QByteArray(CipherConstants::DefaultFileKey), zeros, "062a1a2adac59529931a18cdb6011562"},
        {"file key", QByteArray(CipherConstants::DefaultFileKey), hello, "4e4f7646b5e9b55efc6874a9"},
        {"short key", QByteArray("ab"), zeros, "2931822fcdd0e50b2a0b34350215b422"},
        {"high bytes", QByteArray("\xe9t\xe9 caf\xe9\xa0\xff!x"), zeros, "edd06c6dd62a2515ba4dea5e2d345a1b"},
        {"high bytes", QByteArray("\xe9t\xe9 caf\xe9\xa0\xff!x"), hello, "a5b50001b9060562d53f863a"},
    };
    for (const GoldenCase& c : cases)
        EXPECT_EQ(transformed(c.key, c.input).toHex().toStdString(), c.expectedHex) << c.name;
}

// Text already encrypted under a built-in key can be read only with that same key, so a changed
// constant must fail here.
TEST(CryptorGolden, ConstantsArePinned) {
    EXPECT_STREQ(CipherConstants::DefaultKey, "Vq3#hT8m!Rz2");
    EXPECT_STREQ(CipherConstants::FallbackKey, "k9P@wL4s%Ny7");
    EXPECT_STREQ(CipherConstants::DefaultFileKey, "Tz6$Kp1x^Gm8");
}

TEST(CryptorInverse, TwiceWithTheSameKeyRestoresEveryByteAndLength) {
    const QByteArray all = allByteValues();
    for (const Key& key : {Key(QByteArray("Tz6$Kp1x^Gm8")), Key(QByteArray("")), Key(std::nullopt),
                           Key(QByteArray("\x80\xff"))}) {
        // Every byte value, embedded zero bytes included.
        EXPECT_EQ(transformed(key, transformed(key, all)), all);
        // A cipher that did nothing would also pass the check above.
        EXPECT_NE(transformed(key, all), all);
        for (int length = 1; length <= 300; ++length) {
            QByteArray input(length, Qt::Uninitialized);
            // The factor 37 is odd, so the bytes run through all 256 values before they repeat,
            // and adding the length shifts the pattern. With length 10, byte 7 is 259 + 10 = 269,
            // cut to 13.
            for (int i = 0; i < length; ++i)
                input[i] = static_cast<char>((i * 37 + length) & 0xFF);
            ASSERT_EQ(transformed(key, transformed(key, input)), input) << "length " << length;
        }
    }
}

TEST(CryptorKeys, BuiltInKeysStandInForEmptyAndNullKeys) {
    // An empty key and no key at all are different cases, each with a built-in key of its own.
    EXPECT_EQ(keystream(QByteArray("")), keystream(QByteArray(CipherConstants::DefaultKey)));
    EXPECT_EQ(keystream(std::nullopt), keystream(QByteArray(CipherConstants::FallbackKey)));
    EXPECT_NE(keystream(QByteArray("")), keystream(std::nullopt));
    // A default-constructed byte array is empty, not null.
    EXPECT_EQ(keystream(QByteArray()), keystream(QByteArray("")));
}

TEST(CryptorKeys, ShortKeyEqualsItsRepetitionToTwelve) {
    const QByteArray alphabet("Kq7#mZ2pX9wL");
    for (int length = 1; length <= 11; ++length) {
        const QByteArray key = alphabet.left(length);
        QByteArray repeated;
        // The size so far, modulo the length, is the next character to copy: five characters
        // "Kq7#m" become "Kq7#mKq7#mKq".
        while (repeated.size() < 12)
            repeated.append(key.at(repeated.size() % length));
        EXPECT_EQ(keystream(key), keystream(repeated)) << "length " << length;
    }
    EXPECT_NE(keystream(QByteArray("ab")), keystream(QByteArray("ba")));
    // Only the first twelve characters count.
    EXPECT_EQ(keystream(QByteArray("Kq7#mZ2pX9wLextra")), keystream(alphabet));
}

// The twelve characters fall into groups of four, here "abc" with the high one, "WXYZ" and "1234".
// Changing Z to Q alters the second group, which the high character of the first does not hide.
TEST(CryptorKeys, HighKeyCharacterIsSignExtended) {
    // The fourth character of a register's group is the last shifted in: widened as a signed
    // character, 0xE9 sets every bit above it and hides the three characters before it.
    EXPECT_EQ(keystream(QByteArray("abc\xe9WXYZ1234")), keystream(QByteArray("xyz\xe9WXYZ1234")));
    // Below 0x80 the three characters before it still count.
    EXPECT_NE(keystream(QByteArray("abc\x69WXYZ1234")), keystream(QByteArray("xyz\x69WXYZ1234")));
    // Only the characters hidden by the widening drop out.
    EXPECT_NE(keystream(QByteArray("abc\xe9WXYZ1234")), keystream(QByteArray("abc\xe9WXYQ1234")));
}

TEST(CryptorKeys, RegisterKeyedToZeroTakesItsStartValue) {
    // This one is never given a key, so it runs on the start values alone.
    Cryptor fresh;
    Cryptor keyed;
    keyed.SetKey(QByteArray(12, '\0'));
    for (int i = 0; i < 64; ++i) {
        char a = static_cast<char>(i);
        char b = static_cast<char>(i);
        // Works in place and moves the state on, so both objects must be called equally often to
        // stay in step.
        fresh.TransformChar(&a);
        keyed.TransformChar(&b);
        ASSERT_EQ(a, b) << "byte " << i;
    }
}

TEST(CryptorStrings, EachCallStartsFromTheKeyAlone) {
    Cryptor cryptor;
    const QByteArray text("same text");
    const QString first = cryptor.TransformString(QByteArray("k1"), text.constData(), text.size());
    // The long string and the single byte leave the object in another state. The last call must
    // still give the first result, as it sets its key anew.
    const QByteArray other(1000, 'x');
    cryptor.TransformString(QByteArray("other"), other.constData(), other.size());
    char byte = 'q';
    cryptor.TransformChar(&byte);
    EXPECT_EQ(cryptor.TransformString(QByteArray("k1"), text.constData(), text.size()), first);
}

TEST(CryptorStrings, ByteByByteAndWholeStringsGiveOneKeystream) {
    // Long runs reach register states that short ones do not.
    for (const QByteArray& key :
         {QByteArray("Tz6$Kp1x^Gm8"), QByteArray("\x80\xff\x01"), QByteArray(12, '\0'), QByteArray("z")}) {
        Cryptor cryptor;
        cryptor.SetKey(key);
        // SetKey is called once and the state then runs on through all 20000 bytes, while the
        // comparison makes the same stream in one call on a new object.
        QByteArray bytes(20000, '\0');
        for (char& c : bytes)
            cryptor.TransformChar(&c);
        EXPECT_EQ(bytes, keystream(key, bytes.size())) << key.toHex().toStdString();
    }
}

TEST(CryptorStrings, NothingToTransformGivesNoString) {
    Cryptor cryptor;
    const char data[] = "abc";
    // The result must be a null string, not just an empty one, for no bytes, a negative length or
    // a null pointer.
    EXPECT_TRUE(cryptor.TransformString(QByteArray("k"), data, 0).isNull());
    EXPECT_TRUE(cryptor.TransformString(QByteArray("k"), data, -5).isNull());
    EXPECT_TRUE(cryptor.TransformString(QByteArray("k"), nullptr, 3).isNull());
    // The result always has as many characters as bytes, embedded zeros included.
    const QByteArray withZeros("a\0b\0", 4);
    EXPECT_EQ(cryptor.TransformString(std::nullopt, withZeros.constData(), 4).size(), 4);
}

} // namespace
