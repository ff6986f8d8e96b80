#include "FunctionLibrary/ShellFunctions.h"
#include "support/TestResponder.h"
#include "support/UrlRecorder.h"

#include <QDesktopServices>
#include <QDir>
#include <QObject>
#include <QUrl>
#include <gtest/gtest.h>

using namespace FunctionLibrary;
using Kind = Platform::Ui::Request::Kind;

class ShellFunctionsTest : public TamselTest::GuiTest {};

TEST_F(ShellFunctionsTest, OpenDocumentHandsFilesAndAddressesToTheDesktop) {
    TamselTest::UrlRecorder recorder(
        {QStringLiteral("http"), QStringLiteral("file"), QStringLiteral("mailto")});
    const QString page = env->path(QStringLiteral("site/index.htm"));
    TamselTest::writeFile(page, "<html></html>");

    EXPECT_GT(OpenDocument(nullptr, QStringLiteral("http://www.example.com/help/index.asp?v=2.0.12"), 1), 32);
    EXPECT_GT(OpenDocument(nullptr, page, 1), 32);
    EXPECT_GT(OpenDocument(nullptr, QStringLiteral("mailto:support@example.com"), 1), 32);
    EXPECT_EQ(OpenDocument(nullptr, env->path(QStringLiteral("site/missing.htm")), 1), 2);
    EXPECT_EQ(OpenDocument(nullptr, QString(), 1), 2);

    ASSERT_EQ(recorder.opened.size(), 3);
    EXPECT_EQ(recorder.opened.at(0).host(), QStringLiteral("www.example.com"));
    EXPECT_EQ(recorder.opened.at(1), QUrl::fromLocalFile(page));
    EXPECT_EQ(recorder.opened.at(2).scheme(), QStringLiteral("mailto"));
}

TEST_F(ShellFunctionsTest, BrowseForFolderGivesAnExistingFolderOrNothing) {
    const QString folder = env->projectsDir();
    responder.expectFileName(Kind::Folder, folder);
    EXPECT_EQ(BrowseForFolder(nullptr, QStringLiteral("Projects Folder"), env->root()), folder);
    ASSERT_FALSE(responder.asked().isEmpty());
    EXPECT_EQ(responder.asked().last().title, QStringLiteral("Projects Folder"));
    EXPECT_EQ(responder.asked().last().initialText, env->root());

    responder.expectFileName(Kind::Folder, QString());
    EXPECT_EQ(BrowseForFolder(nullptr, QStringLiteral("Projects Folder"), folder), QString());

    responder.expectFileName(Kind::Folder, env->root() + QStringLiteral("/not/a/folder"));
    EXPECT_EQ(BrowseForFolder(nullptr, QString(), QString()), QString());
}
