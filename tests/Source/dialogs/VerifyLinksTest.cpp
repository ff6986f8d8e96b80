// Verify Links: the links of the open pages tested against the scripted HTTP server on loopback,
// through the real main window, editor windows and dialog.
#include "FunctionLibrary/FormatFunctions.h"
#include "Platform/Html/Document.h"
#include "Platform/Html/HtmlEditor.h"
#include "Platform/Ui/ModalDialogs.h"
#include "core/Settings.h"
#include "core/ToolIds.h"
#include "cvProj/Page.h"
#include "dialogs/links/LinkStatus.h"
#include "dialogs/links/frmVerifyLinks.h"
#include "editor/frmDocument.h"
#include "mainwindow/frmMDIMain.h"
#include "support/ActiveWindow.h"
#include "support/EditorFixture.h"
#include "support/HelpRecorder.h"
#include "support/HtmlTestSupport.h"
#include "support/HttpTestServer.h"
#include "support/ServerProcess.h"
#include "support/ToolPrinting.h"
#include "support/WaitUntil.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

namespace Tool = TamselCore::Tool;

using HtmlTest::waitUntil;
using PublishingTest::HttpTestServer;
using TamselDialogs::frmVerifyLinks;

namespace {

namespace LinkStatus = TamselDialogs::LinkStatus;

const QString kPageKey = QStringLiteral("W0001P0001");
constexpr int kStatus = 0, kLink = 1, kText = 2, kTitle = 3, kSize = 4, kType = 5, kModified = 6;

QJsonObject reply(const char* match, int status, QJsonObject more = {}) {
    more.insert(QStringLiteral("match"), QString::fromLatin1(match));
    more.insert(QStringLiteral("status"), status);
    return more;
}

QJsonObject raw(const char* match, const char* bytes) {
    return {{QStringLiteral("match"), QString::fromLatin1(match)},
            {QStringLiteral("raw"), QString::fromLatin1(bytes)}};
}

// The replies of the server by path; a rule matches the request line's target and protocol.
QJsonArray serverRules() {
    const QJsonObject okHeaders{
        {QStringLiteral("Content-Type"), QStringLiteral("TEXT/HTML")},
        {QStringLiteral("Last-Modified"), QStringLiteral("Tue, 01 Dec 2026 10:00:00 GMT")}};
    const QJsonObject moved{{QStringLiteral("Location"), QStringLiteral("/ok")},
                            {QStringLiteral("Content-Type"), QStringLiteral("text/plain")}};
    return {
        reply("GET /ok ", 200, {{QStringLiteral("headers"), okHeaders}, {QStringLiteral("body_size"), 1500}}),
        reply("GET /moved ", 301, {{QStringLiteral("headers"), moved}}),
        reply("GET /nm ", 304),
        reply("GET /missing ", 404),
        reply("GET /partial ", 206),
        reply("GET /other ", 303, {{QStringLiteral("headers"), moved}}),
        reply("GET /slow ", 200, {{QStringLiteral("delay"), 60}}),
        reply("GET /hold ", 200, {{QStringLiteral("delay"), 60}}),
        reply("GET /big ", 200, {{QStringLiteral("endless"), true}}),
        raw("GET /bare ", "HTTP/1.1 200\r\nContent-Length: 0\r\n\r\n"),
        raw("GET /garbage ", "this is no status line\r\n\r\n"),
        reply("GET /q ", 200),
        reply("GET /f ", 404),
        reply("GET /a?b ", 304),
    };
}

class VerifyLinksTest : public EditorTesting::EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        ASSERT_TRUE(server.start(env->path(QStringLiteral("http")), serverRules()))
            << server.errorText().toStdString();
    }

    QString url(const QString& path) const {
        return QStringLiteral("http://%1%2").arg(server.address(), path);
    }

    // A page open in its editor window, holding a link for each address (its text the address).
    void openPage(const QStringList& addresses) {
        QByteArray html = "<html><head><title>Links &amp; more</title></head><body>";
        for (const QString& address : addresses)
            html += "<p><a href=\"" + address.toHtmlEscaped().toUtf8() + "\">" +
                    address.toHtmlEscaped().toUtf8() + "</a></p>";
        html += "</body></html>";
        addPage(QStringLiteral("W0001"), QStringLiteral("Links"), QStringLiteral("links.htm"), html);
        showProject();
        clickNode(kPageKey);
        ASSERT_NE(document(kPageKey), nullptr);
        Platform::Html::HtmlEditor* editor = document(kPageKey)->docDHTMLEditor;
        ASSERT_TRUE(waitUntil([&] {
            const auto dom = editor->DOM();
            return dom && dom->links().length() == addresses.size();
        }));
    }

    // The dialog as the program makes it, with a 5 s time limit (far above an answer's time on a
    // busy machine, and short for a test to wait for a link that times out), no pause and a
    // network.
    std::unique_ptr<frmVerifyLinks> makeDialog() {
        auto dialog = std::make_unique<frmVerifyLinks>(window.get());
        dialog->icNet->setTimeLimit(5000);
        dialog->setPauseSeconds(0);
        dialog->ConnectionProbe = [] { return true; };
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get(), TamselTest::PatienceMs));
        return dialog;
    }

    static bool runFinished(const frmVerifyLinks& dialog) {
        return dialog.cmdProcess[1]->text() == QStringLiteral("&Done");
    }

    // Clicks Verify and waits (bounded) for the run's end.
    void runToTheEnd(frmVerifyLinks& dialog) {
        QTest::mouseClick(dialog.cmdProcess[0], Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return runFinished(dialog); }));
    }

    QTreeWidgetItem* rowOf(const frmVerifyLinks& dialog, const QString& link) const {
        for (int i = 0; i < dialog.lvwLinks->topLevelItemCount(); ++i)
            if (dialog.lvwLinks->topLevelItem(i)->text(kLink) == link)
                return dialog.lvwLinks->topLevelItem(i);
        return nullptr;
    }

    QStringList requestTargets() const {
        QStringList targets;
        for (const QByteArray& request : server.requests())
            targets << QString::fromLatin1(request.left(request.indexOf("\r\n")));
        return targets;
    }

    QString statusText() const { return window->Panel(1)->text(); }
    QIcon image(int number) const { return window->imlVarious16.Item(number); }

    HttpTestServer server;
};

