// The add-ins' class Wizard as the host meets it: its members read late by name, Display with
// and without an owner, and runs through the real host on the real main window.
#include "AddInHostFixture.h"
#include "Platform/CreateObject.h"
#include "Platform/MetaInvoke.h"
#include "Platform/Ui/CommandBand.h"
#include "Platform/Ui/CommandBar.h"
#include "Platform/Ui/CommandTool.h"
#include "Platform/Ui/ModalDialogs.h"
#include "WizardDriver.h"
#include "addinhost/LoadAddIn.h"
#include "core/BarTools.h"
#include "core/ToolIds.h"
#include "cvProj/Components.h"
#include "cvProj/Project.h"
#include "mainwindow/frmMDIMain.h"
#include "startup/AddInRegistration.h"
#include "support/ToolPrinting.h"

#include <QLineEdit>
#include <QPixmap>
#include <gtest/gtest.h>

using AddInTesting::AddInHostTest;
using AddInTesting::clickSkin;
using AddInTesting::onWizard;
using Platform::getProperty;
using Platform::invokeByName;

namespace Tool = TamselCore::Tool;
using TamselCore::FindTool;
using TamselCore::ToolOf;

namespace {

// A host with a project of one company street, and nothing else.
class StreetProject : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString CompanyStreet READ CompanyStreet)
public:
    // The wizard reads this property by name, and the same text is expected later in its field
    // txtAddress_0.
    QString CompanyStreet() const { return QStringLiteral("1 Main St"); }
};

// The project is a plain member, so it dies together with the host. That lets a test take both
// away from an add-in in one step.
class StreetHost : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* Project READ Project)
public:
    QObject* Project() { return &project; }
    StreetProject project;
};

class WizardContractTest : public AddInHostTest {
protected:
    // The test bodies create the wizards by class name, which works only once RegisterAddIns has
    // entered the classes in the registry.
    void SetUp() override {
        AddInHostTest::SetUp();
        TamselStartup::RegisterAddIns(QStringLiteral(TAMSEL_ADDINS_DIR));
    }
    // A run that inserts nothing has to leave this count at 0, which is how the tests see that the
    // project was not touched.
    int components() { return project().Components()->Count(); }
};

TEST_F(WizardContractTest, EveryMemberAnswersByNameWithItsValue) {
    struct Case {
        const char* member;
        QVariant map;
        QVariant weather;
    };
    const QString guid = QStringLiteral("AD1A4D02848044edB363E5917ECC54DB");
    const QString corvana = QStringLiteral("Corvana Technologies Corp.");
    // These are the values of freshly made wizards, before any Display. The map starts out as
    // cancelled and the weather does not. The texts under "Name" end in a space that belongs to
    // the value. The letter case of a member need not match the property: the flag is
    // "isCancelled" here and "IsCancelled" further down.
    const Case cases[] = {
        {"AddinStyle", 325, 320},
        {"IDGuid", guid, guid},
        {"AuthorName", corvana, corvana},
        {"FormatVersion", 4, 4},
        {"isCancelled", true, false},
        {"AuthorEMail", QString(), QString()},
        {"NotifyAuthor", false, false},
        {"Company", corvana, corvana},
        {"AddinVersion", 0x02003018, 0x02003020},
        {"MenuText", QStringLiteral("MapQuest Wizard"), QStringLiteral("WeatherSite Wizard")},
        {"Description", QStringLiteral("Create a road map using an address"),
         QStringLiteral("Create a Weather Magnet for a city")},
        {"Ready", false, false},
        {"Name", QStringLiteral("MapQuest eService Wizard "), QStringLiteral("WeatherSite eService Wizard ")},
    };
    const std::unique_ptr<QObject> map = Platform::CreateObject(QStringLiteral("cvTSMap.Wizard"));
    const std::unique_ptr<QObject> weather = Platform::CreateObject(QStringLiteral("cvTSWeather.Wizard"));
    // The loop reads from both objects, so the test cannot go on if either was not made.
    ASSERT_TRUE(map && weather);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        const QString member = QString::fromLatin1(c.member);
        const QVariant mapValue = getProperty(map.get(), member);
        const QVariant weatherValue = getProperty(weather.get(), member);
        EXPECT_EQ(mapValue, c.map);
        EXPECT_EQ(weatherValue, c.weather);
        // Variants of different number types can compare equal, such as 4 as an int and 4 as a
        // 64-bit integer, so the type is checked apart from the value. For AuthorEMail it demands
        // a string that is empty, not a variant without a value.
        EXPECT_EQ(mapValue.metaType(), c.map.metaType()) << "an empty text is a text";
    }
    // If the variant holds no picture, value<QPixmap>() gives a null pixmap, so a missing icon
    // fails here as well.
    EXPECT_FALSE(getProperty(map.get(), QStringLiteral("Icon")).value<QPixmap>().isNull());
    EXPECT_EQ(getProperty(weather.get(), QStringLiteral("Icon")).value<QPixmap>().size(), QSize(16, 16));
    // The weather's cancel flag can be written; the map's follows its completion alone.
    Platform::setProperty(weather.get(), QStringLiteral("IsCancelled"), true);
    // The table above found this flag false, so true can only come from the write.
    EXPECT_TRUE(getProperty(weather.get(), QStringLiteral("IsCancelled")).toBool());
}

