// Byte layouts of the item records, written and read through a store without a key.
#include "Platform/Err.h"
#include "ProjectTestHelpers.h"
#include "cvProj/Attachment.h"
#include "cvProj/Component.h"
#include "cvProj/Field.h"
#include "cvProj/Fields.h"
#include "cvProj/HtmlForm.h"
#include "cvProj/Page.h"
#include "cvProj/RecordReader.h"
#include "cvProj/Section.h"
#include "cvProj/WHPEvent.h"
#include "cvProj/WebSite.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>

using cvFile::File;
using namespace ProjectTest;
using namespace cvProj;

namespace {

// A string is its length in bytes followed by the text without a terminator: f becomes 01 00 00 00
// 66.
QByteArray str(const char* text) {
    return le32(static_cast<qint32>(qstrlen(text))) + QByteArray(text);
}

// Eight bytes with the lowest first, so 2.5 becomes six zero bytes, then 04 40.
QByteArray dbl(double value) {
    QByteArray bytes(8, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

TEST(RecordLayout, SmallRecordsMatchTheirTables) {
    WHPEvent emptyEvent;
    // Built by hand in record order, so that moving or resizing a field in WriteRecord breaks the
    // comparison.
    QByteArray expectedEvent =
        emptyString() + emptyString() + emptyString() + le32(0) + emptyString() + emptyString() + le32(0);
    for (int i = 0; i < 12; ++i)
        expectedEvent += emptyString();
    expectedEvent += le32(0) + le32(0) + QByteArray(1, '\0');
    for (int i = 0; i < 4; ++i)
        expectedEvent += emptyString();
    expectedEvent += le16(0) + le32(0) + le32(0) + dbl(0);
    // Comparing hex text makes a mismatch readable in the test output.
    EXPECT_EQ(plainBytes([&](File& f) { emptyEvent.WriteRecord(f); }).toHex(), expectedEvent.toHex());
    // With every string empty the record is as short as it can be: 21 lengths, six 32-bit numbers,
    // one byte, one 16-bit number and one double give 84 + 24 + 1 + 2 + 8 = 119 bytes.
    EXPECT_EQ(expectedEvent.size(), WHPEvent::MinRecordBytes);

    HtmlForm form;
    form.setName(QStringLiteral("f"));
    form.setEchoData(true);
    // The hex text holds six one-byte flags, of which only the second, the echo flag, is set.
    EXPECT_EQ(plainBytes([&](File& f) { form.WriteRecord(f); }).toHex(),
              (str("f") + le16(0) + emptyString() + emptyString() + emptyString() +
               QByteArray::fromHex("000100000000") + le16(0))
                  .toHex());

    Field field;
    field.setName(QStringLiteral("email"));
    field.setSize(50);
    field.setDataType(FieldDataTypeConstants::cvText);
    field.setRequired(true);
    // Takes 4 + 5 + 2 + 2 + 1 = 14 bytes, with the text type stored as 1.
    EXPECT_EQ(plainBytes([&](File& f) { field.WriteRecord(f); }).toHex(),
              (str("email") + le16(50) + le16(1) + QByteArray(1, '\1')).toHex());

    Component component;
    component.setEmail(QStringLiteral("e"));
    component.setNotify(true);
    component.setApplied(2.5);
    EXPECT_EQ(plainBytes([&](File& f) { component.WriteRecord(f); }).toHex(),
              (emptyString() + emptyString() + emptyString() + le32(0) + emptyString() + str("e") +
               QByteArray(1, '\1') + dbl(2.5))
                  .toHex());

    WebSite site;
    site.setID(QStringLiteral("W0001"));
    site.setName(QStringLiteral("S"));
    EXPECT_EQ(plainBytes([&](File& f) { site.WriteRecord(f); }).toHex(),
              (str("W0001") + str("S") + le16(0) + le16(0)).toHex());

    Section folder;
    folder.setID(QStringLiteral("W0001F0001"));
    folder.setWorkingFolder(QStringLiteral("\\Docs\\Sub"));
    folder.setMode(1);
    // The path literal holds nine characters once its escapes are resolved, and that is the length
    // expected in front of it.
    EXPECT_EQ(plainBytes([&](File& f) { folder.WriteRecord(f); }).toHex(),
              (str("W0001F0001") + emptyString() + emptyString() + emptyString() + emptyString() + le16(1) +
               emptyString() + str("\\Docs\\Sub") + le16(0) + le16(0) + le16(0))
                  .toHex())
        << "the stored folder path keeps its \\ form";
}

class AttachmentRecord : public TamselTest::EnvironmentTest {};

TEST_F(AttachmentRecord, BytesTravelForSystemAndUserAttachmentsOnly) {
    const QString source = makeFile(env->root() + QStringLiteral("/src/pic.gif"), QByteArray(500, 'p'));
    struct Case {
        qint32 save;
        bool embedded;
    };
    // The mode stays the same while the save mode changes, so the save mode alone decides whether
    // the file's bytes are stored.
    for (const Case c : {Case{AttachmentSaveConstants::cvSave, true},
                         Case{AttachmentSaveConstants::cvUnknownAttachment, true},
                         Case{AttachmentSaveConstants::cvNoSave, false}}) {
        SCOPED_TRACE(c.save);
        Attachment attachment;
        attachment.setFilename(source);
        attachment.setMode(AttachmentModeConstants::cvUser);
        attachment.setSave(c.save);
        // Disagrees with the 500 bytes on disk on purpose: the record must hold the real length,
        // or 0 when nothing is embedded.
        attachment.setSize(123);
        const QByteArray bytes = plainBytes([&](File& f) { attachment.WriteRecord(f); });
        // The final 1 is the same in all three cases, so the save mode itself is not in the
        // record. That is why each loaded attachment is expected to have cvSave.
        const QByteArray head = str("pic.gif") + le32(c.embedded ? 500 : 0) + le32(1);
        EXPECT_EQ(bytes.toHex(), (head + (c.embedded ? QByteArray(500, 'p') : QByteArray())).toHex());

        // The 77 behind the record is a marker. It is read correctly only if ReadRecord consumes
        // exactly its own bytes.
        const QString record = makeFile(env->root() + QStringLiteral("/record.bin"), bytes + le32(77));
        const QString media = env->root() + QStringLiteral("/media");
        // Clears what the previous case extracted; otherwise its pic.gif would still exist when
        // the case without bytes checks that none was created.
        QDir(media).removeRecursively();
        QDir().mkpath(media);
        Attachment loaded;
        qint32 after = 0;
        readPlain(record, [&](File& f) {
            RecordReader in(f);
            loaded.ReadRecord(in, media);
            after = in.Long("after");
        });
        EXPECT_EQ(Platform::Err::Number(), 0) << Platform::Err::Description().toStdString();
        EXPECT_EQ(after, 77) << "the reader stays in step";
        EXPECT_EQ(loaded.Filename(), media + QStringLiteral("/pic.gif"));
        EXPECT_EQ(loaded.Save(), AttachmentSaveConstants::cvSave);
        EXPECT_EQ(loaded.Size(), c.embedded ? 500 : 0);
        EXPECT_EQ(QFile::exists(loaded.Filename()), c.embedded);
    }
}

TEST_F(AttachmentRecord, EmptyNamesReadBackEmptyAndStayInStep) {
    for (const qint32 size : {0, 6}) {
        SCOPED_TRACE(size);
        // In the second case six content bytes follow an empty name. They have no file to go to
        // but must still be consumed, or the marker 77 would be misread.
        const QString record =
            makeFile(env->root() + QStringLiteral("/record.bin"),
                     emptyString() + le32(size) + le32(0) + QByteArray(size, 'z') + le32(77));
        Attachment loaded;
        qint32 after = 0;
        readPlain(record, [&](File& f) {
            RecordReader in(f);
            loaded.ReadRecord(in, env->root());
            after = in.Long("after");
        });
        EXPECT_EQ(loaded.Filename(), QString());
        EXPECT_EQ(after, 77);
    }
}

TEST_F(AttachmentRecord, APageWhoseFileIsMissingIsWrittenEmpty) {
    Page page;
    page.setID(QStringLiteral("P0001"));
    page.setFilename(env->root() + QStringLiteral("/gone/about.htm"));
    const QByteArray bytes = plainBytes([&](File& f) { page.WriteRecord(f); });
    // The ID P0001 adds 5 bytes and about.htm adds 9 to the smallest record. This check is fatal
    // because the offsets below rely on the length.
    ASSERT_EQ(bytes.size(), Page::MinRecordBytes + 5 + 9);
    // The ID takes 4 + 5 = 9 bytes, so the name starts at offset 9 and covers 4 + 9 = 13.
    EXPECT_EQ(bytes.mid(9, 13).toHex(), str("about.htm").toHex()) << "only the name is stored";
    EXPECT_EQ(bytes.right(8).toHex(), (le32(0) + le16(0) + le16(0)).toHex());

    // Read back into a folder: the name becomes the full path, and nothing is created.
    const QString folder = env->root() + QStringLiteral("/T");
    QDir().mkpath(folder);
    const QString record = makeFile(env->root() + QStringLiteral("/page.bin"), bytes);
    Page loaded;
    // Must be set before reading, because the record holds only the bare name and the full path is
    // built from this folder.
    loaded.setParentFolder(folder);
    loaded.setMediaFolderName(QStringLiteral("media"));
    readPlain(record, [&](File& f) {
        RecordReader in(f);
        loaded.ReadRecord(in);
    });
    // A page stored without content is a normal record, so reading it must not leave an error
    // behind.
    EXPECT_EQ(Platform::Err::Number(), 0) << Platform::Err::Description().toStdString();
    EXPECT_EQ(loaded.Filename(), folder + QStringLiteral("/about.htm"));
    EXPECT_FALSE(QFile::exists(loaded.Filename()));
}

} // namespace