struct LinkCase {
    const char* path; // below the server; "" for the address in link
    const char* link; // used when path is ""
    const char* status;
    const char* requested; // the request line's target; "" when no request is made
};

// Every kind of link against the server, in one run: its status, the request it caused and the
// columns a working link fills.
TEST_F(VerifyLinksTest, TestsEachLinkOnceAndShowsWhatTheServerAnswered) {
    TamselTest::RefusingPort closedPort;
    const QString closedLink = QStringLiteral("http://127.0.0.1:%1/ok").arg(closedPort.port());
    const QByteArray closed = closedLink.toLatin1();
    const LinkCase cases[] = {
        {"/ok", "", "OK", "/ok"},
        {"/moved", "", "Confirm", "/moved"},
        {"/nm", "", "Confirm", "/nm"},
        {"/missing", "", "Broken", "/missing"},
        {"/partial", "", "Broken", "/partial"},
        {"/other", "", "Broken", "/other"},
        {"/slow", "", "Timed Out", "/slow"},
        {"/big", "", "OK", "/big"},
        {"/bare", "", "OK", "/bare"},
        {"/garbage", "", "Broken", "/garbage"},
        {"/q?x=1", "", "OK", "/q"},
        {"/f#top", "", "Broken", "/f"},
        {"/a?b#c", "", "Confirm", "/a?b"},
        {"", closed.constData(), "Can't Test", ""},
        {"", "mailto:someone@example.com", "Can't Test", ""},
        {"", "javascript:void(0)", "Can't Test", ""},
    };
    QStringList addresses;
    for (const LinkCase& c : cases)
        addresses << (*c.path ? url(QString::fromLatin1(c.path)) : QString::fromLatin1(c.link));
    // Links into the project and bookmarks are not listed.
    openPage(addresses + QStringList{QStringLiteral("page_2.htm"), QStringLiteral("#top")});
    auto dialog = makeDialog();
    ASSERT_EQ(dialog->lvwLinks->topLevelItemCount(), std::size(cases));
    runToTheEnd(*dialog);

    QStringList expectedRequests;
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const LinkCase& c = cases[i];
        QTreeWidgetItem* row = dialog->lvwLinks->topLevelItem(i);
        SCOPED_TRACE(addresses[i].toStdString());
        EXPECT_EQ(row->text(kLink), addresses[i]);
        EXPECT_EQ(row->text(kText), addresses[i]);
        EXPECT_EQ(row->text(kTitle), QStringLiteral("Links & more"));
        EXPECT_EQ(row->text(kStatus), QString::fromLatin1(c.status));
        const int picture = row->text(kStatus) == QStringLiteral("OK") ? 44 : 13;
        EXPECT_EQ(row->icon(kStatus).cacheKey(), image(picture).cacheKey());
        if (*c.requested)
            expectedRequests << QStringLiteral("GET %1 HTTP/1.1").arg(QString::fromLatin1(c.requested));
        if (row->text(kStatus) == QStringLiteral("Broken")) {
            EXPECT_EQ(row->text(kSize), QString());
            EXPECT_EQ(row->text(kType), QString());
            EXPECT_EQ(row->text(kModified), QString());
        }
    }
    QTreeWidgetItem* ok = dialog->lvwLinks->topLevelItem(0);
    EXPECT_EQ(ok->text(kSize), FunctionLibrary::FormatByteSize(1500));
    EXPECT_EQ(ok->text(kType), QStringLiteral("text/html"));
    EXPECT_EQ(ok->text(kModified), QStringLiteral("tue, 01 dec 2026 10:00:00 gmt"));
    // One request a web link, in list order, redirections not followed.
    EXPECT_EQ(requestTargets(), expectedRequests);
    // The endless body was not read: the connection was closed after the head.
    EXPECT_TRUE(server.waitForClosed(8));
    EXPECT_EQ(statusText(), QStringLiteral("Verifying of links completed"));
    EXPECT_TRUE(dialog->cmdProcess[0]->isEnabled());
    EXPECT_TRUE(dialog->cmdProcess[1]->isDefault());
}