TEST_F(WizardContractTest, DisplayIsModalOwnedWhenGivenAnOwnerAndStartsWithoutAReleasedHost) {
    for (const char* progId : {"cvTSMap.Wizard", "cvTSWeather.Wizard"}) {
        SCOPED_TRACE(progId);
        const std::unique_ptr<QObject> wizard = Platform::CreateObject(QString::fromLatin1(progId));
        // The same wizard is shown twice, first with an owner and then without, so Display must be
        // able to run again on one object. The casts give both items one type, which the braced
        // list needs.
        for (QWidget* owner : {static_cast<QWidget*>(window.get()), static_cast<QWidget*>(nullptr)}) {
            // The address 1 is a marker that is never followed. It equals neither the window nor
            // null, so if the action did not run, the comparison below fails even in the round
            // without an owner.
            QWidget* parent = reinterpret_cast<QWidget*>(1);
            bool modal = false;
            // The action is set up before Display is called, because Display returns only when the
            // form is closed. The timer inside onWizard fires in the form's own event loop. The
            // locals can be captured by reference since they outlive that call.
            onWizard([&](QDialog& form) {
                parent = form.parentWidget();
                modal = form.isModal();
                clickSkin(form, QStringLiteral("Close"));
            });
            // The owner is wrapped as a QObject*, so the variant carries the base pointer type and
            // not QWidget*. In the other round no argument is passed at all, which is different
            // from passing a null one.
            if (owner)
                invokeByName(wizard.get(), QStringLiteral("Display"), {QVariant::fromValue<QObject*>(owner)});
            else
                invokeByName(wizard.get(), QStringLiteral("Display"));
            EXPECT_EQ(parent, owner);
            EXPECT_TRUE(modal);
            // For the weather this shows that closing sets the flag, since it starts out false;
            // the map's flag is true from the beginning.
            EXPECT_TRUE(getProperty(wizard.get(), QStringLiteral("IsCancelled")).toBool())
                << "closed without inserting";
        }
    }

    // The map copies the company's address from the host's project, while the host lives.
    const std::unique_ptr<QObject> map = Platform::CreateObject(QStringLiteral("cvTSMap.Wizard"));
    // The host is held by a pointer so that the test can destroy it while the map lives on.
    auto host = std::make_unique<StreetHost>();
    invokeByName(map.get(), QStringLiteral("Init"), {QVariant::fromValue<QObject*>(host.get())});
    QStringList streets;
    // The address field is read after the first Next and before Close. The lambda is handed over
    // twice because onWizard acts on one window and then stops its timer.
    const auto readStreet = [&streets](QDialog& form) {
        clickSkin(form, QStringLiteral("Next"));
        streets << form.findChild<QLineEdit*>(QStringLiteral("txtAddress_0"))->text();
        clickSkin(form, QStringLiteral("Close"));
    };
    onWizard(readStreet);
    invokeByName(map.get(), QStringLiteral("Display"));
    // The map was given this host in Init and is not told that it goes away. The second Display
    // has to notice that and leave the street empty, so the list ends as "1 Main St" and then an
    // empty text.
    host.reset();
    onWizard(readStreet);
    invokeByName(map.get(), QStringLiteral("Display"));
    EXPECT_EQ(streets, (QStringList{QStringLiteral("1 Main St"), QString()}));
}

