// The map wizard end to end: chosen through the real host on the real main window, fetching from
// the scripted HTTP server, inserting into the open page; and each way it can fail.
#include "mainwindow/frmMDIMain.h"

#include "AddInWizardFixture.h"
#include "Platform/PrivateTempFolder.h"
#include "Platform/Ui/HelpViewer.h"
#include "Platform/Ui/ModalDialogs.h"
#include "addinhost/LoadAddIn.h"
#include "core/HelpTopics.h"
#include "cvProj/Components.h"
#include "cvProj/Page.h"
#include "cvProj/Pages.h"
#include "cvProj/Project.h"
#include "cvProj/WebSite.h"
#include "cvProj/WebSites.h"
#include "editor/frmDocument.h"
#include "project/ProjectItems.h"
#include "support/ActiveWindow.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

using AddInTesting::AddInWizardTest;
using AddInTesting::clickSkin;
using AddInTesting::hoverSkin;
using AddInTesting::onWizard;
using AddInTesting::skinObject;
using Platform::RegValue;

namespace {

const QString kCaption = QStringLiteral("MaQuest eService for Tamsel");
// The wizard says this when a reply came but could not be used, such as an entry page without "&"
// after the visitor id or an image that is no GIF.
const QString kUnexpected =
    QStringLiteral("An unexpected error occurred. Please check your Internet connection and try again.");
// The wizard says this when the map could not be had, as with a silent server, an oversized reply,
// a result page without the marker or a configuration page with too little in it.
const QString kNotRetrieved = QStringLiteral(
    "Unable to retrieve map from MapQuest Web site. Please check your Internet connection and try again.");

// A small GIF of one pixel, made for these tests.
const QByteArray kGif = QByteArray::fromHex("474946383961010001008000000000"
                                            "00ffffff21f90401000000002c00000000"
                                            "0100010000020244010"
                                            "03b");

// Builds one scripted reply. The server's port is known once it runs, so bodies carry {port} and
// "fill_port" asks the server to put the number in.
QJsonObject rule(const QString& match, const QByteArray& body) {
    return QJsonObject{{QStringLiteral("match"), match},
                       {QStringLiteral("body"), QString::fromLatin1(body)},
                       {QStringLiteral("fill_port"), true}};
}

// Names and values alternate line by line. MAP_URL_MARKER gives the start of the image address to
// look for in the search result, UID_STRING the text in front of the visitor id on the entry page,
// and POST_URI the search path to which that id is appended.
const QByteArray kConfig =
    "<html>MAP_URL_MARKER\r\nhttp://127.0.0.1:{port}/maps/\r\nMAPQUEST_HOST\r\n"
    "127.0.0.1:{port}\r\nUID_STRING\r\nuid=\r\nPOST_URI\r\n/cgi-bin/find?uid=\r\n</html>";

// The service as it should answer: configuration, entry page, search result and image.
QJsonArray goodService(const QByteArray& config = kConfig, const QByteArray& image = kGif) {
    // The first rule that fits a request wins, so a test changes one step by inserting its own
    // rule at index 0. "GET / " ends in a blank so that it fits the entry page and not "GET
    // /maps/m1.gif". The id in the entry page is the text between "uid=" and "&", here "AB C" with
    // a blank that must be escaped later.
    return {
        rule(QStringLiteral("/razedazev/data/mapquest.htm"), config), rule(QStringLiteral("/maps/"), image),
        rule(QStringLiteral("POST "), "<p><img src=\"http://127.0.0.1:{port}/maps/m1.gif\" width=300></p>"),
        rule(QStringLiteral("GET / "), "<a href=\"/go?uid=AB C&amp;x=1\">Start</a>")};
}

// Holds what the wizard tests share: a project with a full company address, the open home page and
// its media folder. A test scripts the server first, then passes run a function that works the
// open form. Whatever it needs from the form is copied into locals there, and the pages, files and
// requests are checked once the wizard has closed.
class MapWizardTest : public AddInWizardTest {
protected:
    MapWizardTest() : AddInWizardTest("cvTSMap", "EServicesHost") {}

