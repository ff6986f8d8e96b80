// Which links lead to a moved page file and how they are rewritten: the path arithmetic, the
// matching rule, and the rewrite in a page's own text.
#include "editor/LinkRewrite.h"
#include "editor/LinkUpdate.h"
#include "editor/PageLinkText.h"

#include <gtest/gtest.h>

using TamselEditor::LinkKinds;
using TamselEditor::LinkRewrite;

namespace {

// Checks link rewriting in three layers, from plain path joining to whole page text. ResolvePath
// joins a folder and a relative path into one normalised path. LinkRewrite decides whether a
// single link value leads to the moved file and, if so, returns its replacement.
// RewriteLinksInText applies such a rule to the link attributes in a page and reports whether
// anything changed.
TEST(ResolvePathTest, JoinsAndAppliesParentSegments) {
    // The result uses forward slashes and has no empty segments, so a leading slash is lost too.
    // Each ".." removes the segment before it: C:, site, f, .., index.htm gives C:/site/index.htm.
    // With nothing left to remove, it is dropped, as in the third row. A "." segment stays, and
    // blanks around a segment go. An http or file prefix vanishes in either part, but a path with
    // a drive is still appended to the folder and does not replace it.
    const struct {
        const char* folder;
        const char* path;
        const char* resolved;
    } cases[] = {
        {"C:\\site\\f", "..\\index.htm", "C:/site/index.htm"},
        {"C:/site/f", "../index.htm", "C:/site/index.htm"},
        {"C:\\site", "../../../x.htm", "x.htm"},
        {"", "a//b.htm", "a/b.htm"},
        {"C:\\site\\", "", "C:/site"},
        {"C:\\site", "file:///C:/site/index.htm", "C:/site/C:/site/index.htm"},
        {"http://x.test/a", "b.htm", "x.test/a/b.htm"},
        {"a", "./b.htm", "a/./b.htm"},
        {"a", "  b.htm  /", "a/b.htm"},
        {"/srv/preview", "HTTP://x.test/c.htm", "srv/preview/x.test/c.htm"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TamselEditor::ResolvePath(QString::fromLatin1(c.folder), QString::fromLatin1(c.path)),
                  QString::fromLatin1(c.resolved))
            << c.folder << " + " << c.path;
}

TEST(LinkRewriteTest, OnlyLinksToTheSameFileMatchAndKeepTheirQueryAndFragment) {
    // The arguments are the file that links must lead to, the folder of the page holding the link,
    // and the text that replaces the path.
    const LinkRewrite top(QStringLiteral("/p/preview/index.htm"), QStringLiteral("/p/preview"),
                          QStringLiteral("page_3.htm"));
    // Same file seen from a subfolder. Here "index.htm" means /p/preview/f/index.htm and must not
    // match, while "../index.htm" does.
    const LinkRewrite inFolder(QStringLiteral("/p/preview/index.htm"), QStringLiteral("/p/preview/f"),
                               QStringLiteral("../page_3.htm"));
    const struct {
        // The rows refer to the two rules above and do not copy them, so those must outlive the
        // table.
        const LinkRewrite& rewrite;
        const char* value;
        const char* rewritten; // nullptr: no match
    } cases[] = {
        {top, "index.htm", "page_3.htm"},
        {top, "INDEX.HTM", "page_3.htm"},
        {top, "index.htm#top", "page_3.htm#top"},
        {top, "index.htm?a=1&b=2", "page_3.htm?a=1&b=2"},
        {top, "file:///p/preview/index.htm", "page_3.htm"},
        {top, "/p/preview/index.htm", "page_3.htm"},
        {top, "./index.htm", "page_3.htm"},
        {top, "ind%65x.htm", "page_3.htm"},
        {top, "../preview/index.htm", "page_3.htm"},
        {top, " index.htm ", "page_3.htm"},
        {inFolder, "../index.htm", "../page_3.htm"},
        {inFolder, "index.htm", nullptr},
        {top, "page_10.htm", nullptr},
        {top, "index.html", nullptr},
        {top, "index.htm.bak", nullptr},
        {top, "http://x.test/index.htm", nullptr},
        {top, "mailto:index.htm", nullptr},
        {top, "#top", nullptr},
        {top, "", nullptr},
        {top, "f/index.htm", nullptr},
    };
    for (const auto& c : cases) {
        const std::optional<QString> result = c.rewrite.rewritten(QString::fromLatin1(c.value));
        // value_or keeps a missing match from being dereferenced and gives a readable failure. In
        // the other branch the message is only evaluated when the check fails, which is when a
        // value exists.
        if (c.rewritten)
            EXPECT_EQ(result.value_or(QStringLiteral("(no match)")), QString::fromLatin1(c.rewritten))
                << c.value;
        else
            EXPECT_FALSE(result.has_value()) << c.value << " became " << result->toStdString();
    }
}

TEST(LinkTextTest, OnlyTheMatchingValuesChangeInTheirOwnQuotes) {
    // The space in the new name forces quotes around a value that had none.
    const LinkRewrite rewrite(QStringLiteral("/p/index.htm"), QStringLiteral("/p"),
                              QStringLiteral("new page.htm"));
    const LinkRewrite plain(QStringLiteral("/p/index.htm"), QStringLiteral("/p"),
                            QStringLiteral("page_3.htm"));
    const struct {
        const char* what;
        const LinkRewrite& rewrite;
        // Both covers anchors and frame sources, while FrameSources leaves a matching anchor in
        // the same text alone. A frame tag counts only inside a frameset, and area and img values
        // stay as they are under either kind.
        LinkKinds kinds;
        const char* text;
        const char* expected;
    } cases[] = {
        {"double quotes", plain, LinkKinds::Both, "<a href=\"index.htm\">x</a>",
         "<a href=\"page_3.htm\">x</a>"},
        {"single quotes", plain, LinkKinds::Both, "<A HREF='index.htm#top'>x</A>",
         "<A HREF='page_3.htm#top'>x</A>"},
        {"unquoted", plain, LinkKinds::Both, "<a href=index.htm>x</a>", "<a href=page_3.htm>x</a>"},
        {"unquoted needing quotes", rewrite, LinkKinds::Both, "<a href=index.htm>x</a>",
         "<a href=\"new page.htm\">x</a>"},
        {"character references", plain, LinkKinds::Both, "<a href=\"index.htm?a=1&amp;b=2\">x</a>",
         "<a href=\"page_3.htm?a=1&amp;b=2\">x</a>"},
        {"comment and script", plain, LinkKinds::Both,
         "<!-- <a href=\"index.htm\"> --><script>var s = '<a href=\"index.htm\">';</script>",
         "<!-- <a href=\"index.htm\"> --><script>var s = '<a href=\"index.htm\">';</script>"},
        {"area and img", plain, LinkKinds::Both, "<area href=\"index.htm\"><img src=\"index.htm\">",
         "<area href=\"index.htm\"><img src=\"index.htm\">"},
        {"frame in a frameset", plain, LinkKinds::Both,
         "<frameset><frame src=\"index.htm\" name=a></frameset><noframes><body><img src=\"index.htm\">"
         "<a href=index.htm>x</a></body></noframes>",
         "<frameset><frame src=\"page_3.htm\" name=a></frameset><noframes><body><img src=\"index.htm\">"
         "<a href=page_3.htm>x</a></body></noframes>"},
        {"frame sources only", plain, LinkKinds::FrameSources,
         " <frameset><frame src=index.htm></frameset><a href=\"index.htm\">",
         " <frameset><frame src=page_3.htm></frameset><a href=\"index.htm\">"},
        {"a frame outside a frameset", plain, LinkKinds::Both, "<frame src=\"index.htm\">",
         "<frame src=\"index.htm\">"},
    };
    for (const auto& c : cases) {
        // Starts at false for each row, so a change in one row cannot carry over into the next.
        bool changed = false;
        const QString text = QString::fromLatin1(c.text);
        const QString result = TamselEditor::RewriteLinksInText(text, c.rewrite, c.kinds, changed);
        EXPECT_EQ(result, QString::fromLatin1(c.expected)) << c.what;
        // The flag must agree with the text in both directions: set when a link was replaced, and
        // still false when a matching value sits only in a comment, a script or another tag.
        EXPECT_EQ(changed, result != text) << c.what;
    }
}

} // namespace