TEST_F(VerifyLinksTest, WithoutLinksToTestVerifyIsDisabled) {
    openPage({QStringLiteral("page_2.htm"), QStringLiteral("#top")});
    auto dialog = makeDialog();
    EXPECT_EQ(dialog->lvwLinks->topLevelItemCount(), 0);
    EXPECT_FALSE(dialog->cmdProcess[0]->isEnabled());
    EXPECT_TRUE(dialog->cmdProcess[1]->isDefault());
    EXPECT_EQ(dialog->cmdProcess[1]->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(dialog->lvwLinks->columnCount(), 7);
}

// A second run tests the checked rows again and overwrites their results; a row that now fails
// keeps the columns of its earlier answer. Unchecked rows keep their status and cost no request.
TEST_F(VerifyLinksTest, ASecondRunOverwritesTheCheckedRowsOnly) {
    openPage({url(QStringLiteral("/ok")), url(QStringLiteral("/missing")), url(QStringLiteral("/bare"))});
    auto dialog = makeDialog();
    QTreeWidgetItem* ok = dialog->lvwLinks->topLevelItem(0);
    QTreeWidgetItem* missing = dialog->lvwLinks->topLevelItem(1);
    QTreeWidgetItem* bare = dialog->lvwLinks->topLevelItem(2);
    bare->setCheckState(kStatus, Qt::Unchecked);
    runToTheEnd(*dialog);
    EXPECT_EQ(ok->text(kStatus), QStringLiteral("OK"));
    EXPECT_EQ(missing->text(kStatus), QStringLiteral("Broken"));
    EXPECT_EQ(bare->text(kStatus), QStringLiteral("unknown"));
    EXPECT_EQ(server.requests().size(), 2);
    EXPECT_TRUE(dialog->cmdProcess[1]->isDefault());

    missing->setCheckState(kStatus, Qt::Unchecked);
    server.stop(); // the server is gone: the second run cannot reach it
    runToTheEnd(*dialog);
    EXPECT_EQ(ok->text(kStatus), QStringLiteral("Can't Test"));
    EXPECT_EQ(ok->icon(kStatus).cacheKey(), image(13).cacheKey());
    EXPECT_EQ(ok->text(kType), QStringLiteral("text/html"));
    EXPECT_EQ(missing->text(kStatus), QStringLiteral("Broken"));
    EXPECT_EQ(bare->text(kStatus), QStringLiteral("unknown"));
}

// While a run is under way, the rows are sorted, a later row is unchecked and a row is double-
// clicked (each when the run asks for the network before its first request): every row still
// checked is requested exactly once, and the unchecked row not at all.
TEST_F(VerifyLinksTest, ChangesDuringARunNeitherSkipNorRepeatARow) {
    const QStringList paths{QStringLiteral("/ok"), QStringLiteral("/moved"), QStringLiteral("/nm"),
                            QStringLiteral("/missing"), QStringLiteral("/bare")};
    QStringList addresses;
    for (const QString& path : paths)
        addresses << url(path);
    openPage(addresses);
    auto dialog = makeDialog();
    frmVerifyLinks& d = *dialog;
    int asked = 0;
    d.ConnectionProbe = [&] {
        if (++asked == 1) {
            QHeaderView* header = d.lvwLinks->header();
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(kLink) + 5, header->height() / 2));
            rowOf(d, url(QStringLiteral("/nm")))->setCheckState(kStatus, Qt::Unchecked);
            QTreeWidgetItem* row = rowOf(d, url(QStringLiteral("/bare")));
            QTest::mouseDClick(d.lvwLinks->viewport(), Qt::LeftButton, {},
                               d.lvwLinks->visualItemRect(row).center());
        }
        return true;
    };
    runToTheEnd(d);
    // The list was sorted by the link column when the first row was under test.
    EXPECT_EQ(d.lvwLinks->topLevelItem(0)->text(kLink), url(QStringLiteral("/bare")));
    QStringList requested = requestTargets();
    requested.sort();
    EXPECT_EQ(requested,
              QStringList({QStringLiteral("GET /bare HTTP/1.1"), QStringLiteral("GET /missing HTTP/1.1"),
                           QStringLiteral("GET /moved HTTP/1.1"), QStringLiteral("GET /ok HTTP/1.1")}));
    EXPECT_EQ(rowOf(d, url(QStringLiteral("/nm")))->text(kStatus), QStringLiteral("unknown"));
    // The same column clicked again reverses the order.
    QHeaderView* header = d.lvwLinks->header();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(kLink) + 5, header->height() / 2));
    EXPECT_EQ(d.lvwLinks->topLevelItem(0)->text(kLink), url(QStringLiteral("/ok")));
}

