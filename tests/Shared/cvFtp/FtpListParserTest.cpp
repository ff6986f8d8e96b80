/*
 * Feeds listing text in three formats, machine, Unix and DOS, to the parser and checks the entries
 * that come out. The single-line tests run tables of LineCase rows through expectLine, which
 * compares presence first and the fields after. The later tests cover whole listings, where order
 * and skipped lines matter, and names with unusual bytes.
 */
#include "cvFtp/FtpListParser.h"

#include <gtest/gtest.h>

using cvFtp::FtpEntry;
using cvFtp::FtpEntryList;
using cvFtp::FtpListParser;

namespace {

// When parsed is false the last three columns are only fillers and are not compared.
struct LineCase {
    const char* line;
    bool parsed;
    const char* name;
    bool isFolder;
    qint64 size;
};

void expectLine(const std::optional<FtpEntry>& entry, const LineCase& c) {
    SCOPED_TRACE(c.line);
    // This must be an ASSERT: it leaves the helper before an empty optional is dereferenced below.
    // The caller's loop still goes on to the next row.
    ASSERT_EQ(entry.has_value(), c.parsed);
    if (!c.parsed)
        return;
    EXPECT_EQ(entry->rawName, QByteArray(c.name));
    EXPECT_EQ(entry->isFolder, c.isFolder);
    EXPECT_EQ(entry->size, c.size);
}

} // namespace

TEST(FtpListParser, ReadsMachineListingLines) {
    // The name begins after the space that ends the facts, so later semicolons and double spaces
    // belong to it. A size that is absent, or too large for 64 signed bits as in the last row,
    // becomes 0 without losing the entry; a missing name loses it.
    const LineCase cases[] = {
        {"type=file;size=1234;modify=20240131120000; index.htm", true, "index.htm", false, 1234},
        {"Type=DIR;modify=20240131120000; docs", true, "docs", true, 0},
        {"type=file;size=5; name with  spaces; and semicolons", true, "name with  spaces; and semicolons",
         false, 5},
        {"type=file;size=3; .htaccess", true, ".htaccess", false, 3},
        {"type=OS.unix=slink:/target;size=9; link", true, "link", false, 9},
        {"type=file; nosize.txt", true, "nosize.txt", false, 0},
        {"type=cdir; .", false, "", false, 0},
        {"type=pdir; ..", false, "", false, 0},
        {"type=file;size=1; ..", false, "", false, 0},
        {"type=file;size=1;", false, "", false, 0},
        {"no facts here", false, "", false, 0},
        {"type=file;size=99999999999999999999; huge", true, "huge", false, 0},
    };
    for (const LineCase& c : cases)
        expectLine(FtpListParser::parseMachineLine(c.line), c);
}

TEST(FtpListParser, ReadsUnixListingLines) {
    // Folders report size 0 whatever the server states, here 4096. A link keeps its own name, cut
    // before the arrow, and counts as a file. Unlike in machine lines, an unreadable size rejects
    // the whole line, since the columns can then no longer be told apart from other text.
    const LineCase cases[] = {
        {"drwxr-xr-x   2 owner group      4096 Jan 31 12:00 docs", true, "docs", true, 0},
        {"-rw-r--r--   1 owner group       120 Jan 31  2023 index.htm", true, "index.htm", false, 120},
        {"-rw-r--r--   1 owner group         5 Feb  1 09:15 name with  spaces.txt", true,
         "name with  spaces.txt", false, 5},
        {"lrwxrwxrwx   1 owner group        10 Feb  1 09:15 link.htm -> index.htm", true, "link.htm", false,
         10},
        {"-rw-r--r--   1 owner          7 Mar 3 2020 nogroup.txt", true, "nogroup.txt", false, 7},
        {"-rw-r--r-- 1 owner group 2048 2024-01-31 12:00 iso.txt", true, "iso.txt", false, 2048},
        {"-rw-r--r-- 1 owner group 12345678901 Dec 24 23:59 large.iso", true, "large.iso", false,
         12345678901},
        {"drwxr-xr-x   2 owner group      4096 Jan 31 12:00 ..", false, "", false, 0},
        {"total 12", false, "", false, 0},
        {"-rw-r--r--   1 owner group       xx Jan 31 12:00 badsize", false, "", false, 0},
        {"-rw-r--r--   1 owner group       12 Jan 31 12:00", false, "", false, 0},
    };
    for (const LineCase& c : cases)
        expectLine(FtpListParser::parseUnixLine(c.line), c);
}

TEST(FtpListParser, ReadsDosListingLines) {
    // Years may have two or four digits and times may be in 12 or 24 hour form. Grouping commas
    // are dropped, so 1,234,567 is read as 1234567.
    const LineCase cases[] = {
        {"01-31-24  12:00PM       <DIR>          docs", true, "docs", true, 0},
        {"01-31-24  12:00PM                  120 index.htm", true, "index.htm", false, 120},
        {"02-01-2024  09:15AM                5 name with spaces.txt", true, "name with spaces.txt", false, 5},
        {"02-01-24  21:15           1,234,567 commas.bin", true, "commas.bin", false, 1234567},
        {"02-01-24  09:15AM                5", false, "", false, 0},
        {"not a dos line at all", false, "", false, 0},
    };
    for (const LineCase& c : cases)
        expectLine(FtpListParser::parseDosLine(c.line), c);
}

TEST(FtpListParser, ReadsWholeListingsInOrderAndSkipsWhatIsNoEntry) {
    const QByteArray unixListing = "total 8\r\n"
                                   "drwxr-xr-x 2 o g 4096 Jan 31 12:00 .\r\n"
                                   "drwxr-xr-x 2 o g 4096 Jan 31 12:00 b\r\n"
                                   "garbage line\r\n"
                                   "-rw-r--r-- 1 o g 3 Jan 31 12:00 a\r\n";
    // The format is recognised from the text itself. Of five lines the total, the dot folder and
    // the garbage are skipped, and b stays before a because the server's order is kept.
    EXPECT_EQ(FtpListParser::parseListing(unixListing), (FtpEntryList{{"b", true, 0}, {"a", false, 3}}));
    const QByteArray dosListing = "01-31-24  12:00PM  <DIR>  d\n01-31-24  12:00PM  7 f\n";
    EXPECT_EQ(FtpListParser::parseListing(dosListing), (FtpEntryList{{"d", true, 0}, {"f", false, 7}}));
    const QByteArray machineListing = "type=cdir; /x\r\ntype=file;size=2; z\r\ntype=dir; y\r\n";
    EXPECT_EQ(FtpListParser::parseMachineListing(machineListing),
              (FtpEntryList{{"z", false, 2}, {"y", true, 0}}));
    EXPECT_TRUE(FtpListParser::parseListing(QByteArray()).isEmpty());
}

TEST(FtpListParser, KeepsTheBytesOfNamesAndDropsNamesWithNul) {
    // A lone 0xE9 byte is not valid UTF-8, so decoding the name while parsing could lose it;
    // rawName has to hold the bytes as sent.
    EXPECT_EQ(FtpListParser::parseMachineLine("type=file;size=1; caf\xe9.txt")->rawName,
              QByteArray("caf\xe9.txt"));
    // The length of 21 is given because a view made from the literal alone would end at the NUL
    // and yield the acceptable name "a".
    EXPECT_FALSE(FtpListParser::parseMachineLine(QByteArrayView("type=file;size=1; a\0b", 21)).has_value());
}
