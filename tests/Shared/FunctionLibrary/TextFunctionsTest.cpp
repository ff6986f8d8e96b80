#include "FunctionLibrary/TextFunctions.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace FunctionLibrary;

namespace {

struct TextCase {
    QString input;
    QString expected;
};

} // namespace

TEST(TextFunctionsTest, QuotingShowsTheValueAsTextWithoutEscaping) {
    EXPECT_EQ(QuoteText(QStringLiteral("It's")), QStringLiteral("'It's'"));
    const std::vector<std::pair<QVariant, QString>> cases = {
        {QVariant(QStringLiteral("say \"hi\"")), QStringLiteral("\"say \"hi\"\"")},
        {QVariant(5), QStringLiteral("\"5\"")},
        {QVariant(2.5), QStringLiteral("\"2.5\"")},
        {QVariant(true), QStringLiteral("\"True\"")},
        {QVariant(), QStringLiteral("\"\"")},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(DoubleQuote(value), expected) << expected.toStdString();
}

TEST(TextFunctionsTest, StrippingPunctuationAndSchemes) {
    EXPECT_EQ(StripPunctuation(QStringLiteral("&File...")), QStringLiteral("File"));
    EXPECT_EQ(StripPunctuation(QStringLiteral("a.b&c:d-e")), QStringLiteral("abcd-e"));

    const std::vector<TextCase> schemes = {
        {QStringLiteral("file://C:\\a.gif"), QStringLiteral("C:\\a.gif")},
        {QStringLiteral("  file:///home/u/a.gif  "), QStringLiteral("/home/u/a.gif")},
        {QStringLiteral("http://host//x"), QStringLiteral("host//x")},
        {QStringLiteral(" /plain/path "), QStringLiteral("/plain/path")},
        {QString(), QString()},
    };
    for (const auto& c : schemes)
        EXPECT_EQ(StripURLScheme(c.input), c.expected) << c.input.toStdString();
}

TEST(TextFunctionsTest, MakeURLSafeReplacesEveryUnsafeCharacterPassByPass) {
    EXPECT_EQ(MakeURLSafe(QStringLiteral("a b&c"), QStringLiteral("_")), QStringLiteral("a_b_c"));
    const QString unsafe = QStringLiteral(" &:;<'?>%@#\"![]^{}|~+=");
    EXPECT_EQ(MakeURLSafe(QStringLiteral("A") + unsafe + QStringLiteral("z"), QStringLiteral("-")),
              QStringLiteral("A") + QString(unsafe.size(), QLatin1Char('-')) + QStringLiteral("z"));
    EXPECT_EQ(MakeURLSafe(QStringLiteral("Keep/Case.htm"), QStringLiteral("_")),
              QStringLiteral("Keep/Case.htm"));
    // The blank's replacement holds "%", which its own later pass replaces again.
    EXPECT_EQ(MakeURLSafe(QStringLiteral("a b"), QStringLiteral("%20")), QStringLiteral("a%2020b"));
}

TEST(TextFunctionsTest, TrimBlanksRemovesSpacesOnly) {
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("  a b  "), QStringLiteral("a b")},
        {QStringLiteral("    "), QString()},
        {QString(), QString()},
        {QStringLiteral("\tkey\r\n"), QStringLiteral("\tkey\r\n")},
        {QStringLiteral(" \u00A0x\u00A0 "), QStringLiteral("\u00A0x\u00A0")},
    };
    for (const auto& [text, trimmed] : cases)
        EXPECT_EQ(TrimBlanks(text), trimmed) << text.toStdString();
}

TEST(TextFunctionsTest, BufferTexts) {
    EXPECT_EQ(TrimAtNull(QStringLiteral("abc")), QString());
    EXPECT_EQ(TrimAtNull(QStringLiteral("ab") + QChar(0) + QStringLiteral("cd")), QStringLiteral("ab"));
    EXPECT_EQ(TrimAtNull(QString(3, QChar(0))), QString());

    const QByteArray bytes("A\xE9\x80\x00"
                           "B",
                           5);
    EXPECT_EQ(AnsiBufferToString(bytes, 3), QStringLiteral("A\u00E9\u20AC"));
    EXPECT_EQ(AnsiBufferToString(bytes, 5), QStringLiteral("A\u00E9\u20AC") + QChar(0) + QStringLiteral("B"));
    EXPECT_EQ(AnsiBufferToString(bytes, 50).size(), 5);
    EXPECT_EQ(AnsiBufferToString(bytes, 0), QString());
    EXPECT_EQ(AnsiBufferToString(bytes, -1), QString());
}

TEST(TextFunctionsTest, CountingCharactersAndWords) {
    EXPECT_EQ(CountCharacter(QStringLiteral("a"), QStringLiteral("banana")), 3);
    EXPECT_EQ(CountCharacter(QStringLiteral("A"), QStringLiteral("banana")), 0);
    EXPECT_EQ(CountCharacter(QStringLiteral("an"), QStringLiteral("banana")), 0);
    EXPECT_EQ(CountCharacter(QString(), QStringLiteral("banana")), 0);

    const std::vector<std::pair<QString, qint32>> words = {
        {QString(), 0},
        {QStringLiteral("   "), 0},
        {QStringLiteral("one"), 1},
        {QStringLiteral("one two"), 2},
        {QStringLiteral("one  two"), 2},
        {QStringLiteral("  one two  "), 2},
        {QStringLiteral("a\r\nb"), 2},
        {QStringLiteral("\tone\ttwo three\n"), 3},
        {QStringLiteral("one\t \ttwo"), 2},
    };
    for (const auto& [text, count] : words)
        EXPECT_EQ(CountWords(text), count) << text.toStdString();
}