// Cancel, Esc and the close box each end a run while a request is pending: the dialog closes at
// once, the server sees the connection dropped long before it would answer, and nothing more is
// written to the list or the status bar.
TEST_F(VerifyLinksTest, ClosingTheDialogEndsTheRunAtOnce) {
    const std::function<void(frmVerifyLinks&)> ways[] = {
        [](frmVerifyLinks& d) { QTest::mouseClick(d.cmdProcess[1], Qt::LeftButton); },
        [](frmVerifyLinks& d) {
            QWidget* focused = QApplication::focusWidget();
            QTest::keyClick(focused ? focused : d.lvwLinks, Qt::Key_Escape);
        },
        [](frmVerifyLinks& d) { d.close(); },
    };
    openPage({url(QStringLiteral("/hold")), url(QStringLiteral("/ok"))});
    int requests = 0;
    for (const auto& close : ways) {
        SCOPED_TRACE(requests);
        auto dialog = makeDialog();
        dialog->activateWindow();
        dialog->icNet->setTimeLimit(120000);
        QTest::mouseClick(dialog->cmdProcess[0], Qt::LeftButton);
        ASSERT_TRUE(server.waitForRequests(++requests));
        const QString pending = QStringLiteral("Verifying link '%1'...").arg(url(QStringLiteral("/hold")));
        EXPECT_EQ(statusText(), pending);
        EXPECT_TRUE(dialog->IsVerifying());
        EXPECT_FALSE(dialog->cmdProcess[0]->isEnabled());
        close(*dialog);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_TRUE(server.waitForClosed(requests));
        QTreeWidgetItem* row = dialog->lvwLinks->topLevelItem(0);
        QCoreApplication::processEvents();
        EXPECT_EQ(row->text(kStatus), QStringLiteral("Testing..."));
        EXPECT_EQ(dialog->lvwLinks->topLevelItem(1)->text(kStatus), QStringLiteral("unknown"));
        EXPECT_EQ(statusText(), pending);
        EXPECT_EQ(server.requests().size(), requests);
    }
}