    // The wizard takes its address from these company fields. The "&" and "=" in the street let
    // one value test three encodings: "1+a%26b%3Dc+St" in the posted form, "1 a&amp;b=c St" in the
    // page and "1_a_b_c_St" in the file name.
    void SetUp() override {
        AddInWizardTest::SetUp();
        project().setCompanyName(QStringLiteral("Bakery & Sons"));
        project().setCompanyStreet(QStringLiteral("1 a&b=c St"));
        project().setCompanyCity(QStringLiteral("New Town"));
        project().setCompanyState(QStringLiteral("NS"));
        project().setCompanyPostal(QStringLiteral("A1B 2C3"));
        project().setCompanyCountry(QStringLiteral("Canada"));
        // A fatal assertion inside openHome leaves just that function, so the macro is needed to
        // stop SetUp as well.
        ASSERT_NO_FATAL_FAILURE(openHome());
        // The path must not be empty: QDir takes an empty path as the current directory, and one
        // test removes this folder with everything in it.
        media = TamselProject::GetMediaFolder(kHome);
        ASSERT_FALSE(media.isEmpty());
        QDir().mkpath(media);
        // Long enough that no page of the scripted service runs into it on a busy machine.
        setting(QStringLiteral("RequestTimeLimit"), RegValue::fromDWord(60));
    }

    // The wizard opens on its face, step -1; Next leads to the address (0), the preview (1) and
    // the insertion panel (2). The click that enters the preview returns after the map has been
    // fetched or has failed, so callers can check the outcome at once.
    static void forward(QDialog& form, int times) {
        for (int i = 0; i < times; ++i)
            clickSkin(form, QStringLiteral("Next"));
    }

    // Clicks the option's text, as a user does.
    static void chooseInsertion(QDialog& form, int option) {
        // Option 0 inserts at the cursor and option 1 makes a new page. The click lands one button
        // height in from the left edge, past the round indicator and on the text; the middle of a
        // wide button could lie beyond its text, where a radio button takes no click.
        auto* radio = form.findChild<QRadioButton*>(QStringLiteral("optInsertion_%1").arg(option));
        QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(radio->height(), radio->height() / 2));
        EXPECT_TRUE(radio->isChecked());
    }

    // Collects the texts of the messages the responder was asked. An empty list shows that a run
    // went through without a message.
    QStringList messages() {
        QStringList texts;
        for (const auto& request : TamselTest::TestResponder::instance().asked())
            texts << request.text;
        return texts;
    }

    // Media folder of the home page, into which an inserted map's image is copied.
    QString media;
};

TEST_F(MapWizardTest, FetchesTheMapAndInsertsEachLayoutAtTheCursorAndAsNewPages) {
    startServer(goodService());
    // Street and city are joined with "_", and their blanks, "&" and "=" become "_" too, so "1
    // a&b=c St" and "New Town" give this name.
    const QString image = Platform::privateTempFolder() + QStringLiteral("/1_a_b_c_St_New_Town.gif");
    QByteArray fetched;
    QString street;
    const QString before = homeHtml();
    run([&](QDialog& form) {
        forward(form, 1);
        street = form.findChild<QLineEdit*>(QStringLiteral("txtAddress_0"))->text();
        forward(form, 2); // the map is fetched on the way into the preview
        // Must be read while the wizard is open, because closing it deletes the file.
        fetched = TamselTest::readFile(image);
        auto* layout = form.findChild<QComboBox*>(QStringLiteral("cboLayout"));
        // Three layouts times two options make six inserts from one fetched map. The wizard stays
        // open after an insert, so the loop needs no new run.
        for (int l = 0; l < 3; ++l) {
            for (int option = 0; option < 2; ++option) {
                layout->setCurrentIndex(l);
                chooseInsertion(form, option);
                clickSkin(form, QStringLiteral("Insert"));
            }
        }
        clickSkin(form, QStringLiteral("Close"));
    });
    EXPECT_EQ(street, QStringLiteral("1 a&b=c St"));
    EXPECT_EQ(fetched, kGif);
    EXPECT_FALSE(QFile::exists(image)) << "closing deletes the fetched image";
    // The page uses its own copy in the media folder, which outlives the temporary image.
    EXPECT_EQ(TamselTest::readFile(media + QStringLiteral("/1_a_b_c_St_New_Town.gif")), kGif);
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();

    const QList<QByteArray> requests = server.requests();
    // Configuration, entry page, search and image: four requests, although the map was inserted
    // six times. It is an ASSERT because the lines below index the list.
    ASSERT_EQ(requests.size(), 4);
    EXPECT_TRUE(requests[0].startsWith("GET /razedazev/data/mapquest.htm HTTP/1.1\r\n"));
    EXPECT_TRUE(requests[1].startsWith("GET / HTTP/1.1\r\n"));
    // The id "AB C" is percent-encoded here, since a bare blank would end the address in the
    // request line.
    EXPECT_TRUE(requests[2].startsWith("POST /cgi-bin/find?uid=AB%20C HTTP/1.1\r\n"))
        << requests[2].toStdString();
    EXPECT_TRUE(
        requests[2].contains("\r\nAccept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*\r\n"));
    // The body must match to its last byte. In the street "&" is sent as %26 and "=" as %3D; left
    // as they are, they would split the Address field in two.
    EXPECT_TRUE(
        requests[2].endsWith("\r\n\r\nscreen=ia-map-form&link=ia-map-result&event=find_search&random=743"
                             "&Address=1+a%26b%3Dc+St&City=New+Town&State=NS&Zip=A1B+2C3&Country=Canada"))
        << requests[2].toStdString();
    EXPECT_TRUE(requests[3].startsWith("GET /maps/m1.gif HTTP/1.1\r\n"));

    // The first map went in at the cursor of the home page, escaped; each new page is "Map".
    const QString home = homeHtml();
    EXPECT_NE(home, before);
    EXPECT_TRUE(home.contains(QStringLiteral("1 a&amp;b=c St"))) << home.toStdString();
    EXPECT_TRUE(home.contains(QStringLiteral("media/1_a_b_c_St_New_Town.gif"))) << home.toStdString();
    const auto pages = project().WebSites()->Item(1)->Pages();
    QStringList titles;
    for (int i = 1; i <= pages->Count(); ++i)
        titles << pages->Item(i)->Name();
    // One page for each of the three layouts inserted with option 1.
    EXPECT_EQ(titles.count(QStringLiteral("Map")), 3) << titles.join(QLatin1Char(',')).toStdString();
    // Six inserts in one run of the wizard count as one component; a run that inserts nothing
    // leaves none.
    EXPECT_EQ(project().Components()->Count(), 1);
}

