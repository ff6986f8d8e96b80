// The AutoForm list files: reading every line ending, skipping what is no entry, the code page,
// entries that keep "|" and line breaks from splitting them, appends that lose nothing, and the
// lists the program ships.
#include "dialogs/forms/AutoFormList.h"

#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using TamselDialogs::AutoForm;
using TamselDialogs::AutoFormList;
using TamselTest::readFile;
using TamselTest::writeFile;

namespace {

class AutoFormListTest : public TamselTest::EnvironmentTest {};

TEST_F(AutoFormListTest, ReadsEveryLineEndingSkipsWhatIsNoEntryAndDecodesTheCodePage) {
    // CR, LF and CR LF endings; an empty line; a line without the HTML field; a field beyond the
    // third; "\xE9" is the code page's e acute; a reference for a character it lacks.
    const QByteArray bytes = "One|First|<FORM name=One></FORM>\r"
                             "Two|Caf\xE9 &#26085;|<FORM name=Two>\xE9</FORM>|extra\n"
                             "\r\n"
                             "broken line without fields\r\n"
                             "Three|Third|<FORM name=Three></FORM>";
    const auto content = AutoFormList::Parse(bytes);
    ASSERT_EQ(content.forms.size(), 3);
    EXPECT_EQ(content.forms[0].name, QStringLiteral("One"));
    EXPECT_EQ(content.forms[0].html, QStringLiteral("<FORM name=One></FORM>"));
    EXPECT_EQ(content.forms[1].description, QStringLiteral("Caf\u00E9 \u65E5"));
    EXPECT_EQ(content.forms[1].html, QStringLiteral("<FORM name=Two>\u00E9</FORM>"));
    EXPECT_EQ(content.forms[2].name, QStringLiteral("Three"));
    EXPECT_EQ(content.badLines, QList<int>{4});
    EXPECT_TRUE(content.error.isEmpty());

    // Reading a file gives the same and leaves it untouched.
    const QString path = env->path(QStringLiteral("lists/custom.ctf"));
    writeFile(path, bytes);
    EXPECT_EQ(AutoFormList::Read(path).forms.size(), 3);
    EXPECT_EQ(readFile(path), bytes);
    // A folder in place of the file says why it could not be read.
    EXPECT_FALSE(AutoFormList::Read(env->path(QStringLiteral("lists"))).error.isEmpty());
}

TEST_F(AutoFormListTest, AnEntryKeepsItsFieldsWhateverTheFormHolds) {
    const AutoForm form{QStringLiteral("Quote"), QStringLiteral("A|B \u65E5"),
                        QStringLiteral("<FORM name=Quote>\r\n<P>a|b</P>\n<P>\u00E9\u20AC\u65E5</P></FORM>")};
    const QByteArray line = AutoFormList::EntryLine(form);
    EXPECT_EQ(line,
              QByteArray("Quote|A&#124;B &#26085;|<FORM name=Quote><P>a&#124;b</P><P>\xE9\x80&#26085;</P>"
                         "</FORM>\r\n"));
    const auto back = AutoFormList::Parse(line);
    ASSERT_EQ(back.forms.size(), 1);
    EXPECT_TRUE(back.badLines.isEmpty());
    EXPECT_EQ(back.forms[0].description, QStringLiteral("A|B \u65E5"));
    EXPECT_EQ(back.forms[0].html,
              QStringLiteral("<FORM name=Quote><P>a&#124;b</P><P>\u00E9\u20AC&#26085;</P></FORM>"));
}

TEST_F(AutoFormListTest, AppendMakesTheListOrAddsToItAndLosesNothingOnAFailure) {
    QString reason;
    const QString path = env->path(QStringLiteral("user")) + QStringLiteral("/new/custom.ctf");
    ASSERT_TRUE(AutoFormList::Append(
        path, {QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("<FORM></FORM>")}, reason))
        << reason.toStdString();
    // A last line without its line break is ended before the new entry.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("B|b|<FORM name=B></FORM>");
    file.close();
    ASSERT_TRUE(AutoFormList::Append(
        path, {QStringLiteral("C"), QStringLiteral("c"), QStringLiteral("<FORM></FORM>")}, reason));
    EXPECT_EQ(readFile(path),
              QByteArray("A|a|<FORM></FORM>\r\nB|b|<FORM name=B></FORM>\r\nC|c|<FORM></FORM>\r\n"));

    // A plain file where the folder must be: the append fails, says why, and writes nothing.
    const QString blocker = env->path(QStringLiteral("blocked"));
    writeFile(blocker + QStringLiteral("/plain"), "x");
    reason.clear();
    EXPECT_FALSE(AutoFormList::Append(
        blocker + QStringLiteral("/plain/custom.ctf"),
        {QStringLiteral("D"), QStringLiteral("d"), QStringLiteral("<FORM></FORM>")}, reason));
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_EQ(readFile(blocker + QStringLiteral("/plain")), QByteArray("x"));
}

TEST_F(AutoFormListTest, TheShippedListsHoldWholeForms) {
    const QString support = TamselTest::dataDir() + QStringLiteral("/support/");
    const struct {
        const char* file;
        qsizetype atLeast;
    } lists[] = {{"business.ctf", 3}, {"personal.ctf", 2}, {"custom.ctf", 0}};
    for (const auto& list : lists) {
        const QString path = support + QString::fromLatin1(list.file);
        ASSERT_TRUE(QFile::exists(path)) << list.file;
        const auto content = AutoFormList::Read(path);
        EXPECT_TRUE(content.badLines.isEmpty()) << list.file;
        EXPECT_GE(content.forms.size(), list.atLeast) << list.file;
        for (const AutoForm& form : content.forms) {
            EXPECT_TRUE(form.html.startsWith(QLatin1String("<FORM name=") + form.name + QLatin1Char(' ')))
                << form.name.toStdString();
            EXPECT_TRUE(form.html.endsWith(QLatin1String("</FORM>"))) << form.name.toStdString();
            EXPECT_FALSE(form.description.isEmpty()) << form.name.toStdString();
        }
    }
    EXPECT_EQ(QFileInfo(support + QStringLiteral("custom.ctf")).size(), 0);
}

} // namespace
