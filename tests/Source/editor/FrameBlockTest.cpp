#include "editor/FrameBlock.h"
#include "support/EditorFixture.h"

#include <gtest/gtest.h>

using namespace TamselEditor;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// A block as the frameset designer writes it.
QString designerBlock(const QString& name, const QString& rows) {
    return FrameBlockStart + kCrLf + QStringLiteral("<frameset name=\"%1\" rows=\"%2\">").arg(name, rows) +
           kCrLf + QStringLiteral("<frame name=\"top\" src=\"top.htm\">") + kCrLf +
           QStringLiteral("<frame name=\"main\" src=\"main.htm\">") + kCrLf + QStringLiteral("</frameset>") +
           kCrLf + FrameBlockEnd + kCrLf;
}

const QString kHead = QStringLiteral("<html><head><title>T</title></head>\r\n");
const QString kBody = QStringLiteral("<body bgcolor=\"#ffffff\">\r\n<p>Hi</p>\r\n</body>");
const QString kPage = kHead + kBody + QStringLiteral("\r\n</html>");

// The page in live form with the block: the block where the body began, the body in NOFRAMES.
QString livePage(const QString& block) {
    return kHead + block + kCrLf + QStringLiteral("<noFrames>") + kCrLf + kBody + kCrLf +
           QStringLiteral("</noFrames>") + kCrLf + QStringLiteral("\r\n</html>");
}

TEST(FrameBlockTest, AFramesPageGoesBetweenItsLiveAndItsEditingForm) {
    const QString block = designerBlock(QStringLiteral("Top"), QStringLiteral("20%,*"));
    const QString live = WriteFrameBlock(block, kPage);
    EXPECT_EQ(live, livePage(block));

    const QString editing = CommentFrameset(live);
    EXPECT_TRUE(editing.contains(FrameBlockStart + kCrLf + QStringLiteral("<!-- <frameset name=\"Top\"")));
    EXPECT_TRUE(editing.contains(QStringLiteral("</frameset> -->\r\n") + FrameBlockEnd));
    EXPECT_TRUE(editing.contains(QStringLiteral("<!-- <noFrames> -->\r\n<body")));
    // What follows the BODY's content, from its end tag on, is held in one last comment.
    EXPECT_TRUE(
        editing.endsWith(QStringLiteral("<p>Hi</p>\r\n<!-- </body>\r\n</noFrames>\r\n\r\n</html> -->")));
    // Back to the live form: the same text.
    const QString expected = live;
    EXPECT_EQ(UncommentFrameset(editing), expected);
    EXPECT_EQ(UncommentFrameset(live), live);
    EXPECT_EQ(CommentFrameset(kPage), kPage);

    // Commenting twice needs uncommenting twice; each removes one level.
    const QString twice = CommentFrameset(editing);
    EXPECT_TRUE(twice.contains(QStringLiteral("<!-- <!-- <frameset")));
    EXPECT_TRUE(twice.contains(QStringLiteral("</frameset> --> -->")));
    EXPECT_TRUE(twice.contains(QStringLiteral("<!-- <!-- <noFrames> --> -->")));
    EXPECT_EQ(UncommentFrameset(twice), editing);
    EXPECT_EQ(UncommentFrameset(UncommentFrameset(twice)), expected);
}

