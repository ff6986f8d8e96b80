/*
 * Checks the sentences that explain a failed file access to the user, reached in three ways: from
 * an error code and the kind of access, from a path that is examined on disk, and from the errno
 * of the last call with a device's own text as the fallback. An empty string means there is
 * nothing to explain.
 */
#include "Platform/FileFailure.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <cerrno>
#include <gtest/gtest.h>

namespace {

using namespace Platform::FileFailure;

TEST(FileFailure, ReasonsInTheUsersTerms) {
    struct Case {
        int code;
        Access access;
        QString reason;
    };
    // ENOENT has two meanings: reading needs the file itself, but writing can create it, so then
    // it is the folder that is missing.
    const Case cases[] = {
        {ENOENT, Access::Read, QStringLiteral("The file does not exist.")},
        {ENOENT, Access::Write, QStringLiteral("The folder of the file does not exist.")},
        {ENOTDIR, Access::Write, QStringLiteral("A part of the path is a file, not a folder.")},
        {EISDIR, Access::Read, QStringLiteral("The name belongs to a folder, not to a file.")},
        {EACCES, Access::Read, QStringLiteral("There is no permission to use the file or its folder.")},
        {EPERM, Access::Write, QStringLiteral("There is no permission to use the file or its folder.")},
        {ENAMETOOLONG, Access::Write, QStringLiteral("The file name is too long.")},
        {ENOSPC, Access::Write, QStringLiteral("The disk is full.")},
        {EFBIG, Access::Write,
         QStringLiteral("The disk is full: the file would grow past the largest size allowed.")},
        {EROFS, Access::Write, QStringLiteral("The disk can only be read.")},
        {EIO, Access::Read, QStringLiteral("The disk could not be read or written.")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(reason(c.code, c.access), c.reason) << c.code;
    // Codes without a text of ours get the system's description.
    EXPECT_FALSE(reason(EXDEV, Access::Write).isEmpty());
}

TEST(FileFailure, WhyAPathCannotBeReached) {
    TamselTest::TestEnvironment env;
    const QString plain = env.path(QStringLiteral("plain"));
    // This has to be a regular file, so that the path "plain/x.ctp" below uses a file as a folder.
    TamselTest::writeFile(plain, "a file, not a folder");
    struct Case {
        const char* name;
        QString path;
        QString reason;
    };
    // The 300-byte name is over the 255 bytes that common file systems allow for one name.
    const Case cases[] = {
        {"there", plain, QString()},
        {"a folder is there too", env.root(), QString()},
        {"missing", env.path(QStringLiteral("missing.ctp")), QStringLiteral("The file does not exist.")},
        {"a file where a folder must be", plain + QStringLiteral("/x.ctp"),
         QStringLiteral("A part of the path is a file, not a folder.")},
        {"a 300-byte name", env.root() + QLatin1Char('/') + QString(300, QLatin1Char('n')),
         QStringLiteral("The file name is too long.")},
        {"no name", QString(), QStringLiteral("No file name was given.")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pathReason(c.path), c.reason) << c.name;
}

TEST(FileFailure, TheLastCallsCodeOrTheDevicesText) {
    // errno is set directly before the call that reads it, as other calls may change it. A known
    // code wins over the text passed in.
    errno = ENOSPC;
    EXPECT_EQ(lastReason(Access::Write, QStringLiteral("ignored")), QStringLiteral("The disk is full."));
    errno = 0;
    // Without a code the device's text is used and gets a closing full stop; with neither, the
    // reason is empty.
    EXPECT_EQ(lastReason(Access::Write, QStringLiteral("Unknown error")), QStringLiteral("Unknown error."));
    EXPECT_EQ(lastReason(Access::Write), QString());
}

} // namespace