TEST_F(MapWizardTest, AStartwellProjectGetsTheMapAtTheEndOfItsPageWithASuccessMessage) {
    startServer(goodService());
    // With this flag set the wizard places the map itself: the test picks "new page", yet the page
    // count stays at 1 and the map lands behind the existing text.
    project().setIsCreatedByStartwell(true);
    // The answer must be registered before the wizard runs, because the message comes up while
    // LoadAddIn is still at work.
    TamselTest::TestResponder::instance().expectMessage(
        Platform::Ui::vbOK, QStringLiteral("You have successfully inserted a map"));
    // Registers the steps ahead of time; they run when LoadAddIn below opens the wizard.
    onWizard([](QDialog& form) {
        forward(form, 3);
        chooseInsertion(form, 1);
        clickSkin(form, QStringLiteral("Insert"));
        clickSkin(form, QStringLiteral("Close"));
    });
    EXPECT_EQ(TamselAddInHost::LoadAddIn(QStringLiteral("cvTSMap.Wizard"), &project(), kHome), 0);
    EXPECT_EQ(project().WebSites()->Item(1)->Pages()->Count(), 1) << "no page was made";
    const QString page = TamselTest::readFile(project().WebSites()->Item(1)->Pages()->Item(1)->Filename());
    const qsizetype map = page.indexOf(QStringLiteral("media/1_a_b_c_St_New_Town.gif"));
    // This also proves that the map is there: a missing one gives -1, which is greater than no
    // result of indexOf.
    EXPECT_GT(map, page.indexOf(QStringLiteral("Bread"))) << page.toStdString();
}