// Without a network connection the run stops with the message; the row stays under test and
// only closing is left.
TEST_F(VerifyLinksTest, WithoutANetworkConnectionTheRunStops) {
    openPage({url(QStringLiteral("/ok")), url(QStringLiteral("/bare"))});
    auto dialog = makeDialog();
    dialog->ConnectionProbe = [] { return false; };
    responder.expectMessage(Platform::Ui::vbOK);
    QTest::mouseClick(dialog->cmdProcess[0], Qt::LeftButton);
    ASSERT_EQ(responder.asked().size(), 1);
    const Platform::Ui::Request& message = responder.asked().first();
    EXPECT_EQ(message.title, QStringLiteral("Internet Connection"));
    EXPECT_EQ(message.text,
              QStringLiteral("An Internet connection is not available.\n\nLink testing can not be "
                             "performed without an Internet connection.  Please connect to the "
                             "Internet and try again."));
    EXPECT_EQ(message.buttons & 0x70, int(Platform::Ui::vbExclamation));
    EXPECT_EQ(dialog->lvwLinks->topLevelItem(0)->text(kStatus), QStringLiteral("Testing..."));
    EXPECT_FALSE(dialog->cmdProcess[0]->isEnabled());
    EXPECT_EQ(dialog->cmdProcess[1]->text(), QStringLiteral("Cancel"));
    EXPECT_TRUE(server.requests().isEmpty());
    // A double-click does not start another run.
    QTreeWidgetItem* row = dialog->lvwLinks->topLevelItem(1);
    QTest::mouseDClick(dialog->lvwLinks->viewport(), Qt::LeftButton, {},
                       dialog->lvwLinks->visualItemRect(row).center());
    EXPECT_EQ(responder.asked().size(), 1);
    EXPECT_EQ(row->text(kStatus), QStringLiteral("unknown"));
}

// F1 pressed on the list and the Help button open the dialog's topic; the dialog stays.
TEST_F(VerifyLinksTest, HelpOpensTheTopicOfTheDialog) {
    TamselCore::Settings::instance().HelpFile = TamselTest::dataDir() + QStringLiteral("/help/index.htm");
    openPage({url(QStringLiteral("/ok"))});
    TamselTest::HelpRecorder recorder;
    auto dialog = makeDialog();
    dialog->activateWindow();
    ASSERT_TRUE(TamselTest::makeActiveWindow(dialog.get()));
    dialog->lvwLinks->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    QTest::mouseClick(dialog->cmdHelp, Qt::LeftButton);
    EXPECT_EQ(recorder.fileNames(), (QStringList{QStringLiteral("10500.htm"), QStringLiteral("10500.htm")}));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(server.requests().isEmpty());
}

