// What a media source names, the default caption of a media file and quoted attribute values.
#include "dialogs/media/MediaSources.h"

#include "support/TestEnvironment.h"

#include <QDir>
#include <gtest/gtest.h>

using TamselDialogs::ClassifyMediaSource;
using TamselDialogs::GetMediaInfoCaption;
using TamselDialogs::MediaSourceKind;
using TamselDialogs::MediaSourcePath;

TEST(MediaSourcesTest, ClassifyTellsAddressesFromLocalFiles) {
    const struct {
        const char* source;
        MediaSourceKind kind;
    } cases[] = {
        {"", MediaSourceKind::None},
        {"   ", MediaSourceKind::None},
        {"http://x.test/a.gif", MediaSourceKind::WebAddress},
        {"HTTP://X.TEST/A.GIF", MediaSourceKind::WebAddress},
        {"https://x.test/a|b.gif", MediaSourceKind::WebAddress},
        {"data:image/gif;base64,R0lG", MediaSourceKind::WebAddress},
        {"file:///home/ann/a.gif", MediaSourceKind::FileAddress},
        {"/home/ann/Sun Set.gif", MediaSourceKind::LocalPath},
        // A path with folders is still the page's own: it is not taken for an address.
        {"media/a.gif", MediaSourceKind::PageRelative},
        {"../media/a.gif", MediaSourceKind::PageRelative},
        {"a.gif", MediaSourceKind::PageRelative},
        {"a:b.gif", MediaSourceKind::PageRelative},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClassifyMediaSource(QString::fromUtf8(c.source)), c.kind) << c.source;
}

TEST(MediaSourcesTest, PathsResolveAgainstThePageFolderNeverTheWorkingDirectory) {
    TamselTest::TestEnvironment env;
    const QString page = env.path(QStringLiteral("site/sub"));
    TamselTest::writeFile(page + QStringLiteral("/media/a b.gif"), "GIF89a");
    const QString previous = QDir::currentPath();
    QDir::setCurrent(env.root());
    EXPECT_EQ(MediaSourcePath(QStringLiteral("media/a b.gif"), page),
              page + QStringLiteral("/media/a b.gif"));
    EXPECT_EQ(MediaSourcePath(QStringLiteral("media/a%20b.gif"), page),
              page + QStringLiteral("/media/a b.gif"));
    EXPECT_EQ(MediaSourcePath(QStringLiteral("site/sub/media/a b.gif"), QString()), QString());
    EXPECT_EQ(MediaSourcePath(QStringLiteral("file:///tmp/x%20y.gif"), page), QStringLiteral("/tmp/x y.gif"));
    EXPECT_EQ(MediaSourcePath(QStringLiteral("https://x.test/a.gif"), page), QString());
    QDir::setCurrent(previous);
}

TEST(MediaSourcesTest, MediaInfoCaptionAddsTheSizeOfAnExistingFile) {
    TamselTest::TestEnvironment env;
    const QString existing = env.path(QStringLiteral("clips")) + QStringLiteral("/Intro.AVI");
    const QString empty = env.path(QStringLiteral("clips")) + QStringLiteral("/Empty.gif");
    TamselTest::writeFile(existing, QByteArray(2048, 'x'));
    TamselTest::writeFile(empty, QByteArray());
    const struct {
        QString path;
        const char* caption;
    } cases[] = {
        {existing, "intro.avi (2KB)"},
        {empty, "empty.gif"},
        {env.root() + QStringLiteral("/clips/Missing.MOV"), "missing.mov"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetMediaInfoCaption(c.path).toStdString(), c.caption) << c.path.toStdString();
}