TEST_F(MapWizardTest, FailuresAreToldAndLeaveThePagesAsTheyWere) {
    const QByteArray twoLines = "MAP_URL_MARKER\r\nnothing";
    // One way to fail. A null message means that kNotRetrieved is expected, and any other value
    // means kUnexpected; the text itself is not compared. The number of requests shows how far the
    // wizard got before it gave up.
    struct Case {
        const char* name;
        QJsonArray rules;
        const char* street;
        const char* message;
        int requests;       // -1: not checked
        int timeLimit = 60; // seconds the wizard waits for a reply
    };
    // Without a "match" this rule takes the very first request, so the wizard already waits in
    // vain for its configuration.
    QJsonObject silent{{QStringLiteral("silent"), true}};
    QJsonArray oversized = goodService();
    QJsonObject big{{QStringLiteral("match"), QStringLiteral("POST ")},
                    {QStringLiteral("body_size"), 300000}};
    // At 300000 bytes the reply is well past the LargestReply of 100000 set below. It has to stand
    // in front of the good "POST " rule to be used.
    oversized.insert(0, big);
    QJsonArray noGif = goodService(kConfig, "<html>not a picture</html>");
    // The first six bytes are a valid GIF signature, so a check of the signature alone would let
    // this through; the picture itself has to be readable.
    QJsonArray gifHeadOnly = goodService(kConfig, "GIF89a broken");
    QJsonArray noAmpersand = goodService();
    noAmpersand.insert(0, rule(QStringLiteral("GET / "), "<a href=\"/go?uid=ABC\">"));
    QJsonArray noMarker = goodService();
    noMarker.insert(0, rule(QStringLiteral("POST "), "<p>No map today</p>"));
    QJsonArray badAddress = goodService();
    badAddress.insert(0, rule(QStringLiteral("POST "), "<img src=\"http://127.0.0.1:{port}/maps/a b.gif\">"));
    // A good run makes four requests, so 1 stops after the configuration, 2 after the entry page,
    // 3 after the search and 4 after the image. The image address with a blank ends at 3: it is
    // found in the result but not requested.
    const Case cases[] = {
        {"no marker in the result", noMarker, nullptr, nullptr, 3},
        {"no \"&\" after the visitor id", noAmpersand, nullptr, "unexpected", 2},
        {"an image that is no GIF", noGif, nullptr, "unexpected", 4},
        {"a GIF signature without a picture", gifHeadOnly, nullptr, "unexpected", 4},
        {"an image address with a blank", badAddress, nullptr, "unexpected", 3},
        {"a silent server", {silent}, nullptr, nullptr, -1, 2},
        {"a reply past the size limit", oversized, nullptr, nullptr, 3},
        {"a short configuration page and empty settings", goodService(twoLines), nullptr, nullptr, 1},
    };
    setting(QStringLiteral("LargestReply"), RegValue::fromDWord(100000));
    const QString before = homeHtml();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets a server of its own, so the former one is stopped and its folder removed
        // before the next start.
        server.stop();
        QDir(env->path(QStringLiteral("server"))).removeRecursively();
        startServer(c.rules);
        // Set anew for each case, as the silent server needs a short limit of 2 seconds while the
        // others keep 60.
        setting(QStringLiteral("RequestTimeLimit"), RegValue::fromDWord(static_cast<quint32>(c.timeLimit)));
        TamselTest::TestResponder::instance().expectMessage(Platform::Ui::vbOK,
                                                            c.message ? kUnexpected : kNotRetrieved);
        // Starts as true so that the check below fails if the steps in the wizard did not run.
        bool insertOn = true;
        run([&](QDialog& form) {
            forward(form, 2);
            // A skin button shows its state by its transparency: 0 when enabled, 70 when disabled.
            insertOn = form.findChild<QWidget*>(QStringLiteral("sknMain"))
                           ->findChild<QObject*>(QStringLiteral("Insert"))
                           ->property("transparency")
                           .toInt() == 0;
            clickSkin(form, QStringLiteral("Close"));
        });
        // Checked inside the loop, so a message that did not come is reported under its own case
        // and does not carry over to the next.
        TamselTest::TestResponder::instance().verifyAndReset();
        EXPECT_FALSE(insertOn) << "Insert stays disabled";
        EXPECT_FALSE(
            QFile::exists(Platform::privateTempFolder() + QStringLiteral("/1_a_b_c_St_New_Town.gif")));
        if (c.requests >= 0) {
            EXPECT_EQ(server.requests().size(), c.requests);
        }
        EXPECT_EQ(homeHtml(), before);
        EXPECT_EQ(project().Components()->Count(), 0);
    }
}

TEST_F(MapWizardTest, ATypedStreetNamesOnlyItsOwnFileInThePrivateFolder) {
    startServer(goodService());
    // Changed before the run, because the wizard fills in its address from the project.
    project().setCompanyStreet(QStringLiteral("../../x*"));
    const QString folder = Platform::privateTempFolder();
    // Two bystanders: one file beside the wizard's own in the private folder, and one in the
    // general temp folder with the name the street would give if its "../" were followed.
    TamselTest::writeFile(folder + QStringLiteral("/keep.gif"), "mine");
    TamselTest::writeFile(QDir::tempPath() + QStringLiteral("/x.gif"), "theirs");
    QStringList files;
    run([&](QDialog& form) {
        forward(form, 2);
        files = QDir(folder).entryList(QDir::Files, QDir::Name);
        clickSkin(form, QStringLiteral("GetMap")); // a second fetch replaces only its own file
        clickSkin(form, QStringLiteral("Close"));
    });
    // Each character of "../../" and the "*" becomes "_", which gives "______x_"; then come the
    // joining "_" and "New_Town". The name has no separator left and cannot lead out of the
    // folder.
    EXPECT_EQ(files, (QStringList{QStringLiteral("______x__New_Town.gif"), QStringLiteral("keep.gif")}));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("keep.gif")});
    EXPECT_EQ(TamselTest::readFile(QDir::tempPath() + QStringLiteral("/x.gif")), QByteArray("theirs"));
}

