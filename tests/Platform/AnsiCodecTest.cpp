/*
 * Checks the mapping between bytes and characters in both directions: all 256 byte values pass
 * through decode and encode as one string, chosen pairs are then compared singly, and characters
 * that have no byte come last.
 */
#include "Platform/AnsiCodec.h"

#include <gtest/gtest.h>

using namespace Platform;

TEST(AnsiCodec, EveryByteDecodesToOneCharacterAndEncodesBackToItself) {
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    const QString text = AnsiCodec::decode(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(AnsiCodec::encode(text), all);
}

TEST(AnsiCodec, MapsTheCodePagesCharacters) {
    struct Case {
        quint8 byte;
        char16_t unicode;
    };
    // Bytes that keep their number, such as 0xE9, stand beside ones that move, such as 0x80 to
    // U+20AC, so a plain cast fails here.
    const Case cases[] = {
        {0x41, u'A'},   {0x80, 0x20AC}, {0x81, 0x0081}, {0x8D, 0x008D}, {0x8F, 0x008F},
        {0x90, 0x0090}, {0x9D, 0x009D}, {0x92, 0x2019}, {0x9F, 0x0178}, {0xA0, 0x00A0},
        {0xE9, 0x00E9}, {0xFF, 0x00FF}, {0x00, 0x0000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AnsiCodec::decodeByte(c.byte).unicode(), c.unicode) << int(c.byte);
        EXPECT_EQ(static_cast<quint8>(AnsiCodec::encodeChar(QChar(c.unicode))), c.byte) << int(c.byte);
    }
}

TEST(AnsiCodec, CharactersWithNoByteBecomeQuestionMarks) {
    EXPECT_EQ(AnsiCodec::encode(QStringLiteral("a\u4e2db\u0100")), QByteArray("a?b?"));
    // A character the code page moved elsewhere (U+0080 is not byte 0x80) has no byte either.
    EXPECT_EQ(AnsiCodec::encode(QString(QChar(0x0080))), QByteArray("?"));
}
