/*
 * Checks which characters of a text an encoding cannot hold, and how such characters are listed
 * for the user. The first two tests run tables of texts through unencodableCharacters, with the
 * default encoding and with named ones, and expect each lost character once, in order of first
 * appearance. The last passes such lists to characterListText.
 */
#include "Platform/EncodingCheck.h"

#include <gtest/gtest.h>

using Platform::characterListText;
using Platform::unencodableCharacters;

namespace {

const QString kMixed = QStringLiteral("Caf\u00E9 \u2013 \u65E5\u672C \u20AC");
const QString kEmoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // U+1F600, a surrogate pair
// Half of a surrogate pair is no character by itself, so even UTF-8 cannot hold it.
const QString kLoneHalf = QString(QChar(0xD800));

TEST(EncodingCheck, WhatTheStoreCodePageCannotHold) {
    struct Case {
        const char* name;
        QString text;
        QStringList lost;
    };
    const Case cases[] = {
        {"mixed", kMixed, {QStringLiteral("\u65E5"), QStringLiteral("\u672C")}},
        {"each once, in order",
         QStringLiteral("\u672Ca\u65E5\u672C"),
         {QStringLiteral("\u672C"), QStringLiteral("\u65E5")}},
        {"the code page's own upper half", QStringLiteral("\u20AC\u201A\u0192\u2122\u00FF\u0178"), {}},
        {"the five undefined bytes keep their value", QStringLiteral("\u0081\u008D\u008F\u0090\u009D"), {}},
        {"a question mark is a character of its own", QStringLiteral("why?"), {}},
        {"controls", QStringLiteral("a\tb\r\n"), {}},
        {"outside the Basic Multilingual Plane", QStringLiteral("x") + kEmoji, {kEmoji}},
        {"a lone surrogate half", QStringLiteral("x") + kLoneHalf, {kLoneHalf}},
        {"Latin Extended-A",
         QStringLiteral("\u0141\u00F3d\u017A"),
         {QStringLiteral("\u0141"), QStringLiteral("\u017A")}},
        {"empty", QString(), {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(unencodableCharacters(c.text), c.lost) << c.name;
        // Naming Windows-1252 must give the same answer as leaving the encoding out.
        EXPECT_EQ(unencodableCharacters(c.text, "Windows-1252"), c.lost) << c.name;
    }
}

TEST(EncodingCheck, OtherEncodingsByName) {
    struct Case {
        QByteArray encoding;
        QString text;
        QStringList lost;
    };
    // The same mixed text loses different characters by encoding: Shift_JIS holds the two Japanese
    // ones but not the accented letter, dash or euro sign, and ISO-8859-15 holds the euro sign
    // that ISO-8859-1 lacks. An unknown name still gives an answer, with the accented letter lost
    // and "a" kept.
    const Case cases[] = {
        {"shift_jis", kMixed, {QStringLiteral("\u00E9"), QStringLiteral("\u2013"), QStringLiteral("\u20AC")}},
        {"ISO-8859-1",
         kMixed,
         {QStringLiteral("\u2013"), QStringLiteral("\u65E5"), QStringLiteral("\u672C"),
          QStringLiteral("\u20AC")}},
        {"iso-8859-15",
         kMixed,
         {QStringLiteral("\u2013"), QStringLiteral("\u65E5"), QStringLiteral("\u672C")}},
        {"UTF-8", kMixed + kEmoji, {}},
        {"UTF-8", kLoneHalf, {kLoneHalf}},
        {"no-such-encoding", QStringLiteral("a\u00E9"), {QStringLiteral("\u00E9")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(unencodableCharacters(c.text, c.encoding), c.lost) << c.encoding.toStdString();
}

TEST(EncodingCheck, CharacterListShowsTheCodePoints) {
    EXPECT_EQ(characterListText({QStringLiteral("\u65E5"), QStringLiteral("\u672C")}),
              QStringLiteral("\u65E5 (U+65E5), \u672C (U+672C)"));
    // The two UTF-16 units of the pair form one entry with one code point.
    EXPECT_EQ(characterListText({kEmoji}), kEmoji + QStringLiteral(" (U+1F600)"));
    // Characters without a visible form are named by their code point alone.
    EXPECT_EQ(characterListText({QStringLiteral("\u200D"), kLoneHalf}), QStringLiteral("U+200D, U+D800"));
    EXPECT_EQ(characterListText({}), QString());
}

} // namespace