TEST_F(MapWizardTest, AnIncompleteAddressNamesWhatIsMissingAndAFailedCopyInsertsNothing) {
    startServer(goodService());
    project().setCompanyStreet(QString());
    // Blanks alone count as missing, so Country is named in the message next to the empty street.
    project().setCompanyCountry(QStringLiteral("  "));
    TamselTest::TestResponder::instance().expectMessage(
        Platform::Ui::vbOK,
        QStringLiteral("You must enter a complete address including Street Address, Country. "
                       "Please complete the address and try again."));
    // A plain file where the page's media folder must be: the image cannot be copied.
    QDir(media).removeRecursively();
    TamselTest::writeFile(media, "a file");
    TamselTest::TestResponder::instance().expectMessage(
        Platform::Ui::vbOK, QStringLiteral("The map could not be inserted into your Web site."));
    const QString before = homeHtml();
    // Neither branch below yields -2, so this value would show that the steps did not run.
    int stepAfterFailure = -2;
    run([&](QDialog& form) {
        // The first Next opens the address; the second is refused with the message, and the
        // address panel is showing afterwards.
        forward(form, 2);
        stepAfterFailure = form.findChild<QWidget*>(QStringLiteral("picStep_0"))->isVisible() ? 0 : -1;
        form.findChild<QLineEdit*>(QStringLiteral("txtAddress_0"))->setText(QStringLiteral("1 Main St"));
        form.findChild<QLineEdit*>(QStringLiteral("txtAddress_4"))->setText(QStringLiteral("Canada"));
        // With the address complete the same two clicks now fetch the map and reach the insertion
        // panel, where Insert fails on the copy.
        forward(form, 2);
        clickSkin(form, QStringLiteral("Insert"));
        clickSkin(form, QStringLiteral("Close"));
    });
    EXPECT_EQ(stepAfterFailure, 0) << "back to the address";
    EXPECT_EQ(homeHtml(), before);
    EXPECT_EQ(project().WebSites()->Item(1)->Pages()->Count(), 1);
    EXPECT_EQ(project().Components()->Count(), 0) << "nothing went in: cancelled";
}

} // namespace

namespace {

TEST_F(MapWizardTest, ADisabledButtonShowsNoHoverAndIgnoresClicksUntilEnabledAgain) {
    startServer(goodService());
    QStringList trace;
    run([&](QDialog& form) {
        const auto look = [&form](const char* name) {
            QObject* object = skinObject(form, QString::fromLatin1(name));
            return QStringLiteral("%1 %2 %3")
                .arg(QString::fromLatin1(name), object->property("shownImage").toString())
                .arg(object->property("transparency").toInt());
        };
        // Adds two entries to the trace: the button's look under the pointer, then the step after
        // a click. The pointer finally moves to GetMap, so that the next use begins with a fresh
        // hover.
        const auto use = [&](const char* name) {
            hoverSkin(form, QString::fromLatin1(name));
            trace << look(name);
            clickSkin(form, QString::fromLatin1(name));
            trace << QString::number(step(form));
            hoverSkin(form, QStringLiteral("GetMap"));
        };
        use("Back"); // disabled on the face
        forward(form, 2);
        use("Back"); // enabled on the preview: back to the address
        // From the address, step 0, two clicks lead to the last panel, step 2.
        forward(form, 2);
        use("Next"); // disabled on the last panel
        use("Back");
        use("Next"); // enabled again
        clickSkin(form, QStringLiteral("Close"));
    });
    // Two entries for each of the five uses. A disabled button keeps static.bmp at 70 and the step
    // stays put; an enabled one shows active.bmp at 0 and the step changes by one.
    EXPECT_EQ(trace, (QStringList{"Back static.bmp 70", "-1", "Back active.bmp 0", "0", "Next static.bmp 70",
                                  "2", "Back active.bmp 0", "1", "Next active.bmp 0", "2"}));
}

TEST_F(MapWizardTest, AShortConfigurationPageLeavesTheServiceToTheSettings) {
    // The page names a host but lacks the other values, so the wizard must drop it whole. Were the
    // host taken from it, the later requests would go to elsewhere.invalid and miss the server.
    startServer(goodService("MAPQUEST_HOST\r\nelsewhere.invalid"));
    // The settings carry the real address in place of {port}, so they can be written only after
    // the server has started.
    setting(QStringLiteral("MapHost"), RegValue::fromString(server.address()));
    setting(QStringLiteral("MapUrlMarker"),
            RegValue::fromString(QStringLiteral("http://%1/maps/").arg(server.address())));
    setting(QStringLiteral("PostUri"), RegValue::fromString(QStringLiteral("/cgi-bin/find?uid=")));
    bool insertOn = false;
    run([&](QDialog& form) {
        forward(form, 2);
        insertOn = skinObject(form, QStringLiteral("Insert"))->property("transparency").toInt() == 0;
        clickSkin(form, QStringLiteral("Close"));
    });
    EXPECT_TRUE(insertOn);
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    const QList<QByteArray> requests = server.requests();
    ASSERT_EQ(requests.size(), 4);
    EXPECT_TRUE(requests[2].startsWith("POST /cgi-bin/find?uid=AB%20C HTTP/1.1\r\n"))
        << requests[2].toStdString();
}

} // namespace