TEST_F(WizardContractTest, ClosedWithoutInsertingThroughTheHostRecordsNothingAndMessagesReachTheResponder) {
    // The answer has to be in place before the wizard runs, because the message comes up in the
    // middle of a click and needs its reply there.
    TamselTest::TestResponder::instance().expectMessage(
        Platform::Ui::vbOK,
        QStringLiteral("You must enter a complete address including Street Address, City, "
                       "State/Province, Zip/Postal Code, Country. Please complete the address "
                       "and try again."));
    // The first Next leads to the address page. The second tries to leave it with the address
    // incomplete, which brings up the message, and Close then ends the run.
    onWizard([](QDialog& form) {
        clickSkin(form, QStringLiteral("Next"));
        clickSkin(form, QStringLiteral("Next"));
        clickSkin(form, QStringLiteral("Close"));
    });
    EXPECT_EQ(TamselAddInHost::LoadAddIn(QStringLiteral("cvTSMap.Wizard"), &project(), QString()), 0);
    const auto asked = TamselTest::TestResponder::instance().asked();
    // Exactly one question may have been asked; the assertion also guards the access to the first
    // element below.
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].title, QStringLiteral("MaQuest eService for Tamsel"));
    EXPECT_EQ(components(), 0);
    // After the modal run the main window must accept input again.
    EXPECT_TRUE(window->isEnabled());
}

TEST_F(WizardContractTest, TheMapIsChosenFromTheBusinessMenuWithItsIconAndCaption) {
    // The categories offer add-ins while a page is open.
    addPage(QStringLiteral("W0001"), QStringLiteral("Home"), QStringLiteral("index.htm"),
            "<html><head><title>Home</title></head><body><p>Bread</p></body></html>");
    showProject();
    ASSERT_NE(openByClick(QStringLiteral("W0001P0001")), nullptr);
    Platform::Ui::CommandBand& services = window->barMain->band(QStringLiteral("mnuServices"));
    Platform::Ui::CommandBand& items = window->barMain->band(QStringLiteral("mnuServicesItems"));
    // The menu signals are emitted by hand, so the menus are filled without popping up. The order
    // matters: showing the services menu settles which categories are enabled, hovering over
    // Business selects that category, and showing the second menu offers its items.
    emit services.menu()->aboutToShow();
    ASSERT_TRUE(ToolOf(services, Tool::BusinessServices).enabled());
    emit services.menu()->hovered(ToolOf(services, Tool::BusinessServices).action());
    emit items.menu()->aboutToShow();
    // The map is the only entry registered under Business, so it takes the first ID of the range
    // kept for service items.
    Platform::Ui::CommandTool* item = FindTool(items, Tool::ServiceItems.first);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->caption(), QStringLiteral("MapQuest Wizard"));
    EXPECT_FALSE(item->picture().isNull()) << "the icon beside the plugin";
    bool shown = false;
    onWizard([&shown](QDialog& form) {
        shown = form.windowTitle() == QLatin1String("MaQuest eService for Tamsel");
        clickSkin(form, QStringLiteral("Close"));
    });
    // Triggering the item runs the wizard to its end, so the flag that the action sets can be
    // checked right after it.
    item->action()->trigger();
    EXPECT_TRUE(shown);
    EXPECT_EQ(components(), 0);
}

} // namespace

#include "WizardContractTest.moc"
