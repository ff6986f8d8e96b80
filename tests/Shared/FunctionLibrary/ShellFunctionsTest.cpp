#include "FunctionLibrary/ShellFunctions.h"
#include "Platform/DetachedProcess.h"
#include "support/TestResponder.h"
#include "support/UrlRecorder.h"

#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QUrl>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace FunctionLibrary;
using Kind = Platform::Ui::Request::Kind;

class ShellFunctionsTest : public TamselTest::GuiTest {
protected:
    void TearDown() override {
        SetOpenerWait(DefaultOpenerWaitMs);
        GuiTest::TearDown();
    }

    // The openers let go after their verdict, still watched until they end.
    static QList<Platform::DetachedProcess*> runningOpeners() {
        return QCoreApplication::instance()->findChildren<Platform::DetachedProcess*>(
            Qt::FindDirectChildrenOnly);
    }
    // Whether the process runs (a process that ended but was not reaped yet does not).
    static bool alive(pid_t pid) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return false;
        const QByteArray text = stat.readAll();
        const qsizetype state = text.lastIndexOf(')') + 2;
        return state < text.size() && text.at(state) != 'Z';
    }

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
// document, not merely that it started. The wait lasts until the opener ends, however busy the
// machine is.
TEST_F(ShellFunctionsTest, AnOpenersVerdictIsItsExitStatus) {
    SetOpenerWait(-1);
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
    for (const auto& c : cases)
        EXPECT_EQ(RunOpener(c.program, {QStringLiteral("http://example.test/a b")}), c.outcome) << c.name;
    EXPECT_EQ(noted(), QStringList(3, QStringLiteral("http://example.test/a b")));
    EXPECT_TRUE(runningOpeners().isEmpty());
}

// An opener still running at the end of the wait has opened the document (it may stay until the
// browser it started ends). It runs apart from the program: in its own session, its output
// nowhere, never stopped, also not when the program lets go of everything as it ends. Ending
// later, well or not, it is only reaped: the verdict was given.
TEST_F(ShellFunctionsTest, AnOpenerStillRunningAfterTheWaitHasOpenedAndRunsOnApart) {
    SetOpenerWait(0);
    for (const bool programEnds : {true, false}) {
        SCOPED_TRACE(programEnds ? "the program lets go" : "the program runs on");
        const QString name = QStringLiteral("stays-%1").arg(programEnds);
        const QString fifo = env->path(name + QStringLiteral(".fifo"));
        const QString pidFile = env->path(name + QStringLiteral(".pid"));
        ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const QString stays = program(name, QStringLiteral("echo $$ > '%1.part'\nmv '%1.part' '%1'\n"
                                                           "read code < '%2'\nexit $code")
                                                .arg(pidFile, fifo));
        EXPECT_EQ(RunOpener(stays, {QStringLiteral("mailto:a@example.test")}), OpenerOutcome::Opened);
        ASSERT_TRUE(TamselTest::waitUntil([&] { return QFile::exists(pidFile); }));
        const pid_t pid = TamselTest::readFile(pidFile).trimmed().toInt();
        ASSERT_GT(pid, 0);
        EXPECT_EQ(::getsid(pid), pid) << "a session of its own";
        EXPECT_EQ(QFile::symLinkTarget(QStringLiteral("/proc/%1/fd/1").arg(pid)),
                  QStringLiteral("/dev/null"));
        ASSERT_EQ(runningOpeners().size(), 1);
        if (programEnds) {
            qDeleteAll(runningOpeners());
            EXPECT_TRUE(alive(pid));
        }

        QFile verdict(fifo);
        ASSERT_TRUE(verdict.open(QIODevice::WriteOnly));
        verdict.write("3\n");
        verdict.close();
        if (programEnds) {
            // Not watched any more: this test reaps what the ended program would have left.
            int status = 0;
            EXPECT_TRUE(TamselTest::waitUntil([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }));
            EXPECT_EQ(WEXITSTATUS(status), 3);
        } else {
            // Reaped and let go once it has ended.
            EXPECT_TRUE(TamselTest::waitUntil([&] {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                return runningOpeners().isEmpty() && !QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid));
            }));
        }
    }
    EXPECT_TRUE(responder.asked().isEmpty());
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
