// The quick-start wizard's pages and navigation: which page each button leads to from every
// page, the look of Back and Forward, and what leaving the wizard does.
#include "Platform/Twips.h"
#include "Platform/Ui/ModalDialogs.h"
#include "core/CBrand.h"
#include "core/Settings.h"
#include "cvProj/Project.h"
#include "project/ProgramObjects.h"
#include "project/ProjectHost.h"
#include "startwell/frmStartwell.h"
#include "support/ModalWatchdog.h"
#include "support/TestEnvironment.h"
#include "support/TestResponder.h"
#include "support/WaitUntil.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTest>
#include <QtEndian>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

using TamselCore::Settings;
using TamselStartwell::frmStartwell;

namespace {

// Records what the wizard asks of the rest of the program.
class RecordingHost : public TamselProject::ProjectHost {
public:
    void RunProjectOpenDialog(qint32 mode) override { openDialogModes << mode; }
    void SetupToolbars() override { ++toolbarSetups; }
    QList<qint32> openDialogModes;
    int toolbarSetups = 0;
};

class StartwellWindowTest : public TamselTest::GuiTest {
protected:
    void SetUp() override {
        Settings::instance().reset();
        Settings::instance().TemplatesFolder = env->path(QStringLiteral("templates"));
        Settings::instance().SkillLevel = 1;
        Settings::instance().ShowStartwell = true;
        TamselProject::ProgramObjects::instance().project = std::make_unique<cvProj::Project>();
        TamselProject::setProjectHost(&host);
        openWizard();
    }
    void TearDown() override {
        driving.reset();
        wizard.reset();
        TamselProject::setProjectHost(nullptr);
        TamselProject::ProgramObjects::instance().project.reset();
        GuiTest::TearDown();
    }

    // A new wizard in place of the last one, shown; the test drives the modal wizard step by step,
    // however long that takes on a busy machine.
    void openWizard() {
        driving.reset();
        wizard.reset();
        wizard = std::make_unique<frmStartwell>();
        driving.emplace(wizard.get());
        wizard->show();
    }

    // The state the user sees: mode and step, the page, the heading's title, whether the check
    // box shows, and Back and Forward ("B1 F0": Back active, Forward not).
    QString state() const {
        const frmStartwell& w = *wizard;
        const QString title = w.picPath->isVisible() ? w.lblPath[0]->text() : QStringLiteral("-");
        return QStringLiteral("%1,%2 %3 '%4' chk%5 B%6 F%7")
            .arg(w.m_iMode)
            .arg(w.m_iStep)
            .arg(w.shownPage()->objectName(), title)
            .arg(int(w.chkNoShowDialog->isVisible()))
            .arg(int(w.cmdBack->isEnabled()))
            .arg(int(w.cmdForward->isEnabled()));
    }

    // Brings the wizard to a page by the user's own clicks.
    void goTo(const QString& page) {
        if (page == QLatin1String("welcome"))
            return;
        if (page == QLatin1String("skill")) {
            click(QStringLiteral("Skill"));
            return;
        }
        click(QStringLiteral("StepByStep"));
        // The steps' own required fields are filled, so that the wizard may go past them.
        pretendTemplateLoaded();
        wizard->txtProjectName->setText(QStringLiteral("Site"));
        for (int step = 1; step < page.mid(4).toInt(); ++step)
            click(QStringLiteral("Forward"));
    }

    // The template list holds one template, loaded: these tests are about the pages, not about
    // templates (a template folder is not needed for them).
    void pretendTemplateLoaded() {
        {
            const QSignalBlocker quiet(wizard->cboProjectTemplates);
            wizard->cboProjectTemplates->addItem(QStringLiteral("Site"));
            wizard->cboProjectTemplates->setCurrentIndex(0);
        }
        wizard->m_bTemplateLoaded = true;
    }