// Tools > Verify Links opens the dialog over the main window with the open page's links.
TEST_F(VerifyLinksTest, TheToolsCommandOpensTheDialog) {
    openPage({url(QStringLiteral("/ok")), QStringLiteral("page_2.htm")});
    QStringList seen;
    // Looks for the modal dialog until it shows, describes it and cancels it.
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, &watch, [&] {
        auto* dialog = qobject_cast<frmVerifyLinks*>(QApplication::activeModalWidget());
        if (!dialog || !seen.isEmpty())
            return;
        seen << dialog->windowTitle();
        for (int i = 0; i < dialog->lvwLinks->topLevelItemCount(); ++i)
            seen << dialog->lvwLinks->topLevelItem(i)->text(kLink);
        QTest::mouseClick(dialog->cmdProcess[1], Qt::LeftButton);
    });
    watch.start();
    window->Dispatch(Tool::VerifyLinks);
    EXPECT_EQ(seen, QStringList({QStringLiteral("Verify Links"), url(QStringLiteral("/ok"))}));
    EXPECT_TRUE(server.requests().isEmpty());
}

// The status code is the second word of a status line; only the listed codes are OK or Confirm.
TEST(LinkStatusTest, ClassOfTheStatusLine) {
    const std::pair<const char*, int> cases[] = {
        {"HTTP/1.1 200 OK", LinkStatus::OK},
        {"HTTP/2 200", LinkStatus::OK},
        {"HTTP/1.0 203 Non-Authoritative Information", LinkStatus::OK},
        {"HTTP/1.1 302 Found", LinkStatus::Confirm},
        {"HTTP/1.1 304", LinkStatus::Confirm},
        {"HTTP/1.1 206 Partial Content", LinkStatus::Broken},
        {"HTTP/1.1 303 See Other", LinkStatus::Broken},
        {"HTTP/1.1 500 Internal Server Error", LinkStatus::Broken},
        {"", LinkStatus::Broken},
        {"garbage 200 OK", LinkStatus::Broken},
        {"HTTP/1.1", LinkStatus::Broken},
    };
    for (const auto& [line, expected] : cases)
        EXPECT_EQ(LinkStatus::ClassOfCode(
                      LinkStatus::StatusCode(QString::fromLatin1(line) + QStringLiteral("\r\nx: y"))),
                  expected)
            << line;
}

// A header is found by its name at the start of a line, never inside another header's name.
TEST(LinkStatusTest, HeaderByNameAtTheStartOfALine) {
    const QString head =
        QStringLiteral("http/1.1 200 ok\r\nx-original-content-length: 99\r\ncontent-length:  1500 \r\n"
                       "content-type:text/html\r\n");
    EXPECT_EQ(LinkStatus::HeaderValue(head, QStringLiteral("content-length")), QStringLiteral("1500"));
    EXPECT_EQ(LinkStatus::HeaderValue(head, QStringLiteral("content-type")), QStringLiteral("text/html"));
    EXPECT_EQ(LinkStatus::HeaderValue(head, QStringLiteral("last-modified")), std::nullopt);
    EXPECT_EQ(LinkStatus::HeaderValue(QStringLiteral("content-length: 5"), QStringLiteral("content-length")),
              std::nullopt)
        << "the status line is no header";
    EXPECT_EQ(LinkStatus::LeadingNumber(QStringLiteral("1500 bytes")), 1500.0);
    EXPECT_EQ(LinkStatus::LeadingNumber(QStringLiteral("abc")), 0.0);
}

} // namespace
