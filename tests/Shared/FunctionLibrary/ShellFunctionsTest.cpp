#include "FunctionLibrary/ShellFunctions.h"
#include "support/TestResponder.h"
#include "support/UrlRecorder.h"

#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QObject>
#include <QProcess>
#include <QUrl>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace FunctionLibrary;
using Kind = Platform::Ui::Request::Kind;

class ShellFunctionsTest : public TamselTest::GuiTest {
protected:
    // A program that notes its argument and then runs the shell lines given.
    QString program(const QString& name, const QString& lines) {
        const QString path = env->path(QStringLiteral("bin/") + name);
        TamselTest::writeFile(path, QStringLiteral("#!/bin/sh\necho \"$1\" >> '%1'\n%2\n")
                                        .arg(env->path(QStringLiteral("noted.txt")), lines)
                                        .toUtf8());
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    QStringList noted() const {
        return QString::fromUtf8(TamselTest::readFile(env->path(QStringLiteral("noted.txt"))))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
};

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

// An opener's verdict is its exit status: the program's own words on whether it could show the
// document, not merely that it started.
TEST_F(ShellFunctionsTest, AnOpenersVerdictIsItsExitStatus) {
    const struct {
        const char* name;
        QString program;
        OpenerOutcome outcome;
    } cases[] = {
        {"ends well", program(QStringLiteral("good"), QStringLiteral("exit 0")), OpenerOutcome::Opened},
        {"finds no browser", program(QStringLiteral("none"), QStringLiteral("exit 3")),
         OpenerOutcome::Failed},
        {"is killed", program(QStringLiteral("killed"), QStringLiteral("kill -9 $$")), OpenerOutcome::Failed},
        {"is missing", env->path(QStringLiteral("bin/missing")), OpenerOutcome::NotStarted},
        {"is no program", env->path(QStringLiteral("noted.txt")), OpenerOutcome::NotStarted},
    };
    for (const auto& c : cases) {
        bool late = false;
        EXPECT_EQ(RunOpener(c.program, {QStringLiteral("http://example.test/a b")}, [&] { late = true; }),
                  c.outcome)
            << c.name;
        EXPECT_FALSE(late) << c.name;
    }
    EXPECT_EQ(noted(), QStringList(3, QStringLiteral("http://example.test/a b")));
}

// An opener that started a browser may stay until the browser ends: it counts as having opened
// the document, and a failure it reports after all is told then.
TEST_F(ShellFunctionsTest, AnOpenerThatStaysCountsAsOpenedAndItsLaterFailureIsTold) {
    for (const int exitCode : {3, 0}) {
        const QString fifo = env->path(QStringLiteral("verdict-%1").arg(exitCode));
        ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const QString stays = program(QStringLiteral("stays-%1").arg(exitCode),
                                      QStringLiteral("read code < '%1'\nexit $code").arg(fifo));
        bool late = false;
        EXPECT_EQ(RunOpener(stays, {QStringLiteral("mailto:a@example.test")}, [&] { late = true; }),
                  OpenerOutcome::Opened);
        QFile verdict(fifo);
        ASSERT_TRUE(verdict.open(QIODevice::WriteOnly));
        verdict.write(QByteArray::number(exitCode) + '\n');
        verdict.close();
        // Once the opener has ended, it is let go.
        EXPECT_TRUE(TamselTest::waitUntil([] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return QCoreApplication::instance()->findChildren<QProcess*>().isEmpty();
        }));
        EXPECT_EQ(late, exitCode != 0);
    }
}

// OpenDocument hands what it opens to the installed opener and gives its result.
TEST_F(ShellFunctionsTest, OpenDocumentGoesToTheInstalledOpener) {
    TamselTest::UrlRecorder recorder({QStringLiteral("http"), QStringLiteral("file")});
    const QString page = env->path(QStringLiteral("site/index.htm"));
    TamselTest::writeFile(page, "<html></html>");
    QList<QUrl> given;
    qint32 answer = 42;
    SetDocumentOpener([&](const QUrl& url) {
        given << url;
        return answer;
    });
    EXPECT_EQ(OpenDocument(nullptr, QStringLiteral("http://www.example.com/"), 1), 42);
    answer = NoProgramForDocument;
    EXPECT_EQ(OpenDocument(nullptr, page, 1), NoProgramForDocument);
    EXPECT_EQ(OpenDocument(nullptr, env->path(QStringLiteral("site/missing.htm")), 1), DocumentNotFound);
    SetDocumentOpener({});
    EXPECT_GT(OpenDocument(nullptr, page, 1), 32);
    EXPECT_EQ(given,
              (QList<QUrl>{QUrl(QStringLiteral("http://www.example.com/")), QUrl::fromLocalFile(page)}));
    EXPECT_EQ(recorder.opened, QList<QUrl>{QUrl::fromLocalFile(page)});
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
