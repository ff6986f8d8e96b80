// The tag scanner that changes page files in place: which tags it gives, where their values lie,
// and how character references are decoded.
#include "cvSupp/TagScanner.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>

using cvSupp::DecodeCharacterReferences;
using cvSupp::ScannedAttribute;
using cvSupp::ScannedTag;
using cvSupp::TagScanner;

namespace {

// "a href=x title=t /a": each tag's name (end tags with "/") and its attributes, decoded.
QString Describe(const QList<ScannedTag>& tags) {
    QStringList parts;
    for (const ScannedTag& tag : tags) {
        QString part = (tag.closing ? u"/"_qs : QString()) + tag.name;
        for (const ScannedAttribute& attribute : tag.attributes)
            part += u' ' + attribute.name + (attribute.valueStart < 0 ? QString() : u'=' + attribute.value);
        parts.append(part);
    }
    return parts.join(u" | "_qs);
}

struct ScanCase {
    const char* what;
    const char16_t* text;
    const char16_t* tags;
};

class TagScannerTest : public testing::TestWithParam<ScanCase> {};

TEST_P(TagScannerTest, GivesTheTagsAndWhereTheirValuesLie) {
    const QString text = QString::fromUtf16(GetParam().text);
    const QList<ScannedTag> tags = TagScanner::Scan(text);
    EXPECT_EQ(Describe(tags), QString::fromUtf16(GetParam().tags));
    for (const ScannedTag& tag : tags) {
        const QString whole = text.mid(tag.start, tag.end - tag.start);
        EXPECT_TRUE(whole.startsWith(u'<') && whole.endsWith(u'>')) << whole.toStdString();
        for (const ScannedAttribute& attribute : tag.attributes) {
            if (attribute.valueStart < 0)
                continue;
            const QString raw = text.mid(attribute.valueStart, attribute.valueLength);
            EXPECT_EQ(DecodeCharacterReferences(raw), attribute.value);
            if (!attribute.quote.isNull()) {
                EXPECT_EQ(text[attribute.valueStart - 1], attribute.quote);
                EXPECT_EQ(text[attribute.valueStart + attribute.valueLength], attribute.quote);
            }
        }
    }
    // Tag by tag, the same tags: nothing of one tag stays on the next.
    QList<ScannedTag> visited;
    TagScanner::Visit(text, [&](const ScannedTag& tag) {
        visited.append(tag);
        return true;
    });
    EXPECT_EQ(Describe(visited), Describe(tags));
    ASSERT_EQ(visited.size(), tags.size());
    for (qsizetype i = 0; i < tags.size(); ++i) {
        EXPECT_EQ(visited[i].start, tags[i].start);
        EXPECT_EQ(visited[i].end, tags[i].end);
        for (qsizetype a = 0; a < std::min(visited[i].attributes.size(), tags[i].attributes.size()); ++a)
            EXPECT_EQ(visited[i].attributes[a].valueStart, tags[i].attributes[a].valueStart);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pages, TagScannerTest,
    testing::Values(
        ScanCase{"quoting", u"<A HREF=\"a.htm\" title='say \"hi\"' id=x checked>t</A>",
                 u"a HREF=a.htm title=say \"hi\" id=x checked | /a"},
        ScanCase{"blanks around the equals sign and a > inside quotes",
                 u"<a\thref = \"x\"\r\n title=\"1>2\" >", u"a href=x title=1>2"},
        ScanCase{"references decoded", u"<a href=\"a&amp;b&#47;c&#x41;\" name=caf&eacute;>",
                 u"a href=a&b/cA name=café"},
        ScanCase{"comments and declarations give no tags",
                 u"<!DOCTYPE html><?xml version=\"1.0\"?><!-- <a href=x> --><p>", u"p"},
        ScanCase{"script text is skipped up to its end tag",
                 u"<script>var s = \"<a href=x></script2>\";</ScRiPt ><i>", u"script | /script | i"},
        ScanCase{"style, title and textarea text is skipped",
                 u"<style>a<b{}</style><title>x <b> y</title><textarea><a href=t></textarea>",
                 u"style | /style | title | /title | textarea | /textarea"},
        ScanCase{"a NOFRAMES body is markup", u"<noframes><a href=x>x</a></noframes>",
                 u"noframes | a href=x | /a | /noframes"},
        ScanCase{"a < that starts no tag is text", u"1 < 2, <3 and </ 4 <b>", u"b"},
        ScanCase{"an unterminated tag at the end gives none", u"<p><a href=\"x>", u"p"},
        ScanCase{"a script without end tag hides the rest", u"<script>x<a href=y>", u"script"},
        ScanCase{"an unterminated comment hides the rest", u"<b><!-- <a href=x>", u"b"},
        ScanCase{"a self-closing slash is no attribute", u"<br/><img src=a.gif />", u"br | img src=a.gif"},
        ScanCase{"a start tag after an end tag and after attributes", u"<a href=x></a><b><i id=1 class=c><p>",
                 u"a href=x | /a | b | i id=1 class=c | p"}),
    [](const testing::TestParamInfo<ScanCase>& info) { return "case" + std::to_string(info.index); });

TEST(TagScannerAttribute, IsFoundByNameWithoutRegardToCase) {
    const QList<ScannedTag> tags = TagScanner::Scan(u"<a Href=one HREF=two>");
    ASSERT_EQ(tags.size(), 1);
    ASSERT_NE(tags[0].attribute(u"href"), nullptr);
    EXPECT_EQ(tags[0].attribute(u"href")->value, u"one"_qs);
    EXPECT_EQ(tags[0].attribute(u"name"), nullptr);
}

TEST(TagScannerVisit, StopsWhenTheVisitorSaysSo) {
    QStringList seen;
    TagScanner::Visit(u"<a><b><c><d>", [&](const ScannedTag& tag) {
        seen.append(tag.name);
        return tag.name != u"b";
    });
    EXPECT_EQ(seen, (QStringList{u"a"_qs, u"b"_qs}));
}

TEST(TagScannerOptions, SkipsTheNoFramesBodyOnlyWhenAsked) {
    const QString text = u"<frameset><frame src=a><noframes><body><img src=x></noframes><frame src=b>"
                         u"<noframes><p>never closed"_qs;
    const auto names = [](const QList<ScannedTag>& tags) {
        QStringList list;
        for (const ScannedTag& tag : tags)
            list.append((tag.closing ? u"/"_qs : QString()) + tag.name);
        return list.join(u' ');
    };
    EXPECT_EQ(names(TagScanner::Scan(text, {.skipNoFrames = true})),
              u"frameset frame noframes /noframes frame noframes"_qs);
    EXPECT_EQ(names(TagScanner::Scan(text)),
              u"frameset frame noframes body img /noframes frame noframes p"_qs);
}

TEST(DecodeCharacterReferences, DecodesWhatBrowsersDecodeAndKeepsTheRest) {
    const struct {
        const char16_t* text;
        const char16_t* decoded;
    } cases[] = {
        {u"&amp;&lt;&gt;&quot;&apos;", u"&<>\"'"},
        {u"&#10003;&#x2713;&#X2713", u"✓✓✓"},
        {u"&#150;&#128;", u"–€"},
        {u"&nbsp;&copy;&yuml;&hellip;", u"\u00a0©ÿ…"},
        {u"&#0;&#xD800;&#99999999;", u"\ufffd\ufffd\ufffd"},
        {u"&bogus; & x &#; &amp", u"&bogus; & x &#; &amp"},
    };
    for (const auto& each : cases)
        EXPECT_EQ(DecodeCharacterReferences(QString::fromUtf16(each.text)), QString::fromUtf16(each.decoded))
            << QString::fromUtf16(each.text).toStdString();
}

} // namespace