TEST(FrameBlockTest, MarkersAndTagsAreFoundInAnyCase) {
    const QString upper = QStringLiteral("<HTML><FRAMESET ROWS=\"*,*\"><FRAME SRC=\"a.htm\"></FRAMESET>"
                                         "<NOFRAMES><BODY>x</BODY></NOFRAMES></HTML>");
    const QString editing = CommentFrameset(upper);
    EXPECT_EQ(editing, QStringLiteral("<HTML><!-- <FRAMESET ROWS=\"*,*\"><FRAME SRC=\"a.htm\"></FRAMESET> -->"
                                      "<!-- <NOFRAMES> --><BODY>x<!-- </BODY></NOFRAMES></HTML> -->"));
    EXPECT_EQ(UncommentFrameset(editing), upper);

    // An old block whose markers are written in other letter cases is replaced all the same.
    QString shouting = livePage(designerBlock(QStringLiteral("Old"), QStringLiteral("*")));
    shouting.replace(FrameBlockStart, FrameBlockStart.toUpper());
    shouting.replace(FrameBlockEnd, FrameBlockEnd.toLower());
    const QString block = designerBlock(QStringLiteral("New"), QStringLiteral("50%,*"));
    const QString rewritten = WriteFrameBlock(block, shouting);
    EXPECT_FALSE(rewritten.contains(QStringLiteral("Old")));
    EXPECT_TRUE(rewritten.startsWith(kHead + block + kCrLf + kCrLf + QStringLiteral("<noFrames>")));
}

TEST(FrameBlockTest, ANewBlockTakesTheOldOnesPlace) {
    const QString first = designerBlock(QStringLiteral("Top"), QStringLiteral("20%,*"));
    const QString second = designerBlock(QStringLiteral("Left"), QStringLiteral("*"));
    const struct {
        const char* what;
        QString html;
        QString expected;
    } cases[] = {
        {"a page without a body gets the block at its end", QStringLiteral("<html>no body</html>"),
         QStringLiteral("<html>no body</html>") + second},
        // The old block up to its end marker goes; the line break after it stays, after the new one's.
        {"a live page", livePage(first),
         kHead + second + kCrLf + kCrLf + QStringLiteral("<noFrames>") + kCrLf + kBody + kCrLf +
             QStringLiteral("</noFrames>") + kCrLf + kCrLf + QStringLiteral("</html>")},
        {"a page in editing form comes back live", CommentFrameset(livePage(first)),
         UncommentFrameset(CommentFrameset(kHead + second + kCrLf + kCrLf + QStringLiteral("<noFrames>") +
                                           kCrLf + kBody + kCrLf + QStringLiteral("</noFrames>") + kCrLf +
                                           kCrLf + QStringLiteral("</html>")))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WriteFrameBlock(second, c.html), c.expected);
    }
}

// A FRAMESET made by hand or by another program has no markers: the block takes its place, so
// that the page keeps one FRAMESET, and a NOFRAMES inside it stays after the block.
TEST(FrameBlockTest, AFramesetWithoutMarkersIsReplaced) {
    const QString block = designerBlock(QStringLiteral("New"), QStringLiteral("*"));
    const QString noFrames = QStringLiteral("<NOFRAMES><body><p>Old &amp; plain</p></body></NOFRAMES>");
    const QString inside = QStringLiteral("<FRAMESET cols=\"30%,*\">\r\n<frame src=\"a.htm\">\r\n") +
                           noFrames + QStringLiteral("\r\n</FRAMESET>");
    const QString outside = QStringLiteral("<frameset rows=\"*\"><frame src=\"a.htm\"></frameset>");
    const QString tail = QStringLiteral("\r\n<!-- kept -->\r\n</html>");
    const struct {
        const char* what;
        QString html;
        QString expected;
    } cases[] = {
        {"live, NOFRAMES inside", kHead + inside + tail, kHead + block + noFrames + kCrLf + tail},
        {"live, no NOFRAMES", kHead + outside + tail, kHead + block + tail},
        {"live, NOFRAMES after it", kHead + outside + noFrames + tail, kHead + block + noFrames + tail},
        {"editing form, NOFRAMES inside", CommentFrameset(kHead + inside + tail),
         kHead + block + noFrames + kCrLf + tail},
        {"editing form, no NOFRAMES",
         kHead + QStringLiteral("<!-- ") + outside + QStringLiteral(" -->") + tail, kHead + block + tail},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString written = WriteFrameBlock(block, c.html);
        EXPECT_EQ(written, c.expected);
        EXPECT_EQ(written.count(QStringLiteral("<frameset"), Qt::CaseInsensitive), 1);
    }
}

