// The notification attachment: its exact line, what a reader gets back from it, and when none
// is made.
#include "startwell/EmailNotification.h"
#include "Source/project/ProjectFixture.h"
#include "core/Settings.h"
#include "cvProj/Attachment.h"
#include "cvProj/Attachments.h"
#include "cvProj/Project.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

using TamselCore::Settings;
using TamselStartwell::CreateEMailXMLAttachment;
using TamselTest::readFile;

namespace {

// Fixed, because the attachment's file name is built from the project's GUID and the tests must
// know it beforehand.
const QString kGuid = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");

class EmailNotificationTest : public ProjectFixture::ProjectTest {
protected:
    // The name CreateEMailXMLAttachment has to give its file. The folder is read from the settings
    // at each call.
    QString path() const {
        return Settings::instance().PreviewFolder + QLatin1Char('/') + kGuid + QStringLiteral("_email.xml");
    }

    // The texts of the file's leaf elements in document order, "NAME=text".
    static QStringList readBack(const QByteArray& bytes) {
        QStringList texts;
        QXmlStreamReader reader(bytes);
        while (!reader.atEnd()) {
            if (reader.readNext() != QXmlStreamReader::StartElement)
                continue;
            const QString name = reader.name().toString();
            // Containers such as MAIL and RECIPIENT must be passed over: readElementText reports
            // an error when it meets a child element.
            if (name == QLatin1String("SUBJECT") || name == QLatin1String("BODY") ||
                name == QLatin1String("TO") || name == QLatin1String("FROM"))
                texts << name + QLatin1Char('=') + reader.readElementText();
        }
        // The reader also counts as at its end after a syntax error, so malformed XML ends the
        // loop early and shows up here.
        EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
        return texts;
    }
};

TEST_F(EmailNotificationTest, WritesOneLineThatReadsBack) {
    // The second case feeds in what XML treats specially. Markup is escaped, so the subject cannot
    // close its own element, and "\x01", which XML 1.0 forbids, is dropped. Both "\r\n" and a lone
    // "\n" become "&#13;&#10;", as a parser would turn a raw "\r\n" into "\n".
    const struct {
        const char* name;
        QString sender, subject, body;
        QStringList to;
        QByteArray line;
    } cases[] = {
        {"plain, two addresses",
         QStringLiteral("me@example.org"),
         QStringLiteral("New site"),
         QStringLiteral("Come and see"),
         {QStringLiteral("a@example.org"), QStringLiteral("b@example.org")},
         "<?xml version=\"1.0\"?><MAIL><MESSAGES><MESSAGE><SUBJECT>New site</SUBJECT><BODY>Come and "
         "see</BODY>"
         "</MESSAGE></MESSAGES><RECIPIENTS><RECIPIENT><TO>a@example.org</TO><FROM>me@example.org</FROM>"
         "</RECIPIENT><RECIPIENT><TO>b@example.org</TO><FROM>me@example.org</FROM></RECIPIENT></RECIPIENTS>"
         "</MAIL>\r\n"},
        {"markup, accents and line breaks",
         QStringLiteral("notify@corvana.com"),
         QStringLiteral("Caf\u00e9 & <b></SUBJECT><RECIPIENT>"),
         QStringLiteral("one\r\ntwo\nthree\x01"),
         {QStringLiteral("x&y@example.org")},
         "<?xml version=\"1.0\"?><MAIL><MESSAGES><MESSAGE><SUBJECT>Caf\xc3\xa9 &amp; "
         "&lt;b&gt;&lt;/SUBJECT&gt;"
         "&lt;RECIPIENT&gt;</SUBJECT><BODY>one&#13;&#10;two&#13;&#10;three</BODY></MESSAGE></MESSAGES>"
         "<RECIPIENTS><RECIPIENT><TO>x&amp;y@example.org</TO><FROM>notify@corvana.com</FROM></RECIPIENT>"
         "</RECIPIENTS></MAIL>\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new project for each case, so the attachment count starts from zero.
        cvProj::Project p;
        p.setGuid(kGuid);
        ASSERT_EQ(CreateEMailXMLAttachment(c.sender, c.subject, c.body, p, c.to), 0);
        const QByteArray bytes = readFile(path());
        EXPECT_EQ(bytes, c.line);
        // What a reader should get back differs from the input in the second case:
        // "one\r\ntwo\nthree\x01" loses its last character and gains a "\r" after "two", giving
        // "one\r\ntwo\r\nthree". The first case has neither and stays as it is.
        QStringList expected{
            QStringLiteral("SUBJECT=") + c.subject,
            QStringLiteral("BODY=") +
                QString(c.body).remove(QChar(1)).replace(QStringLiteral("two\n"), QStringLiteral("two\r\n"))};
        // Each address has its own RECIPIENT, so the sender is repeated after every TO.
        for (const QString& to : c.to)
            expected << QStringLiteral("TO=") + to << QStringLiteral("FROM=") + c.sender;
        EXPECT_EQ(readBack(bytes), expected);
        // Stops the test here if nothing was attached, before Item(1) is used; the collection
        // counts from 1.
        ASSERT_EQ(p.Attachments()->Count(), 1);
        const auto attachment = p.Attachments()->Item(1);
        EXPECT_EQ(attachment->Filename(), path());
        EXPECT_EQ(attachment->Size(), bytes.size());
        EXPECT_EQ(attachment->Mode(), 10);
        EXPECT_EQ(attachment->Save(), 2);
        // A second run replaces the file and keeps the one attachment.
        ASSERT_EQ(CreateEMailXMLAttachment(c.sender, c.subject, c.body, p, c.to), 0);
        EXPECT_EQ(p.Attachments()->Count(), 1);
    }
}

// Each case leaves out one part and keeps the others valid, so the -1 can be traced to that part.
TEST_F(EmailNotificationTest, MissingPartsGiveNoAttachment) {
    const QStringList to{QStringLiteral("a@example.org")};
    const struct {
        const char* name;
        QString subject, body;
        QStringList to;
    } cases[] = {
        {"no addresses", QStringLiteral("s"), QStringLiteral("b"), {}},
        {"no subject", QString(), QStringLiteral("b"), to},
        {"no message", QStringLiteral("s"), QString(), to},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cvProj::Project p;
        p.setGuid(kGuid);
        EXPECT_EQ(CreateEMailXMLAttachment(QStringLiteral("me@example.org"), c.subject, c.body, p, c.to), -1);
        EXPECT_EQ(p.Attachments()->Count(), 0);
        // Both tests use the same GUID and so the same path; this check needs a preview folder
        // without the other test's file.
        EXPECT_FALSE(QFile::exists(path()));
    }
}

} // namespace