    // A real mouse click on a named button (a disabled one takes none).
    void click(const QString& name) {
        auto* button = wizard->findChild<QPushButton*>(name);
        ASSERT_NE(button, nullptr) << name.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // A real click on the box itself.
    void clickCheckBox() {
        QCheckBox* box = wizard->chkNoShowDialog;
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    }

    RecordingHost host;
    std::unique_ptr<frmStartwell> wizard;
    std::optional<TamselTest::ModalWatchdog::Driving> driving;
};

const char* const kWelcome = "0,0 fraWelcome '-' chk1 B0 F1";
const char* const kStep[] = {
    "1,0 fraStepWizard0 'Step 1: Select a Template' chk0 B1 F1",
    "1,1 fraStepWizard1 'Step 2: General Information' chk0 B1 F1",
    "1,2 fraStepWizard2 'Step 3: Custom Information' chk0 B1 F1",
    "1,3 fraStepWizard3 'Step 4: Add eServices' chk0 B1 F1",
    "1,4 fraStepWizard4 'Step 5: Notify Others' chk0 B1 F0",
};
const char* const kSkill = "4,0 fraSkillLevel0 'Skill Level' chk0 B1 F0";

TEST_F(StartwellWindowTest, OpensOnTheWelcomePage) {
    EXPECT_EQ(wizard->windowTitle(), QStringLiteral("Startwell"));
    EXPECT_EQ(wizard->parentWidget(), nullptr);
    EXPECT_EQ(state(), QString::fromLatin1(kWelcome));
    EXPECT_TRUE(wizard->sknlblWelcome->isVisible());
    EXPECT_FALSE(wizard->chkNoShowDialog->isChecked());
    EXPECT_TRUE(wizard->optSkillLevel[1]->isChecked());
    EXPECT_FALSE(wizard->cmdEmail[1]->isEnabled());
    EXPECT_EQ(wizard->txtThumbnail->text(), QStringLiteral("No preview available."));
    EXPECT_EQ(frmStartwell::current(), wizard.get());
}

// A valid co-brand file shows its picture 4200 twips from the window's left edge.
TEST_F(StartwellWindowTest, CoBrandPictureSitsAtItsPlace) {
    EXPECT_TRUE(wizard->picCoBrand->pixmap().isNull()) << "no co-brand file";
    const QString file = env->path(QStringLiteral("cobrand.ccb"));
    QImage image(32, 24, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(image.save(&buffer, "PNG"));
    // The trailer: company name and a reserved field of 128 bytes each, then the 1-based
    // position of the company field.
    QByteArray trailer(4, '\0');
    qToLittleEndian(static_cast<qint32>(bytes.size()) + 1, trailer.data());
    bytes += QByteArray("Web Partner").leftJustified(128, '\0') + QByteArray(128, ' ') + trailer;
    TamselTest::writeFile(file, bytes);
    TamselCore::CBrand::instance().setBrandFile(file);
    openWizard();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(wizard.get(), TamselTest::PatienceMs));
    TamselCore::CBrand::instance().setBrandFile(QString());
    EXPECT_FALSE(wizard->picCoBrand->pixmap().isNull());
    EXPECT_EQ(Platform::Twips::fromPixels(wizard->picCoBrand->mapTo(wizard.get(), QPoint()).x()), 4200);
}

// Every button from every page; inactive buttons ignore the click, and Cancel answered No
// changes nothing.
TEST_F(StartwellWindowTest, EachButtonFromEachPage) {
    const struct {
        const char* from;
        const char* button;
        const char* to;
    } cases[] = {
        {"welcome", "Forward", kStep[0]},    {"welcome", "Back", kWelcome},
        {"welcome", "StepByStep", kStep[0]}, {"welcome", "Skill", kSkill},
        {"step1", "Forward", kStep[1]},      {"step1", "Back", kWelcome},
        {"step2", "Forward", kStep[2]},      {"step2", "Back", kStep[0]},
        {"step3", "Forward", kStep[3]},      {"step3", "Back", kStep[1]},
        {"step4", "Forward", kStep[4]},      {"step4", "Back", kStep[2]},
        {"step4", "StepByStep", kStep[0]},   {"step4", "Skill", kSkill},
        {"step5", "Forward", kStep[4]},      {"step5", "Back", kStep[3]},
        {"step5", "StepByStep", kStep[0]},   {"skill", "Forward", kSkill},
        {"skill", "Back", kWelcome},         {"skill", "StepByStep", kStep[0]},
        {"skill", "Skill", kSkill},          {"welcome", "Cancel", kWelcome},
        {"step3", "Cancel", kStep[2]},       {"skill", "Cancel", kSkill},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + c.button);
        openWizard();
        goTo(QString::fromLatin1(c.from));
        if (QLatin1String(c.button) == QLatin1String("Cancel"))
            responder.expectMessage(Platform::Ui::vbNo,
                                    QStringLiteral("Are you sure you want to cancel Startwell?"));
        click(QString::fromLatin1(c.button));
        EXPECT_EQ(state(), QString::fromLatin1(c.to));
        EXPECT_TRUE(wizard->isVisible());
        responder.verifyAndReset();
    }
    EXPECT_TRUE(host.openDialogModes.isEmpty());
}

TEST_F(StartwellWindowTest, HeadingDescriptionsJoinParagraphsWithBlankLines) {
    click(QStringLiteral("StepByStep"));
    EXPECT_EQ(
        wizard->lblPath[1]->text(),
        QStringLiteral("Select a template to quickly create a Web site tailored to your needs.\r\n\r\n"
                       "First, select the type of Web site that you want to create.\r\n\r\n"
                       "Next, select a category and sub-category that indicates your area of interest."
                       "\r\n\r\nThen, choose a template that best suits your Web site. You can click on "
                       "the 'Get More Templates...' button and follow the instructions to add new "
                       "templates.\r\n\r\nClick the 'Forward' button to go to Step 2."));
    click(QStringLiteral("Skill"));
    EXPECT_EQ(
        wizard->lblPath[1]->text(),
        QStringLiteral("Tamsel will adjust its interface and various settings according to your level of "
                       "expertise.\r\n\r\nChoose from Beginner, Intermediate or Advanced based on your "
                       "skill level."));
}

// Leaving stores a changed skill level and sets the toolbars up for it; the New/Open dialog
// (mode 0) follows "OnYourOwn" always and Cancel only when no project is open.
TEST_F(StartwellWindowTest, LeavingTheWizard) {
    const struct {
        const char* name;
        const char* button;
        bool projectOpen;
        int levelClicked; // the description clicked on the skill-level page, -1 none
        QList<qint32> dialogs;
        int toolbarSetups;
        qint32 level;
    } cases[] = {
        {"on your own, project open", "OnYourOwn", true, -1, {0}, 0, 1},
        {"cancel, project open", "Cancel", true, -1, {}, 0, 1},
        {"cancel, no project", "Cancel", false, -1, {0}, 0, 1},
        {"same level clicked", "Cancel", true, 1, {}, 0, 1},
        {"advanced chosen", "OnYourOwn", true, 2, {0}, 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Settings::instance().SkillLevel = 1;
        host = RecordingHost();
        TamselProject::TheProject().setIsCreated(c.projectOpen);
        openWizard();
        if (c.levelClicked >= 0) {
            click(QStringLiteral("Skill"));
            QTest::mouseClick(wizard->lblSkillLevel[c.levelClicked], Qt::LeftButton);
            EXPECT_TRUE(wizard->optSkillLevel[c.levelClicked]->isChecked());
        }
        if (QLatin1String(c.button) == QLatin1String("Cancel"))
            responder.expectMessage(Platform::Ui::vbYes,
                                    QStringLiteral("Are you sure you want to cancel Startwell?"));
        click(QString::fromLatin1(c.button));
        EXPECT_FALSE(wizard->isVisible());
        EXPECT_EQ(host.openDialogModes, c.dialogs);
        EXPECT_EQ(host.toolbarSetups, c.toolbarSetups);
        EXPECT_EQ(Settings::instance().SkillLevel, c.level);
        responder.verifyAndReset();
    }
}

TEST_F(StartwellWindowTest, CancelQuestionDefaultsToNo) {
    responder.expectMessage(Platform::Ui::vbNo);
    click(QStringLiteral("Cancel"));
    ASSERT_EQ(responder.asked().size(), 1);
    const Platform::Ui::Request& asked = responder.asked().first();
    EXPECT_EQ(asked.title, QStringLiteral("Startwell"));
    EXPECT_EQ(asked.buttons,
              Platform::Ui::vbYesNo | Platform::Ui::vbQuestion | Platform::Ui::vbDefaultButton2);
}

// Each click stores the box's state; opening and leaving without a click changes nothing.
TEST_F(StartwellWindowTest, DontShowAgainFollowsEachClick) {
    Settings::instance().ShowStartwell = true;
    clickCheckBox();
    EXPECT_FALSE(Settings::instance().ShowStartwell);
    clickCheckBox();
    EXPECT_TRUE(Settings::instance().ShowStartwell);
    clickCheckBox();
    EXPECT_FALSE(Settings::instance().ShowStartwell);

    Settings::instance().ShowStartwell = true;
    openWizard();
    click(QStringLiteral("OnYourOwn"));
    EXPECT_TRUE(Settings::instance().ShowStartwell);
}

} // namespace

namespace {

// The wizard answers the keyboard: Return goes one step on (and on the skill-level page takes
// the chosen level), Escape asks to cancel; a step's own required fields are told on that step.
TEST_F(StartwellWindowTest, ReturnGoesOnEscapeAsksAndEachStepChecksItsFields) {
    QTest::keyClick(wizard.get(), Qt::Key_Return);
    EXPECT_EQ(state(), QString::fromLatin1(kStep[0])) << "Return on the welcome page starts the steps";

    responder.expectMessage(Platform::Ui::vbOK,
                            QStringLiteral("You must select a template in order to create your Web site."));
    QTest::keyClick(wizard->cboWebSiteType, Qt::Key_Return);
    responder.verifyAndReset();
    EXPECT_EQ(state(), QString::fromLatin1(kStep[0])) << "no template: the wizard stays on step 1";

    pretendTemplateLoaded();
    wizard->cboWebSiteType->setFocus();
    QTest::keyClick(wizard->cboWebSiteType, Qt::Key_Return);
    EXPECT_EQ(state(), QString::fromLatin1(kStep[1]));
    ASSERT_EQ(wizard->focusWidget(), wizard->txtProjectName);

    responder.expectMessage(
        Platform::Ui::vbOK,
        QStringLiteral("You must provide a project name in order to create your Web site."));
    QTest::keyClick(wizard->txtProjectName, Qt::Key_Return);
    responder.verifyAndReset();
    EXPECT_EQ(state(), QString::fromLatin1(kStep[1])) << "the name is asked for on step 2, not at Finish";

    QTest::keyClicks(wizard->txtProjectName, QStringLiteral("Site"));
    QTest::keyClick(wizard->txtProjectName, Qt::Key_Return);
    EXPECT_EQ(state(), QString::fromLatin1(kStep[2]));

    responder.expectMessage(Platform::Ui::vbNo, QStringLiteral("Are you sure you want to cancel Startwell?"));
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : wizard.get(), Qt::Key_Escape);
    responder.verifyAndReset();
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_EQ(state(), QString::fromLatin1(kStep[2]));

    // The skill-level page: Return takes the level chosen and leaves.
    click(QStringLiteral("Skill"));
    wizard->optSkillLevel[2]->setChecked(true);
    wizard->optSkillLevel[2]->setFocus();
    QTest::keyClick(wizard->optSkillLevel[2], Qt::Key_Return);
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_EQ(Settings::instance().SkillLevel, 2);
    EXPECT_EQ(host.toolbarSetups, 1);
}

} // namespace