TEST(FrameBlockTest, TheFramesetIsCutFromEitherForm) {
    const QString live = livePage(designerBlock(QStringLiteral("Top"), QStringLiteral("20%,*")));
    const QString frameset = QStringLiteral("<frameset name=\"Top\" rows=\"20%,*\">\r\n<frame name=\"top\" "
                                            "src=\"top.htm\">\r\n<frame name=\"main\" "
                                            "src=\"main.htm\">\r\n</frameset>");
    QString text = live;
    EXPECT_EQ(ExtractFrameset(text), frameset);
    EXPECT_EQ(text, live);
    text = CommentFrameset(live);
    EXPECT_EQ(ExtractFrameset(text), frameset);
    EXPECT_EQ(text, UncommentFrameset(CommentFrameset(live)));
    text = kPage;
    EXPECT_EQ(ExtractFrameset(text), QString());
    EXPECT_EQ(text, kPage);

    EXPECT_EQ(GetFramesetHead(live), live.left(live.indexOf(QStringLiteral("</frameset>")) + 11));
    EXPECT_EQ(GetFramesetHead(kPage), QString());
}

// The text outside the comments of an HTML text, as a parser reads it: a comment ends at the first
// "-->" after its "<!--".
QString outsideComments(const QString& html) {
    QString text;
    qsizetype pos = 0;
    for (qsizetype open = html.indexOf(QStringLiteral("<!--")); open >= 0;
         open = html.indexOf(QStringLiteral("<!--"), pos)) {
        text += html.mid(pos, open - pos);
        const qsizetype close = html.indexOf(QStringLiteral("-->"), open + 4);
        if (close < 0)
            return text;
        pos = close + 3;
    }
    return text + html.mid(pos);
}

