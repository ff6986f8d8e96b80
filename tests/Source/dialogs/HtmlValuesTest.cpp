// Attribute values and text the element dialogs write stay what the user typed: one value, text
// as text.
#include "dialogs/common/HtmlValues.h"

#include <gtest/gtest.h>

using TamselDialogs::AttributePart;
using TamselDialogs::EscapeHtmlText;

namespace {

TEST(HtmlValuesTest, EachValueStaysOneValue) {
    const struct {
        const char* value;
        const char* part;
    } cases[] = {
        {"100%", " width=100%"},
        {"#FF0000", " width=#FF0000"},
        {"a-b_c.d:e/f", " width=a-b_c.d:e/f"},
        // Empty: left out, so that the next attribute does not become this one's value.
        {"", ""},
        {"50 size=9", " width=\"50 size=9\""},
        {"a\"b<c&d>", " width=\"a&quot;b&lt;c&amp;d>\""},
        {"\xc3\xa9t\xc3\xa9", " width=\"\xc3\xa9t\xc3\xa9\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AttributePart(QStringLiteral("width"), QString::fromUtf8(c.value)),
                  QString::fromUtf8(c.part))
            << c.value;
}

TEST(HtmlValuesTest, TextIsEscapedAsText) {
    EXPECT_EQ(EscapeHtmlText(QStringLiteral("a<b & c>d")), QStringLiteral("a&lt;b &amp; c&gt;d"));
    EXPECT_EQ(EscapeHtmlText(QStringLiteral("&lt;")), QStringLiteral("&amp;lt;"));
}

TEST(HtmlValuesTest, QuotedValuesKeepTheirMarkupWhole) {
    EXPECT_EQ(TamselDialogs::QuotedAttributeValue(QStringLiteral("Say \"cheese\" & <smile>")),
              QStringLiteral("\"Say &quot;cheese&quot; &amp; &lt;smile>\""));
    EXPECT_EQ(TamselDialogs::QuotedAttributeValue(QString()), QStringLiteral("\"\""));
}

} // namespace
