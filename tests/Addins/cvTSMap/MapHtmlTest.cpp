// The map's HTML in its three layouts, character for character.
#include "Main.h"

#include <gtest/gtest.h>

using cvTSMap::MapHtml;
using cvTSMap::MapText;

namespace {

// Builds an address whose company, directions and picture source vary, since the first two decide
// which parts of the HTML appear. The rest is fixed, so the same street, city and postal lines can
// be found again in the expected texts.
MapText address(const char* company, const char* directions, const char* source) {
    MapText text;
    text.company = QString::fromUtf8(company);
    text.street = QStringLiteral("1 Main St");
    // City and state share one line with a comma, "New Town, NS", while postal code and country
    // share the next with only a space, "A1B 2C3 Canada".
    text.city = QStringLiteral("New Town");
    text.state = QStringLiteral("NS");
    text.postal = QStringLiteral("A1B 2C3");
    text.country = QStringLiteral("Canada");
    // Directions made only of blanks count as none: the case with two spaces expects no
    // "Directions:" heading and no row for the text.
    text.directions = QString::fromUtf8(directions);
    text.source = QString::fromUtf8(source);
    return text;
}

TEST(MapHtmlTest, EachLayoutIsWrittenAsItsGolden) {
    struct Case {
        int layout;
        // The text is held by value, so each case keeps its own copy of the address it was built
        // from.
        MapText text;
        // The compiler joins the neighbouring literals into one text, so where a golden is split
        // has no meaning and the HTML contains no line breaks. Attribute order and quotes do
        // count: in layout 1 the city cell has width=100% without quotes, while the cells around
        // it have them.
        const char* golden;
    };
    // This address carries the characters that HTML needs escaped. "Bakery & Sons" becomes "Bakery
    // &amp; Sons" in the heading and in the picture's alt text, but "Bakery&nbsp;&amp;&nbsp;Sons"
    // in the bold name line. Escaping has to come before the spaces are replaced, or the & of
    // &nbsp; would itself be escaped. The directions cover angle brackets and double quotes.
    MapText escaped = address("Bakery & Sons", "Turn <left> at \"Elm\"", "media/1_Main_St_New_Town.gif");
    // The street has its & escaped, while = and the spaces stay as they are: "1 a&amp;b=c St". It
    // must be set before the array below copies the address.
    escaped.street = QStringLiteral("1 a&b=c St");
    // Layout 0 puts the picture left of the address, layout 1 right of it and layout 2 below it.
    // The rowSpan of the indent cell counts the lines beside it: 4 in layout 1, where the company
    // name stands above street, city and postal line, and 3 in the others. Without a company the
    // heading shrinks to "Map:" and the alt text to "Map", but layouts 0 and 1 keep an empty bold
    // name. Headings have plain spaces in layout 0 and &nbsp; in layouts 1 and 2.
    const Case cases[] = {
        {0, escaped,
         "<TABLE border=0 cellPadding=0 cellSpacing=0 width=\"70%\"><TR><TD align=left colSpan=3 height=30 "
         "vAlign=center><STRONG>Map to Bakery &amp; Sons:</STRONG></TD></TR>"
         "<TR><TD align=left vAlign=center><IMG alt=\"Bakery &amp; Sons\" border=0 hspace=5 vspace=5 "
         "src=\"media/1_Main_St_New_Town.gif\"></TD><TD align=left vAlign=top width=10>&nbsp;&nbsp;</TD>"
         "<TD align=left vAlign=center><TABLE border=0 cellPadding=0 cellSpacing=0 "
         "width=\"100%\"><TBODY><TR><TD "
         "align=left colSpan=2 height=20 vAlign=center "
         "width=\"100%\"><STRONG>Bakery&nbsp;&amp;&nbsp;Sons</STRONG>"
         "</TD></TR><TR><TD align=left rowSpan=3 vAlign=top width=15>&nbsp;&nbsp;</TD>"
         "<TD height=20 align=left vAlign=center width=\"100%\">1 a&amp;b=c St</TD></TR>"
         "<TR><TD height=20 align=left vAlign=center width=\"100%\">New Town, NS</TD></TR>"
         "<TR><TD height=20 align=left vAlign=center width=\"100%\">A1B 2C3 Canada</TD></TR>"
         "<TR><TD height=20 colSpan=2 align=left vAlign=center "
         "width=\"100%\"><STRONG>Directions:</STRONG></TD></TR>"
         "<TR><TD height=20 width=15>&nbsp;&nbsp;</TD><TD align=left vAlign=top width=\"100%\">Turn "
         "&lt;left&gt; at "
         "&quot;Elm&quot;</TD></TR></TD></TR></TABLE></TD></TR></TBODY></TABLE>"},
        {0, address("", "  ", "media/m.gif"),
         "<TABLE border=0 cellPadding=0 cellSpacing=0 width=\"70%\"><TR><TD align=left colSpan=3 height=30 "
         "vAlign=center><STRONG>Map:</STRONG></TD></TR>"
         "<TR><TD align=left vAlign=center><IMG alt=\"Map\" border=0 hspace=5 vspace=5 "
         "src=\"media/m.gif\"></TD>"
         "<TD align=left vAlign=top width=10>&nbsp;&nbsp;</TD>"
         "<TD align=left vAlign=center><TABLE border=0 cellPadding=0 cellSpacing=0 "
         "width=\"100%\"><TBODY><TR><TD "
         "align=left colSpan=2 height=20 vAlign=center width=\"100%\"><STRONG></STRONG>"
         "</TD></TR><TR><TD align=left rowSpan=3 vAlign=top width=15>&nbsp;&nbsp;</TD>"
         "<TD height=20 align=left vAlign=center width=\"100%\">1 Main St</TD></TR>"
         "<TR><TD height=20 align=left vAlign=center width=\"100%\">New Town, NS</TD></TR>"
         "<TR><TD height=20 align=left vAlign=center width=\"100%\">A1B 2C3 Canada</TD></TR>"
         "</TABLE></TD></TR></TBODY></TABLE>"},
        {1, address("", "", "media/m.gif"),
         "<TABLE border=0 cellPadding=0 cellSpacing=0 width=\"70%\"><TR><TD align=middle "
         "vAlign=center><TABLE "
         "border=0 cellPadding=0 cellSpacing=0 width=\"95%\">"
         "<TBODY><TR><TD align=left colSpan=2 height=20 vAlign=center "
         "width=\"100%\"><P><STRONG>Map:</STRONG></P>"
         "</TD></TR><TR><TD align=left rowSpan=4 vAlign=top width=15>&nbsp;&nbsp;</TD>"
         "<TD height=20 align=left vAlign=center width=\"100%\"><STRONG></STRONG></TD></TR>"
         "<TR><TD height=20 align=left vAlign=center width=\"100%\">1 Main St</TD></TR>"
         "<TR><TD height=20 align=left vAlign=center width=100%>New Town, NS</TD></TR>"
         "<TR><TD height=20 align=left vAlign=center width=\"100%\">A1B 2C3 Canada</TD></TR>"
         "</TABLE></TD><TD align=left vAlign=top width=10>&nbsp;&nbsp;</TD><TD align=left vAlign=top "
         "width=370>"
         "<IMG alt=\"Map\" border=0 src=\"media/m.gif\"></TD></TR></TBODY></TABLE>"},
        {1, address("Corner Bakery", "Left", "media/m.gif"),
         "<TABLE border=0 cellPadding=0 cellSpacing=0 width=\"70%\"><TR><TD align=middle "
         "vAlign=center><TABLE "
         "border=0 cellPadding=0 cellSpacing=0 width=\"95%\">"
         "<TBODY><TR><TD align=left colSpan=2 height=20 vAlign=center width=\"100%\"><P><STRONG>"
         "Map&nbsp;to&nbsp;Corner&nbsp;Bakery:</STRONG></P>"
         "</TD></TR><TR><TD align=left rowSpan=4 vAlign=top width=15>&nbsp;&nbsp;</TD>"
         "<TD height=20 align=left vAlign=center width=\"100%\"><STRONG>Corner&nbsp;Bakery</STRONG></TD></TR>"
         "<TR><TD height=20 align=left vAlign=center width=\"100%\">1 Main St</TD></TR>"
         "<TR><TD height=20 align=left vAlign=center width=100%>New Town, NS</TD></TR>"
         "<TR><TD height=20 align=left vAlign=center width=\"100%\">A1B 2C3 Canada</TD></TR>"
         "<TR><TD height=20 colSpan=2 align=left vAlign=center "
         "width=\"100%\"><STRONG>Directions:</STRONG></TD></TR>"
         "<TR><TD height=20 width=15>&nbsp;&nbsp;</TD><TD align=left vAlign=top width=\"100%\">Left</TD></TR>"
         "</TD></TR>"
         "</TABLE></TD><TD align=left vAlign=top width=10>&nbsp;&nbsp;</TD><TD align=left vAlign=top "
         "width=370>"
         "<IMG alt=\"Corner Bakery\" border=0 src=\"media/m.gif\"></TD></TR></TBODY></TABLE>"},
        {2, address("Corner Bakery Shop", "", "media/m.gif"),
         "<TABLE border=0 cellPadding=0 cellSpacing=0><TR><TD align=middle "
         "vAlign=center><STRONG>&nbsp;<TABLE "
         "border=0 cellPadding=0 cellSpacing=0 width=\"95%\">"
         "<TBODY><TR><TD align=left colSpan=2 height=20 vAlign=center width=\"100%\"><P><STRONG>"
         "Map&nbsp;to&nbsp;Corner&nbsp;Bakery&nbsp;Shop:</STRONG></P></TD></TR>"
         "<TR><TD align=left rowSpan=3 vAlign=top width=15>&nbsp;&nbsp;</TD>"
         "<TD height=20 align=left vAlign=center width=\"100%\">1 Main St</TD></TR>"
         "<TR><TD height=20 align=left vAlign=center width=\"100%\">New Town, NS</TD></TR>"
         "<TR><TD height=20 align=left vAlign=center width=\"100%\">A1B 2C3 Canada</TD></TR>"
         "</TABLE><BR><BR></TD></TR><TR><TD align=left vAlign=top><IMG alt=\"Corner Bakery Shop\" border=0 "
         "hspace=5 src=\"media/m.gif\" vspace=5> </TD></TR></TBODY></TABLE>"},
    };
    // A mismatch does not end the loop, so one run shows all layouts that differ. The goldens are
    // decoded as UTF-8, like the texts given to the address.
    for (const Case& c : cases)
        EXPECT_EQ(MapHtml(c.layout, c.text), QString::fromUtf8(c.golden)) << "layout " << c.layout;
}

} // namespace