// A frameset held as comments keeps whatever it holds: its own comments, text that looks like the
// escapes, and NOFRAMES inside it, whose content is left outside the comments for editing. Each
// page comes back exactly.
TEST(FrameBlockTest, AFramesetHeldAsCommentsKeepsWhatItHolds) {
    const QString frames = QStringLiteral("<frameset rows=\"30%,*\">\r\n<frame name=\"a\" src=\"a.htm\">\r\n"
                                          "<frame name=\"b\" src=\"b.htm\">\r\n");
    const struct {
        const char* what;
        QString html;
        QString editable; // what stands outside the comments after the head
    } cases[] = {
        {"NOFRAMES inside the frameset",
         kHead + frames +
             QStringLiteral(
                 "<NOFRAMES>\r\n<body><p>No frames</p></body>\r\n</NOFRAMES>\r\n</frameset>\r\n</html>"),
         QStringLiteral("\r\n<body><p>No frames</p>")},
        {"a comment inside the frameset",
         kHead + frames + QStringLiteral("<!-- the menu -->\r\n</frameset>\r\n</html>"),
         QStringLiteral("\r\n</html>")},
        {"comments, dashes and escapes inside, NOFRAMES with attributes",
         kHead + frames +
             QStringLiteral(
                 "<!-- a -- b --!> &#45; &amp;#45; <noframes lang=\"en\"><body>x &#45;-- y</body></noframes>"
                 "<!-- after --></frameset><noframes><p>outside</p></noframes></html>"),
         QStringLiteral("<body>x &#45;-- y")},
        {"two NOFRAMES side by side",
         kHead + frames +
             QStringLiteral("<noframes>one</noframes><noframes>two</noframes></frameset></html>"),
         QStringLiteral("<body>one")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString editing = CommentFrameset(c.html);
        EXPECT_EQ(outsideComments(editing), kHead + c.editable) << editing.toStdString();
        EXPECT_EQ(UncommentFrameset(editing), c.html) << editing.toStdString();
        // The editor writes the end tags of BODY and HTML after the last comment: they are its own.
        if (c.html.contains(QStringLiteral("<noframes"), Qt::CaseInsensitive)) {
            EXPECT_EQ(UncommentFrameset(editing + QStringLiteral("</body></html>")), c.html);
        }
        QString extracted = editing;
        EXPECT_TRUE(ExtractFrameset(extracted).startsWith(frames));
        EXPECT_EQ(extracted, c.html);
    }
}

// NOFRAMES content stands in a BODY that is open before it, so that the parser keeps what a head
// would hold where it stands: content without a BODY gets one, which the live form drops (unless
// the editor gave it attributes, then it is the content's first tag); content with one begins at
// it, and the tags before it in the NOFRAMES are held with the start tag. A BODY written in a
// script or a comment is none.
TEST(FrameBlockTest, NoFramesContentStandsInABodyOpenBeforeIt) {
    const QString frames = QStringLiteral("<frameset rows=\"30%,*\">\r\n<frame src=\"a.htm\">\r\n");
    const QString block = designerBlock(QStringLiteral("Top"), QStringLiteral("20%,*"));
    const struct {
        const char* what;
        QString html;
        QString editable; // what stands outside the comments after the head
    } cases[] = {
        {"a refresh first, no BODY",
         kHead + frames +
             QStringLiteral("<NOFRAMES>\r\n<META HTTP-EQUIV=\"refresh\" CONTENT=\"0; URL=plain.htm\">\r\n"
                            "<P>Sorry</P>\r\n</NOFRAMES>\r\n</frameset>\r\n</html>"),
         QStringLiteral(
             "<body>\r\n<META HTTP-EQUIV=\"refresh\" CONTENT=\"0; URL=plain.htm\">\r\n<P>Sorry</P>\r\n")},
        {"a style sheet first, after the block",
         kHead + block +
             QStringLiteral("\r\n<noFrames><style>p { color: red }</style><p>Hi</p></noFrames>\r\n</html>"),
         QStringLiteral("\r\n\r\n\r\n\r\n<body><style>p { color: red }</style><p>Hi</p>")},
        {"a BODY in a script and a comment",
         kHead + frames +
             QStringLiteral("<noframes><script>document.write('<body>')</script><!-- <body> -->x</noframes>"
                            "</frameset></html>"),
         QStringLiteral("<body><script>document.write('<body>')</script>x")},
        {"a title before the BODY",
         kHead + frames +
             QStringLiteral("<noframes>\r\n<title>No frames</title>\r\n<BODY BGCOLOR=red>x</BODY></noframes>"
                            "</frameset></html>"),
         QStringLiteral("<BODY BGCOLOR=red>x")},
        {"blanks and a comment before the BODY",
         kHead + frames +
             QStringLiteral("<noframes>\r\n<!-- a note -->\r\n<body>x</body></noframes></frameset></html>"),
         QStringLiteral("\r\n\r\n<body>x")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString editing = CommentFrameset(c.html);
        EXPECT_EQ(outsideComments(editing), kHead + c.editable) << editing.toStdString();
        EXPECT_EQ(UncommentFrameset(editing), c.html) << editing.toStdString();
        EXPECT_EQ(UncommentFrameset(editing + QStringLiteral("</body></html>")), c.html);
        QString extracted = editing;
        EXPECT_FALSE(ExtractFrameset(extracted).isEmpty());
        EXPECT_EQ(extracted, c.html);
    }

    // A BODY opened for the content and given attributes in the editor stays, in the NOFRAMES.
    const QString bare = kHead + frames + QStringLiteral("<NOFRAMES><P>Hi</P></NOFRAMES></frameset></html>");
    QString colored = CommentFrameset(bare);
    colored.replace(QStringLiteral("<body><!-- <NOFRAMES>"),
                    QStringLiteral("<body bgcolor=\"red\"><!-- <NOFRAMES>"));
    EXPECT_EQ(UncommentFrameset(colored),
              kHead + frames +
                  QStringLiteral("<NOFRAMES><body bgcolor=\"red\"><P>Hi</P></NOFRAMES></frameset></html>"));
}

// The editor's text of a page given to it in editing form: the NOFRAMES content as the editor
// writes it, and the end tags it writes after the page's last comment.
QString editorText(const QString& editing, const QString& content) {
    const qsizetype tag = editing.indexOf(QStringLiteral("<!-- <NOFRAMES> -->"));
    const qsizetype start = tag + QStringLiteral("<!-- <NOFRAMES> -->").size();
    const qsizetype tail = editing.lastIndexOf(QStringLiteral("<!-- "));
    return editing.left(start) + content + editing.mid(tail) + QStringLiteral("</body></html>");
}

// NOFRAMES content that the editor writes as it wrote it when it was given the page is the
// page's own and comes back as the page had it; content the user changed is the editor's, with no
// BODY made up where the page had none. The page's own characters beyond ASCII stand only while
// the text before the content (where the character set is declared) is as it was.
TEST(FrameBlockTest, NoFramesContentTheEditorLeftAloneIsThePagesOwn) {
    const QString frames = QStringLiteral("<FRAMESET ROWS=\"*,*\">\r\n<FRAME SRC=\"a.htm\">\r\n");
    const auto page = [&](const QString& head, const QString& noFrames) {
        return head + frames + QStringLiteral("<NOFRAMES>") + noFrames +
               QStringLiteral("</NOFRAMES>\r\n</FRAMESET>\r\n</html>");
    };
    const QString retitled = QStringLiteral("<html><head><title>New</title></head>\r\n");
    const struct {
        const char* what;
        QString noFrames; // as the page has it
        QString loaded;   // as the editor writes it once it has the page
        QString head;     // the head when the page is written
        QString now;      // as the editor writes it then
        QString written;  // as the page is written
    } cases[] = {
        {"capitals, left alone", QStringLiteral("\r\n<BODY BGCOLOR=red>\r\n<P>Hi</P>\r\n</BODY>\r\n"),
         QStringLiteral("\r\n<body bgcolor=\"red\">\r\n<p>Hi</p>\r\n"), kHead,
         QStringLiteral("\r\n<body bgcolor=\"red\">\r\n<p>Hi</p>\r\n"),
         QStringLiteral("\r\n<BODY BGCOLOR=red>\r\n<P>Hi</P>\r\n</BODY>\r\n")},
        {"capitals, typed into", QStringLiteral("\r\n<BODY BGCOLOR=red>\r\n<P>Hi</P>\r\n</BODY>\r\n"),
         QStringLiteral("\r\n<body bgcolor=\"red\">\r\n<p>Hi</p>\r\n"), kHead,
         QStringLiteral("\r\n<body bgcolor=\"red\">\r\n<p>Hi you</p>\r\n"),
         QStringLiteral("\r\n<body bgcolor=\"red\">\r\n<p>Hi you</p>\r\n</BODY>\r\n")},
        {"no BODY, left alone", QStringLiteral("\r\n<P>Hi</P>\r\n"),
         QStringLiteral("\r\n<body><p>Hi</p>\r\n"), kHead, QStringLiteral("\r\n<body><p>Hi</p>\r\n"),
         QStringLiteral("\r\n<P>Hi</P>\r\n")},
        {"no BODY, typed into", QStringLiteral("\r\n<P>Hi</P>\r\n"),
         QStringLiteral("\r\n<body><p>Hi</p>\r\n"), kHead, QStringLiteral("\r\n<body><p>Hi you</p>\r\n"),
         QStringLiteral("\r\n<p>Hi you</p>\r\n")},
        {"beyond ASCII, another title", QStringLiteral("\r\n<P>Caf\u00e9</P>\r\n"),
         QStringLiteral("\r\n<body><p>Caf\u00e9</p>\r\n"), retitled,
         QStringLiteral("\r\n<body><p>Caf\u00e9</p>\r\n"), QStringLiteral("\r\n<p>Caf\u00e9</p>\r\n")},
        {"ASCII, another title", QStringLiteral("\r\n<P>Hi</P>\r\n"),
         QStringLiteral("\r\n<body><p>Hi</p>\r\n"), retitled, QStringLiteral("\r\n<body><p>Hi</p>\r\n"),
         QStringLiteral("\r\n<P>Hi</P>\r\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString source = CommentFrameset(page(kHead, c.noFrames));
        const QString loaded = editorText(source, c.loaded);
        const QString now = editorText(CommentFrameset(page(c.head, c.noFrames)), c.now);
        EXPECT_EQ(LiveFramesPage(now, source, loaded), page(c.head, c.written));
    }
    // Without what the editor was given, the editor's text alone.
    const QString source = CommentFrameset(page(kHead, QStringLiteral("\r\n<P>Hi</P>\r\n")));
    const QString now = editorText(source, QStringLiteral("\r\n<body><p>Hi</p>\r\n"));
    EXPECT_EQ(LiveFramesPage(now, QString(), QString()), LiveFramesPage(now));
}

// Each operation expects the second half of a pair after the first; without it nothing outside
// the tags concerned is lost or doubled.
TEST(FrameBlockTest, HalfPairsLoseAndDoubleNothing) {
    const QString block = designerBlock(QStringLiteral("New"), QStringLiteral("*"));
    const QString openFrameset =
        QStringLiteral("<frameset rows=\"*\">\r\n<frame src=\"a.htm\">\r\n</frameset>");
    const struct {
        const char* what;
        QString html;
        QString expected;
    } writes[] = {
        // A start marker without its end marker: the old block ends with its FRAMESET.
        {"a start marker, a FRAMESET, no end marker",
         kHead + FrameBlockStart + kCrLf + openFrameset + kCrLf + QStringLiteral("<p>after</p></html>"),
         kHead + block + QStringLiteral("<p>after</p></html>")},
        {"a start marker alone", kHead + FrameBlockStart + QStringLiteral("<p>after</p></html>"),
         kHead + block + QStringLiteral("<p>after</p></html>")},
        // A body without its end tag ends with the HTML element, or with the text.
        {"a body without </body>", kHead + QStringLiteral("<body>text</html>"),
         kHead + block + kCrLf + QStringLiteral("<noFrames>\r\n<body>text\r\n</noFrames>\r\n</html>")},
        {"a body without </body> and </html>", kHead + QStringLiteral("<body>text"),
         kHead + block + kCrLf + QStringLiteral("<noFrames>\r\n<body>text\r\n</noFrames>\r\n")},
    };
    for (const auto& c : writes) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WriteFrameBlock(block, c.html), c.expected);
    }

    // A FRAMESET that never ends: its start tag alone is commented, and comes back.
    const QString unended =
        QStringLiteral("<html><frameset rows=\"a>b\"><frame src=\"a.htm\"><noframes><body>x</body></html>");
    const QString commented = CommentFrameset(unended);
    EXPECT_EQ(commented,
              QStringLiteral("<html><!-- <frameset rows=\"a>b\"> --><frame src=\"a.htm\"><!-- <noframes> -->"
                             "<body>x</body></html>"));
    EXPECT_EQ(UncommentFrameset(commented), unended);
    const QString cut = QStringLiteral("<html><frameset rows=\"*\"");
    EXPECT_EQ(CommentFrameset(cut), QStringLiteral("<html><!-- <frameset rows=\"*\" -->"));
    EXPECT_EQ(UncommentFrameset(CommentFrameset(cut)), cut);
    // A "</frameset>" only before the FRAMESET does not close it.
    const QString early = QStringLiteral("</frameset><frameset rows=\"*\">x");
    EXPECT_EQ(UncommentFrameset(CommentFrameset(early)), early);
}

} // namespace