TEST(TextFunctionsTest, HexPadPadsAndCutsToTheDigitCount) {
    EXPECT_EQ(HexPad(255, 4), QStringLiteral("00FF"));
    EXPECT_EQ(HexPad(74565, 4), QStringLiteral("2345"));
    EXPECT_EQ(HexPad(static_cast<qint16>(-1), 4), QStringLiteral("FFFF"));
    EXPECT_EQ(HexPad(static_cast<qint16>(-1), 8), QStringLiteral("0000FFFF"));
    EXPECT_EQ(HexPad(-1, 8), QStringLiteral("FFFFFFFF"));
    EXPECT_EQ(HexPad(-1, 4), QStringLiteral("FFFF"));
    EXPECT_EQ(HexPad(0xABCDEF, 10), QStringLiteral("0000ABCDEF"));
    EXPECT_EQ(HexPad(10, 1), QStringLiteral("A"));
    EXPECT_EQ(HexPad(10, 0), QString());
}

TEST(TextFunctionsTest, NewGUIDTextIsUpperCaseHexInMemoryWordOrder) {
    const QString dashed = NewGUIDText(true);
    ASSERT_EQ(dashed.size(), 36);
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"))
            .match(dashed)
            .hasMatch())
        << dashed.toStdString();
    // The third field is one word and keeps the version digit in front; in the fourth the two
    // bytes are swapped, so the variant digit is its third character.
    EXPECT_EQ(dashed.at(14), QLatin1Char('4'));
    EXPECT_TRUE(QStringLiteral("89AB").contains(dashed.at(21))) << dashed.toStdString();

    const QString plain = NewGUIDText(false);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{32}$")).match(plain).hasMatch());
    EXPECT_NE(plain, NewGUIDText(false));
}

TEST(TextFunctionsTest, KeyFilters) {
    for (const int key : std::initializer_list<int>{8, 13, '0', '9', 'A', 'Z', 'a', 'z', '-', '_'})
        EXPECT_TRUE(IsIdentifierKey(key)) << key;
    for (const int key : std::initializer_list<int>{' ', '.', '/', 0xE9, 0})
        EXPECT_FALSE(IsIdentifierKey(key)) << key;

    for (const int key : std::initializer_list<int>{'"', '*', '/', ':', '<', '>', '?', '\\', '|'})
        EXPECT_FALSE(IsFileNameKey(key)) << key;
    for (const int key : std::initializer_list<int>{' ', 'a', '.', '-', 0xE9, 8})
        EXPECT_TRUE(IsFileNameKey(key)) << key;

    for (const int key : std::initializer_list<int>{'0', '5', '9', 8, 13}) {
        EXPECT_TRUE(IsNumericKey(key, false)) << key;
        EXPECT_TRUE(IsNumericKey(key, true)) << key;
    }
    for (const int key : std::initializer_list<int>{'.', ','}) {
        EXPECT_FALSE(IsNumericKey(key, false)) << key;
        EXPECT_TRUE(IsNumericKey(key, true)) << key;
    }
    EXPECT_FALSE(IsNumericKey('a', true));
    EXPECT_FALSE(IsNumericKey('-', true));
}

TEST(TextFunctionsTest, NumberValueReadsTheLeadingNumber) {
    const std::vector<std::pair<QString, double>> cases = {
        {QStringLiteral("7b"), 7},          {QString(), 0},
        {QStringLiteral("  12.5x"), 12.5},  {QStringLiteral("-1"), -1},
        {QStringLiteral("+3"), 3},          {QStringLiteral(".5"), 0.5},
        {QStringLiteral("1e3"), 1000},      {QStringLiteral("1e"), 1},
        {QStringLiteral("abc"), 0},         {QStringLiteral("True"), 0},
        {QStringLiteral("&HFF"), 255},      {QStringLiteral("&hffff"), -1},
        {QStringLiteral("&H10000"), 65536}, {QStringLiteral("&HFFFFFFFF"), -1},
        {QStringLiteral("1 2"), 1},
    };
    for (const auto& [text, value] : cases)
        EXPECT_DOUBLE_EQ(NumberValue(text), value) << text.toStdString();
}

TEST(TextFunctionsTest, ValueTextsOfNumbers) {
    const std::vector<std::pair<QVariant, QString>> cases = {
        {QVariant(2.5), QStringLiteral("2.5")},
        {QVariant(1e20), QStringLiteral("1E+20")},
        {QVariant(0.0001), QStringLiteral("0.0001")},
        {QVariant(0.00001), QStringLiteral("1E-05")},
        {QVariant(-3), QStringLiteral("-3")},
        {QVariant(123456789012345.0), QStringLiteral("123456789012345")},
        {QVariant(false), QStringLiteral("False")},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(ValueText(value), text) << text.toStdString();
    EXPECT_EQ(SingleText(1234567.0f), QStringLiteral("1234567"));
    EXPECT_EQ(SingleText(12345678901.0f), QStringLiteral("1.234568E+10"));
    EXPECT_EQ(SingleText(0.5f), QStringLiteral("0.5"));
}