namespace {

TEST_F(MapWizardTest, AClickWhileARequestWaitsIsNotTaken) {
    QJsonArray slow = goodService();
    QJsonObject delayed = rule(QStringLiteral("POST "), "<img src=\"http://127.0.0.1:{port}/maps/m1.gif\">");
    // The server holds the search reply until the test releases "search", which keeps the wizard
    // waiting for as long as the test needs.
    delayed.insert(QStringLiteral("until_released"), QStringLiteral("search"));
    slow.insert(0, delayed);
    startServer(slow);
    bool clickedDuringWait = false;
    int stepAfter = -2;
    bool insertOn = false;
    run([&](QDialog& form) {
        forward(form, 1);
        // While the search waits (the server holds its request, the third), the user clicks Close
        // and presses Escape; then the server answers.
        auto* whileWaiting = new QTimer(&form);
        // The click on Next below does not return until the fetch is over, so the user's actions
        // must come from a timer that fires during the wait.
        QObject::connect(whileWaiting, &QTimer::timeout, &form, [&, whileWaiting] {
            if (server.requests().size() < 3)
                return;
            // Stopped first, so that events handled during the click and the key press cannot
            // start this a second time.
            whileWaiting->stop();
            clickedDuringWait = true;
            clickSkin(form, QStringLiteral("Close"));
            QTest::keyClick(&form, Qt::Key_Escape);
            // Released last, so both the click and Escape fall within the wait. Without the
            // release the search would stay unanswered until the time limit.
            server.release(QStringLiteral("search"));
        });
        whileWaiting->start(10);
        forward(form, 1);
        stepAfter = step(form);
        insertOn = skinObject(form, QStringLiteral("Insert"))->property("transparency").toInt() == 0;
        clickSkin(form, QStringLiteral("Close"));
    });
    EXPECT_TRUE(clickedDuringWait);
    EXPECT_EQ(stepAfter, 1) << "the wizard stayed open on the preview";
    EXPECT_TRUE(insertOn);
    // No more than the usual four, so the click and the key did not start the fetch again.
    EXPECT_EQ(server.requests().size(), 4);
}

} // namespace

namespace {

// In the program the wizard's F1 shows the map eService's topic in the program's help.
TEST_F(MapWizardTest, F1ShowsTheMapTopicOfTheProgramsHelp) {
    startServer(goodService());
    QList<qint16> shown;
    // The viewer keeps a reference to the local list, so it must be taken out again before the
    // test ends.
    Platform::Ui::setHelpViewer([&](qint16 id, QWidget*) { shown << id; });
    run([&](QDialog& form) {
        ASSERT_TRUE(TamselTest::makeActiveWindow(&form));
        QTest::keyClick(&form, Qt::Key_F1);
        clickSkin(form, QStringLiteral("Close"));
    });
    Platform::Ui::setHelpViewer({});
    EXPECT_EQ(shown, QList<qint16>{TamselCore::HelpTopic::MapEService});
}

} // namespace
