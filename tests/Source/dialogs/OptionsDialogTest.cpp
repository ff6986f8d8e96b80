// The Options dialog, driven offscreen with a recording main window and a real colour picker.
#include "FakeOptionsHost.h"
#include "support/HelpRecorder.h"
#include "support/PickerTestSupport.h"

#include "Platform/Registry.h"
#include "Platform/Ui/FontFamilies.h"
#include "Platform/Ui/ModalDialogs.h"
#include "core/Settings.h"
#include "dialogs/common/UpDown.h"
#include "dialogs/options/frmOptions.h"
#include "support/TestResponder.h"
#include "support/WaitUntil.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QUrl>
#include <ostream>

namespace SettingsKey = TamselCore::SettingsKey;
namespace Tool = TamselCore::Tool;
using Kind = Platform::Ui::Request::Kind;
using cvColor::frmColorPicker;
using Platform::Hive;
using Platform::RegValue;
using TamselCore::Settings;
using TamselDialogs::frmOptions;
using TamselDialogs::UpDown;

namespace Platform {
// GoogleTest finds this overload by argument-dependent lookup, so it has to live in namespace
// Platform beside RegValue. With it, a failed comparison prints the type as well as the content,
// which tells sz("1") from dw(1).
inline void PrintTo(const RegValue& value, std::ostream* os) {
    // Only RegType::String prints its text; a value of another type is printed through its dword.
    if (value.type == RegType::String)
        *os << "REG_SZ \"" << value.text.toStdString() << '"';
    else
        *os << "REG_DWORD " << value.dword;
}
} // namespace Platform

namespace {

// One registry value as a test expects or finds it. Lists of these are compared by position, so
// the order in a list is part of the expectation.
struct Stored {
    QString name;
    RegValue value;
};

RegValue sz(const QString& text) {
    return RegValue::fromString(text);
}

// Takes a signed number so that plain ints and the 0xBBGGRR colour constants can be passed alike.
// The cast keeps the bit pattern: dw(-1) would stand for 0xFFFFFFFF.
RegValue dw(qint32 number) {
    return RegValue::fromDWord(static_cast<quint32>(number));
}

// The values of a key in the order they were created.
std::vector<Stored> storedValues(const QString& key) {
    auto& registry = Platform::Registry::instance();
    std::vector<Stored> values;
    // A name that yields no value is kept with a default RegValue, so the list stays as long as
    // the list of names and the comparison reports the entry instead of reading an empty optional.
    for (const QString& name : registry.valueNames(Hive::CurrentUser, key))
        values.push_back({name, registry.value(Hive::CurrentUser, key, name).value_or(RegValue())});
    return values;
}

// Demands an exact match: the same number of values, in the same order, with equal names, types
// and contents. An extra value under the key therefore fails as surely as a lacking one.
void expectValues(const QString& key, const std::vector<Stored>& expected) {
    const std::vector<Stored> actual = storedValues(key);
    // The loop below indexes both lists by the expected size, so a difference in length has to
    // stop here. The fatal assertion leaves only this helper; the calling test runs on to its next
    // check.
    ASSERT_EQ(actual.size(), expected.size()) << key.toStdString();
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual[i].name, expected[i].name) << i;
        EXPECT_EQ(actual[i].value, expected[i].value) << expected[i].name.toStdString();
    }
}

class UrlRecorder : public QObject {
    Q_OBJECT
public:
    UrlRecorder() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~UrlRecorder() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

// Each test starts from the settings that SetUp puts straight into the Settings singleton, without
// writing the registry. Tests adjust Settings or the host first, then call open(), drive the
// widgets, and read the outcome from the registry, Settings and the calls the host recorded. A
// modal question or picker has to have its answer arranged before the click that brings it up.
class OptionsDialogTest : public TamselTest::GuiTest {
protected:
    FakeOptionsHost host;
    QString longTemplates;
    QString font;

    void SetUp() override {
        const QStringList families = Platform::Ui::ScreenFontFamilies();
        // last() must not be called on an empty list. A fatal failure in SetUp also keeps the test
        // body from running.
        ASSERT_FALSE(families.isEmpty());
        // Where more than one family is installed, the last one differs from entry 0 of the list,
        // so a dialog that wrongly fell back to the first font would be noticed.
        font = families.last();
        // The forty x's and the long folder names make this path too wide for its box.
        // LongPathsAreShortenedInTheMiddleAndKeptWhole depends on that, while other tests use it
        // to check that the whole path is stored.
        longTemplates = env->root() + QStringLiteral("/a-rather-long-folder-name/") +
                        QString(40, QLatin1Char('x')) + QStringLiteral("/and-then-some-more-of-it/templates");
        Settings& s = Settings::instance();
        // Settings is shared by the whole process, so fields not assigned below must go back to
        // their defaults first. Tests rely on some of them, such as SendErrorLog and
        // ShowCommentsInExplorer being off.
        s.reset();
        s.Firstname = QStringLiteral("Ann");
        s.Lastname = QStringLiteral("Lee");
        s.UserCompany = QStringLiteral("Lee & Co");
        s.UserEmail = QStringLiteral("ann@example.org");
        s.ProjectsFolder = env->projectsDir();
        s.TemplatesFolder = longTemplates;
        s.ImageLibraryFolder = QStringLiteral("/srv/art");
        s.ThemesFolder = env->root() + QStringLiteral("/themes");
        s.WHPFolder = env->root() + QStringLiteral("/whp");
        s.AutoSave = true;
        s.AutoSaveFrequency = 15;
        s.DefaultFont = font;
        s.DefaultFontSize = 12;
        // This colour is kept as "#RRGGBB" text, whereas the HTML colours below are numbers with
        // red in the lowest byte: 0x0000FF is red and 0xFF0000 is blue.
        s.DefaultFontColor = QStringLiteral("#336699");
        s.ConnectionSpeed = 4;
        s.DownloadTime = 30;
        s.GridHorizontal = 8;
        s.GridVertical = 9;
        s.HTMLTagColor = 0x800080;
        s.HTMLPropertyColor = 0x0000FF;
        s.HTMLValueColor = 0xFF0000;
        s.HTMLBackgroundColor = 0xFFFFFF;
        s.IEFilename = QStringLiteral("/usr/bin/first-browser");
        s.SkillLevel = 1;
        s.ShowStartwell = true;
        s.HelpFile = TamselTest::dataDir() + QStringLiteral("/help/index.htm");
        // Only these three folders are made on disk. The image library and WHP folders are plain
        // path strings here.
        for (const QString& folder : {s.ProjectsFolder, s.TemplatesFolder, s.ThemesFolder})
            QDir().mkpath(folder);
    }

    void TearDown() override {
        // The singleton outlives the fixture, so its values are cleared before the base class
        // takes the environment down; otherwise they would still name folders of this test.
        Settings::instance().reset();
        GuiTest::TearDown();
    }

    // The caller owns the dialog. The host only gets a raw pointer, which is valid no longer than
    // the returned unique_ptr. Settings and host fields must be set before this call, because the
    // dialog fills its widgets from them while opening.
    std::unique_ptr<frmOptions> open() {
        auto dialog = std::make_unique<frmOptions>(host);
        host.dialog = dialog.get();
        dialog->show();
        return dialog;
    }

    static void press(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // Chooses a colour for a colour button through the real picker: a safety swatch, or Cancel.
    void pickColor(frmOptions& dialog, int button, int safetySwatch) {
        // The answer is registered before the click because the lambda has to run while press() is
        // still handling it: the picker is open only during that time.
        PickerTesting::WhenPickerShown answer(host.picker, [&](frmColorPicker& picker) {
            // A negative swatch stands for Cancel, which is cmdProcess[1]; cmdProcess[0] confirms.
            // Returning here leaves the picker's tabs and swatches untouched.
            if (safetySwatch < 0) {
                picker.cmdProcess[1]->click();
                return;
            }
            // The swatch sits on the Safety tab, so that tab is brought to the front before the
            // mouse click.
            picker.tabMain->setCurrentIndex(frmColorPicker::Safety);
            QTest::mouseClick(picker.lblSwatchSafety[safetySwatch], Qt::LeftButton);
            picker.cmdProcess[0]->click();
        });
        press(dialog.optColor[button]);
        // Without this check a button that opened no picker would look just like a cancelled one,
        // since the colour stays the same in both cases.
        EXPECT_TRUE(answer.ran());
    }
};

// ---- loading -----------------------------------------------------------------------------------

TEST_F(OptionsDialogTest, ShowsTheSettingsAsTheyAre) {
    auto dialog = open();
    EXPECT_EQ(dialog->windowTitle(), "Options");
    // The trailing spaces in the first two captions are part of the expected text.
    EXPECT_EQ(dialog->tabMain->tabText(0), "General ");
    EXPECT_EQ(dialog->tabMain->tabText(1), "Project ");
    EXPECT_EQ(dialog->tabMain->tabText(2), "Other");
    EXPECT_EQ(dialog->txtFirstName->text(), "Ann");
    EXPECT_EQ(dialog->txtUserCompany->text(), "Lee & Co");
    EXPECT_EQ(dialog->txtFirstName->maxLength(), 25);
    EXPECT_EQ(dialog->txtUserEmail->maxLength(), 50);
    // Paths are compared through FullPath because the text of the box may be shortened to fit, so
    // text() would depend on the length of the path.
    EXPECT_EQ(frmOptions::FullPath(dialog->txtFolders[0]), env->projectsDir());
    EXPECT_TRUE(dialog->txtFolders[0]->isReadOnly());
    EXPECT_TRUE(dialog->chkAutoSave->isChecked());
    EXPECT_EQ(dialog->txtAutoSave->text(), "15");
    EXPECT_EQ(dialog->updAutoSave->Min(), 1);
    EXPECT_EQ(dialog->updAutoSave->Max(), 99);

    // The entries count from 0 and the speeds from 1, so ConnectionSpeed 4 selects index 3 and
    // index 11 reads "Speed 12". The fatal check on the count protects the lookup of item 11.
    ASSERT_EQ(dialog->cboConnectionSpeed->count(), 12);
    EXPECT_EQ(dialog->cboConnectionSpeed->itemText(11), "Speed 12");
    EXPECT_EQ(dialog->cboConnectionSpeed->currentIndex(), 3);
    EXPECT_EQ(dialog->txtDownloadTime->text(), "30");
    EXPECT_EQ(dialog->txtGridSpacing[0]->text(), "8");
    EXPECT_EQ(dialog->txtGridSpacing[1]->text(), "9");
    EXPECT_EQ(dialog->cboFontName->currentText(), font);
    EXPECT_EQ(dialog->cboFontSize->currentText(), "12");
    // Worked through: red 0x33 stays in place, green 0x66 moves up 8 bits and blue 0x99 moves up
    // 16, which gives 0x996633. ButtonText keeps the web order.
    EXPECT_EQ(dialog->ButtonColor(0), 0x996633) << "#336699 with red in the lowest byte";
    EXPECT_EQ(dialog->ButtonText(0), "#336699");
    EXPECT_EQ(dialog->ButtonColor(1), 0x800080);
    EXPECT_EQ(dialog->ButtonColor(4), 0xFFFFFF);

    EXPECT_TRUE(dialog->optSkillLevel[1]->isChecked());
    EXPECT_TRUE(dialog->chkShowStartwell->isChecked());
    EXPECT_FALSE(dialog->chkSendErrorLog->isChecked());
    EXPECT_EQ(frmOptions::FullPath(dialog->txtIEPath), "/usr/bin/first-browser");
    // The profile folder is open for editing with the default ClientType;
    // ASingleProviderInstallationKeepsItsProfileFolder covers the case where it is locked.
    EXPECT_TRUE(dialog->txtFolders[4]->isEnabled());

    QStringList pictures;
    // Pictures 7 to 17 are eleven in number, which matches imgOption[10] being filled below. The
    // whole call list is compared, so any other call to the host while loading, or another order,
    // fails the test.
    for (int i = 7; i <= 17; ++i)
        pictures << QStringLiteral("FramePicture %1").arg(i);
    EXPECT_EQ(host.calls, pictures) << "loading only borrows the frame pictures";
    EXPECT_FALSE(dialog->imgOption[10]->pixmap().isNull());
}

TEST_F(OptionsDialogTest, UnknownFontsFallBackToTheFirstEntry) {
    Settings::instance().DefaultFont = QStringLiteral("No Such Font Anywhere");
    // 11 is not among the sizes offered, so the size box shows its first entry, 8, just as the
    // font box goes to index 0. The stored size is replaced by the fallback only if OK is pressed.
    Settings::instance().DefaultFontSize = 11;
    auto dialog = open();
    EXPECT_EQ(dialog->cboFontName->currentIndex(), 0);
    EXPECT_EQ(dialog->cboFontSize->currentText(), "8");
}

TEST_F(OptionsDialogTest, ASingleProviderInstallationKeepsItsProfileFolder) {
    // Has to be set before open(), since the dialog decides while loading whether the fifth folder
    // box and its browse button are enabled.
    Settings::instance().ClientType = 1;
    auto dialog = open();
    EXPECT_FALSE(dialog->txtFolders[4]->isEnabled());
    EXPECT_FALSE(dialog->cmdBrowse[4]->isEnabled());
    // A disabled box must still hand its path to OK. If it were skipped, the reloaded settings
    // would lose the folder.
    press(dialog->cmdOK[0]);
    EXPECT_EQ(Settings::instance().WHPFolder, env->root() + QStringLiteral("/whp"));
}

TEST_F(OptionsDialogTest, TheAutoSaveBoxSwitchesTheMinutes) {
    // Starting with AutoSave off checks two paths: loading has to disable the three controls, and
    // one click, which turns the box on, has to enable them.
    Settings::instance().AutoSave = false;
    auto dialog = open();
    EXPECT_FALSE(dialog->txtAutoSave->isEnabled());
    EXPECT_FALSE(dialog->updAutoSave->isEnabled());
    EXPECT_FALSE(dialog->lblMinutes->isEnabled());
    press(dialog->chkAutoSave);
    EXPECT_TRUE(dialog->txtAutoSave->isEnabled());
    EXPECT_TRUE(dialog->updAutoSave->isEnabled());
    EXPECT_TRUE(dialog->lblMinutes->isEnabled());
}

// ---- OK and Cancel -----------------------------------------------------------------------------

TEST_F(OptionsDialogTest, OkWritesEveryValueWithItsTypeAndReloadsTheSettings) {
    auto dialog = open();
    press(dialog->cmdOK[0]);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(dialog->isVisible());

    // Flags are stored as the numbers 1 and 0, and the minutes as a number too. Names, types and
    // order all count here, so a value added to the dialog needs its place in these lists.
    expectValues(SettingsKey::General, {{"First Name", sz("Ann")},
                                        {"Last Name", sz("Lee")},
                                        {"User Company", sz("Lee & Co")},
                                        {"User E-mail", sz("ann@example.org")},
                                        {"Projects Folder", sz(env->projectsDir())},
                                        {"Templates Folder", sz(longTemplates)},
                                        {"Image Library Folder", sz("/srv/art")},
                                        {"Themes Folder", sz(env->root() + "/themes")},
                                        {"WHP Folder", sz(env->root() + "/whp")},
                                        {"AutoSave", dw(1)},
                                        {"AutoSave Frequency", dw(15)}});
    // The font colour is stored as text, while the colours under Other are stored as numbers;
    // changing either form breaks reading back what is already stored.
    expectValues(SettingsKey::Project, {{"Default Font", sz(font)},
                                        {"Default Font Size", dw(12)},
                                        {"Default Font Color", sz("#336699")},
                                        {"Connection Speed", dw(4)},
                                        {"Download Time", dw(30)},
                                        {"Show Comments In Explorer", dw(0)},
                                        {"Grid Horizontal", dw(8)},
                                        {"Grid Vertical", dw(9)}});
    // "NN Browser" is expected although no path was set: an unset path is written as an empty
    // string and not left out.
    expectValues(SettingsKey::Other, {{"HTML Tag Color", dw(0x800080)},
                                      {"HTML Property Color", dw(0x0000FF)},
                                      {"HTML Value Color", dw(0xFF0000)},
                                      {"HTML Background Color", dw(0xFFFFFF)},
                                      {"IE Browser", sz("/usr/bin/first-browser")},
                                      {"NN Browser", sz("")},
                                      {"Skill Level", dw(1)},
                                      {"Show Startwell", dw(1)},
                                      {"Send Error log", dw(0)}});
    // The subkeys are expected in alphabetical order, unlike the value names above, which keep the
    // order of creation.
    EXPECT_EQ(Platform::Registry::instance().subKeys(Hive::CurrentUser, SettingsKey::Root),
              QStringList({"General", "Other", "Project"}))
        << "nothing else is written";
    // Speed 4 of the status bar's menu of speeds.
    EXPECT_EQ(host.applied(),
              QStringList({TamselTest::toolCall("MenuDownload", Tool::DownloadSpeedRange.at(4)),
                           "UpdateDownloadTimePanel"}));
    EXPECT_EQ(Settings::instance().HelpFile, TamselTest::dataDir() + QStringLiteral("/help/index.htm"))
        << "the settings were reloaded from the registry";
}

TEST_F(OptionsDialogTest, OkWritesWhatWasTypedAndAppliesItAtOnce) {
    auto dialog = open();
    // Surrounding spaces are trimmed on OK: "  Bo  " is stored as "Bo", and the space typed after
    // the e-mail address disappears as well.
    dialog->txtFirstName->setText(QStringLiteral("  Bo  "));
    QTest::keyClicks(dialog->txtUserEmail, QStringLiteral(" "));
    dialog->txtAutoSave->clear();
    // The digit filter works on keystrokes, so this has to be typed and not set with setText: 7 is
    // taken, b is refused, and 7 is left.
    QTest::keyClicks(dialog->txtAutoSave, QStringLiteral("7b"));
    // AutoSave starts switched on, so this click turns it off. The minutes are still written
    // below, which keeps them for the next time it is switched on.
    press(dialog->chkAutoSave);
    // The tab is brought forward before its controls are used, as the keystrokes and clicks that
    // follow are meant for visible widgets.
    dialog->tabMain->setCurrentIndex(frmOptions::Project);
    dialog->cboConnectionSpeed->setCurrentIndex(11);
    dialog->txtDownloadTime->clear();
    QTest::keyClicks(dialog->txtDownloadTime, QStringLiteral("45"));
    dialog->txtGridSpacing[0]->clear();
    // Refusing the point joins the digits, so "1.5" becomes 15 and not 1 or 2.
    QTest::keyClicks(dialog->txtGridSpacing[0], QStringLiteral("1.5"));
    // Index 6 of the size list is 36, the number checked in the registry below.
    dialog->cboFontSize->setCurrentIndex(6);
    press(dialog->chkShowCommentsInExplorer);
    dialog->tabMain->setCurrentIndex(frmOptions::Other);
    dialog->optSkillLevel[2]->setChecked(true);
    press(dialog->chkSendErrorLog);
    press(dialog->cmdOK[0]);

    // A name that was not written yields a default RegValue, so the comparison fails with a
    // readable message instead of reading an empty optional.
    auto value = [](const QString& key, const char* name) {
        return Platform::Registry::instance()
            .value(Hive::CurrentUser, key, QLatin1String(name))
            .value_or(RegValue());
    };
    EXPECT_EQ(value(SettingsKey::General, "First Name"), sz("Bo"));
    EXPECT_EQ(value(SettingsKey::General, "User E-mail"), sz("ann@example.org"));
    EXPECT_EQ(value(SettingsKey::General, "AutoSave"), dw(0));
    EXPECT_EQ(value(SettingsKey::General, "AutoSave Frequency"), dw(7)) << "the box refused the letter";
    EXPECT_EQ(value(SettingsKey::Project, "Connection Speed"), dw(12));
    EXPECT_EQ(value(SettingsKey::Project, "Download Time"), dw(45));
    EXPECT_EQ(value(SettingsKey::Project, "Grid Horizontal"), dw(15)) << "the box refused the decimal point";
    EXPECT_EQ(value(SettingsKey::Project, "Default Font Size"), dw(36));
    EXPECT_EQ(value(SettingsKey::Project, "Show Comments In Explorer"), dw(1));
    EXPECT_EQ(value(SettingsKey::Other, "Skill Level"), dw(2));
    EXPECT_EQ(value(SettingsKey::Other, "Send Error log"), dw(1));

    const Settings& s = Settings::instance();
    EXPECT_EQ(s.Firstname, "Bo");
    EXPECT_FALSE(s.AutoSave);
    EXPECT_EQ(s.ConnectionSpeed, 12);
    EXPECT_EQ(s.DownloadTime, 45);
    EXPECT_EQ(s.SkillLevel, 2);
    // Compared with OK on unchanged settings, where only the first two calls occur, SetupToolbars
    // is added here. Its text shows that the dialog must already be hidden when the toolbars are
    // set up.
    EXPECT_EQ(host.applied(),
              QStringList({TamselTest::toolCall("MenuDownload", Tool::DownloadSpeedRange.at(12)),
                           "UpdateDownloadTimePanel", "SetupToolbars, dialog hidden"}));
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

// The user's details become the author and company of new projects, whose file keeps
// Windows-1252 text; the dialog names what it cannot keep and writes nothing.
TEST_F(OptionsDialogTest, DetailsTheProjectFileCannotKeepAreNamedAndNothingIsWritten) {
    auto dialog = open();
    // The faulty field is on the General tab. Starting from Other makes the later check of the
    // current tab prove that the dialog switched to it.
    dialog->tabMain->setCurrentIndex(frmOptions::Other);
    // The text holds two characters outside ASCII. The en dash, U+2013, exists in Windows-1252 and
    // must pass; U+674E does not, so it alone is named in the message.
    dialog->txtUserCompany->setText(QString::fromUtf8("Lee \xE2\x80\x93 \xE6\x9D\x8E & Co"));
    // The answer is queued first because the message is modal and appears while the click on OK is
    // being handled.
    responder.expectMessage(Platform::Ui::vbOK);
    press(dialog->cmdOK[0]);

    ASSERT_EQ(responder.asked().size(), 1);
    EXPECT_EQ(responder.asked().first().title.toStdString(), "Options");
    EXPECT_EQ(responder.asked().first().text.toStdString(),
              "The field 'Company' holds characters that cannot be stored: \xE6\x9D\x8E (U+674E).\r\n\r\n"
              "Please replace them and try again.");
    EXPECT_TRUE(dialog->isVisible());
    // QDialog::Rejected is 0 as well, the value a dialog starts with, so this only rules out
    // acceptance. That the dialog is still open is shown by isVisible().
    EXPECT_EQ(dialog->result(), 0);
    EXPECT_EQ(dialog->tabMain->currentIndex(), static_cast<int>(frmOptions::General));
    EXPECT_EQ(dialog->focusWidget(), dialog->txtUserCompany);
    EXPECT_EQ(Platform::Registry::instance().value(Hive::CurrentUser, SettingsKey::General,
                                                   QStringLiteral("User Company")),
              std::nullopt);
    EXPECT_TRUE(host.applied().isEmpty());

    // Folders stay in the registry, which keeps any text: they are not checked.
    const QString themes = env->root() + QString::fromUtf8("/\xE3\x83\x86\xE3\x83\xBC\xE3\x83\x9E");
    // OK takes a folder from the box's "Tag" property, not from the text shown. The three katakana
    // in this path lie outside Windows-1252, so a check that covered folders would refuse it.
    dialog->txtFolders[3]->setProperty("Tag", themes);
    dialog->txtUserCompany->setText(QStringLiteral("Lee & Co"));
    // The same dialog is used again: after a refusal, correcting the field is enough for OK to go
    // through.
    press(dialog->cmdOK[0]);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(Platform::Registry::instance().value(Hive::CurrentUser, SettingsKey::General,
                                                   QStringLiteral("Themes Folder")),
              RegValue::fromString(themes));
}

TEST_F(OptionsDialogTest, CancelEscapeAndClosingWriteNothing) {
    const char* const ways[] = {"Cancel", "Escape", "close"};
    // Each way gets a new dialog with a changed path, colour and name, so a change that reached
    // Settings or the registry before OK would show up. SetUp writes no registry values, which is
    // why the whole root key must still be absent.
    for (const char* way : ways) {
        SCOPED_TRACE(way);
        auto dialog = open();
        responder.expectFileName(Kind::Folder, env->root());
        press(dialog->cmdBrowse[0]);
        pickColor(*dialog, 1, 5);
        dialog->txtFirstName->setText(QStringLiteral("Changed"));
        if (QLatin1String(way) == QLatin1String("Cancel"))
            press(dialog->cmdOK[1]);
        else if (QLatin1String(way) == QLatin1String("Escape"))
            QTest::keyClick(dialog.get(), Qt::Key_Escape);
        else
            dialog->close();
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
        EXPECT_FALSE(Platform::Registry::instance().keyExists(Hive::CurrentUser, SettingsKey::Root));
        EXPECT_EQ(Settings::instance().Firstname, "Ann");
        EXPECT_EQ(Settings::instance().ProjectsFolder, env->projectsDir());
        EXPECT_EQ(host.applied(), QStringList());
        // Confirms that the folder question was asked, and clears the record so that nothing
        // queued for one way is left for the next.
        responder.verifyAndReset();
    }
}

// ---- colours -----------------------------------------------------------------------------------

TEST_F(OptionsDialogTest, ColourButtonsTakeThePickersColourAndOnlySourceColoursRecolour) {
    struct Case {
        int button;
        // The index counts from 0, so 215 is the 216th safety colour.
        int swatch; // safety swatch, -1 cancels the picker
        const char* title;
        // True only where a source colour is picked anew: the text default colour does not affect
        // the source views, and a cancelled picker leaves nothing to recolour.
        bool recolours;
    };
    const Case cases[] = {
        {0, 215, "Text Default Color", false},
        {1, 1, "HTML Tag Color", true},
        {3, 5, "HTML Attribute Value Color", true},
        {4, -1, "HTML Background Color", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // Only the record of calls is cleared between cases. Settings carry over from one OK to
        // the next, and the checks after the loop read the sum of all four.
        host.calls.clear();
        auto dialog = open();
        const qint32 before = dialog->ButtonColor(c.button);
        const QString beforeText = dialog->ButtonText(c.button);
        pickColor(*dialog, c.button, c.swatch);
        EXPECT_EQ(host.picker.Title(), c.title);
        EXPECT_FALSE(dialog->optColor[c.button]->isDown()) << "no colour button stays pressed";
        if (c.swatch < 0) {
            EXPECT_EQ(dialog->ButtonColor(c.button), before);
            EXPECT_EQ(dialog->ButtonText(c.button), beforeText);
        } else {
            const QString value = host.picker.ColorValue();
            EXPECT_EQ(dialog->ButtonText(c.button), value);
            const QColor expected(value);
            // Rebuilds the number from the "#RRGGBB" text with red lowest. For swatch 1, "#000033"
            // has blue 0x33, and shifted by 16 bits that is 0x330000.
            EXPECT_EQ(dialog->ButtonColor(c.button),
                      expected.red() | (expected.green() << 8) | (expected.blue() << 16));
        }
        // Has to be read before OK is pressed, as it tells whether this dialog has a source colour
        // to apply; the host's call after OK must agree with it.
        EXPECT_EQ(dialog->ColorsChanged(), c.recolours);
        press(dialog->cmdOK[0]);
        EXPECT_EQ(host.applied().contains(QStringLiteral("ColorCodeSourceViews")), c.recolours);
    }
    EXPECT_EQ(Settings::instance().DefaultFontColor, "#FFFFFF") << "safety colour 216";
    EXPECT_EQ(Settings::instance().HTMLTagColor, 0x330000) << "#000033 with blue in the high byte";
    EXPECT_EQ(Settings::instance().HTMLValueColor, 0xFF0000) << "#0000FF";
    EXPECT_EQ(Settings::instance().HTMLBackgroundColor, 0xFFFFFF) << "unchanged after a cancelled picker";
}

// ---- number boxes ------------------------------------------------------------------------------

TEST_F(OptionsDialogTest, NumberBoxesTakeDigitsOnlyAndNameWhatTheyRefuse) {
    auto dialog = open();
    for (QLineEdit* box : {dialog->txtAutoSave, dialog->txtDownloadTime, dialog->txtGridSpacing[1]}) {
        // A box on a tab that is not shown cannot take the keyboard focus, so its tab is selected
        // before setFocus().
        dialog->tabMain->setCurrentWidget(box == dialog->txtAutoSave
                                              ? dialog->tabMain->widget(frmOptions::General)
                                              : dialog->tabMain->widget(frmOptions::Project));
        box->clear();
        box->setFocus();
        // Both the minus and the a are refused, which leaves "12". The tool tip checked below
        // names the a, the later of the two.
        QTest::keyClicks(box, QStringLiteral("1-a2"));
        EXPECT_EQ(box->text(), "12") << box->objectName().toStdString();
        // The tool tip may take a moment to appear, so the test waits for it before reading its
        // text.
        EXPECT_TRUE(TamselTest::waitUntil([&] { return QToolTip::isVisible(); }));
        EXPECT_TRUE(QToolTip::text().startsWith(QStringLiteral("The character \"a\" cannot be used here")))
            << QToolTip::text().toStdString();
        QTest::keyClick(box, Qt::Key_Backspace);
        EXPECT_EQ(box->text(), "1") << "Backspace passes";
        QTest::keyClick(box, Qt::Key_Tab);
        EXPECT_NE(dialog->focusWidget(), box) << "Tab leaves the box";
    }

    // Leaving the minutes below 1 makes them 1.
    const struct {
        const char* typed;
        const char* left;
    } cases[] = {{"0", "1"}, {"-5", "5"}, {"x", "1"}, {"", "1"}, {"3", "3"}, {"12x", "12"}};
    dialog->tabMain->setCurrentIndex(frmOptions::General);
    for (const auto& c : cases) {
        dialog->txtAutoSave->clear();
        QTest::keyClicks(dialog->txtAutoSave, QLatin1String(c.typed));
        // The event is sent directly, so the leaving code runs without a real change of focus.
        // sendEvent does not take ownership, which allows an event on the stack.
        QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(dialog->txtAutoSave, &leave);
        EXPECT_EQ(dialog->txtAutoSave->text(), c.left) << c.typed;
    }

    dialog->txtAutoSave->setFocus();
    // The digit filter must let Escape through to the dialog.
    QTest::keyClick(dialog->txtAutoSave, Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible()) << "Escape in a number box cancels the dialog";
    EXPECT_FALSE(Platform::Registry::instance().keyExists(Hive::CurrentUser, SettingsKey::Root));
}

// Return in a box presses OK at once: every number is checked against its range then, and a
// refused one is named with its range; nothing is written and the box is shown.
TEST_F(OptionsDialogTest, OkNamesANumberOutOfItsRangeAndWritesNothing) {
    const struct {
        const char* field;
        int tab;
        const char* typed;
        // Covers a bad number on a tab the user has already left: the grid box is emptied, Return
        // is pressed in the first name on General, and the dialog has to go back to Project.
        bool returnElsewhere; // Return pressed on another tab
        const char* message;
    } cases[] = {
        {"txtAutoSave", frmOptions::General, "0", false,
         "The field 'AutoSave minutes' takes a whole number from 1 to 99."},
        {"txtDownloadTime", frmOptions::Project, "0", false,
         "The field 'Notify when download time exceeds' takes a whole number from 1 to 999."},
        {"txtGridSpacing0", frmOptions::Project, "", true,
         "The field 'Horizontal grid spacing' takes a whole number from 1 to 99."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        auto dialog = open();
        // Boxes are found by object name, so renaming one in the dialog breaks this lookup; the
        // fatal check keeps a null pointer from being used.
        auto* box = dialog->findChild<QLineEdit*>(QLatin1String(c.field));
        ASSERT_NE(box, nullptr);
        dialog->tabMain->setCurrentIndex(c.tab);
        box->clear();
        box->setFocus();
        QTest::keyClicks(box, QLatin1String(c.typed));
        QWidget* typing = box;
        if (c.returnElsewhere) {
            dialog->tabMain->setCurrentIndex(frmOptions::General);
            typing = dialog->txtFirstName;
            typing->setFocus();
        }
        responder.expectMessage(Platform::Ui::vbOK, QLatin1String(c.message));
        QTest::keyClick(typing, Qt::Key_Return);
        // Fails the case if the message did not come up with exactly the expected text, and clears
        // the record for the next one.
        responder.verifyAndReset();

        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->tabMain->currentIndex(), c.tab) << "the refused box is shown";
        EXPECT_EQ(dialog->focusWidget(), box);
        EXPECT_FALSE(Platform::Registry::instance().keyExists(Hive::CurrentUser, SettingsKey::Root));
        EXPECT_EQ(host.applied(), QStringList());
    }
}

TEST_F(OptionsDialogTest, UpDownsStepWithinTheirRanges) {
    auto dialog = open();
    // The table holds pointers into the dialog, so it can only be built after open(). The cases
    // cover a normal step, a step against each end of the range, and a box holding letters.
    const struct {
        UpDown* upDown;
        QLineEdit* box;
        const char* start;
        int delta;
        const char* result;
    } cases[] = {
        {dialog->updAutoSave, dialog->txtAutoSave, "98", 1, "99"},
        {dialog->updAutoSave, dialog->txtAutoSave, "99", 1, "99"},
        {dialog->updAutoSave, dialog->txtAutoSave, "1", -1, "1"},
        {dialog->updAutoSave, dialog->txtAutoSave, "abc", 1, "1"},
        {dialog->updDownloadTime, dialog->txtDownloadTime, "999", 1, "999"},
        {dialog->updDownloadTime, dialog->txtDownloadTime, "120", -1, "119"},
        {dialog->updGridSpacing[0], dialog->txtGridSpacing[0], "99", 1, "99"},
    };
    for (const auto& c : cases) {
        // setText puts in text that could not be typed, such as "abc". One step up from it gives
        // 1, the lowest number of minutes.
        c.box->setText(QLatin1String(c.start));
        QTest::mouseClick(c.delta > 0 ? c.upDown->upButton() : c.upDown->downButton(), Qt::LeftButton);
        EXPECT_EQ(c.box->text(), c.result) << c.start << " " << c.delta;
    }
}

// ---- what OK applies ---------------------------------------------------------------------------

TEST_F(OptionsDialogTest, OkRebuildsThePageExplorerOnlyWhenItMatters) {
    struct Case {
        const char* what;
        bool explorerVisible;
        int skill;
        const char* pageKey;
        int documents;
        bool mainVisible;
        bool toggleComments;
        // UpdatePageExplorer is expected in two situations: the explorer is hidden while the skill
        // level is above 0, or it is shown and the comments were switched with a page open in an
        // editor window and the main window visible.
        bool rebuilds;
        // The grid is passed on whenever a page is open in an editor window, even if the main
        // window is hidden. A page key with no documents is not enough.
        bool snaps;
    };
    const Case cases[] = {
        {"nothing open, explorer shown", true, 1, "", 0, true, true, false, false},
        {"explorer hidden above beginner", false, 1, "", 0, true, false, true, false},
        {"explorer hidden at beginner", false, 0, "", 0, true, false, false, false},
        {"comments switched with a page open", true, 1, "W0001P0002", 1, true, true, true, true},
        {"comments switched, main window hidden", true, 1, "W0001P0002", 1, false, true, false, true},
        {"page open, comments unchanged", true, 1, "W0001P0002", 1, true, false, false, true},
        {"page key without an editor window", true, 1, "W0001P0002", 0, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.calls.clear();
        host.pageExplorerVisible = c.explorerVisible;
        host.currentPageKey = QLatin1String(c.pageKey);
        host.documents = c.documents;
        host.mainWindowVisible = c.mainVisible;
        auto dialog = open();
        dialog->optSkillLevel[c.skill]->setChecked(true);
        // Only the horizontal spacing is changed; the 9 in "SetSnapToGrid 20 9" comes from the
        // settings made in SetUp.
        dialog->txtGridSpacing[0]->setText(QStringLiteral("20"));
        dialog->tabMain->setCurrentIndex(frmOptions::Project);
        // The comments start switched off in every case, so a click always means a change.
        if (c.toggleComments)
            press(dialog->chkShowCommentsInExplorer);
        press(dialog->cmdOK[0]);
        const QStringList applied = host.applied();
        // With no page open the key is empty, so the text looked for ends in the space after the
        // call's name.
        EXPECT_EQ(applied.contains(QStringLiteral("UpdatePageExplorer ") + QLatin1String(c.pageKey)),
                  c.rebuilds)
            << applied.join(QLatin1String(", ")).toStdString();
        EXPECT_EQ(applied.contains(QStringLiteral("SetSnapToGrid 20 9")), c.snaps)
            << applied.join(QLatin1String(", ")).toStdString();
        // OK has just reloaded Settings with this case's choices. Both values go back to their
        // starting state, because the next case depends on comments being off and on skill level 1
        // being unchanged.
        Settings::instance().ShowCommentsInExplorer = false;
        Settings::instance().SkillLevel = 1;
    }
}

// ---- paths, help -------------------------------------------------------------------------------

TEST_F(OptionsDialogTest, LongPathsAreShortenedInTheMiddleAndKeptWhole) {
    auto dialog = open();
    QLineEdit* templates = dialog->txtFolders[1];
    EXPECT_NE(templates->text(), longTemplates);
    // Text, tool tip and stored path are separate: the box shows the shortened form, the tool tip
    // the whole path, and OK must store the whole path. Reading the shown text on OK would write
    // the dots into the settings.
    EXPECT_TRUE(templates->text().contains(QLatin1String("..."))) << templates->text().toStdString();
    EXPECT_TRUE(templates->text().endsWith(QLatin1String("templates"))) << "the last part stays";
    EXPECT_EQ(templates->toolTip(), longTemplates);
    EXPECT_EQ(dialog->txtFolders[2]->text(), "/srv/art");
    EXPECT_EQ(dialog->txtFolders[2]->toolTip(), "") << "a path that fits has no tool tip";
    press(dialog->cmdOK[0]);
    EXPECT_EQ(Settings::instance().TemplatesFolder, longTemplates);
}

// Buttons 0 to 4 belong to the folder boxes, 5 to the Internet Explorer path and 6 to the Netscape
// path.
TEST_F(OptionsDialogTest, BrowseButtonsChangePathsOnlyWhenSomethingIsChosen) {
    auto dialog = open();
    const QString chosen = env->root() + QStringLiteral("/chosen");
    QDir().mkpath(chosen);
    responder.expectFileName(Kind::Folder, chosen);
    press(dialog->cmdBrowse[0]);
    // An empty answer stands for a cancelled dialog; the old profile folder must remain.
    responder.expectFileName(Kind::Folder, QString());
    press(dialog->cmdBrowse[4]);
    responder.expectFileName(Kind::OpenFile, QStringLiteral("/opt/second/browser"));
    press(dialog->cmdBrowse[6]);
    responder.expectFileName(Kind::OpenFile, QString());
    press(dialog->cmdBrowse[5]);

    const auto& asked = responder.asked();
    // Questions are recorded in the order they were asked. Button 6 was pressed before button 5,
    // so Netscape comes third and Internet Explorer last.
    ASSERT_EQ(asked.size(), 4);
    EXPECT_EQ(asked[0].title, "Select a projects folder...");
    EXPECT_EQ(asked[0].initialText, env->projectsDir());
    EXPECT_EQ(asked[1].title, "Select a whp profiles folder...");
    EXPECT_EQ(asked[2].title, "Netscape Navigator");
    EXPECT_EQ(asked[3].title, "Internet Explorer");
    // The file dialog starts in the current directory and not at the browser path already entered,
    // whereas the folder dialog above starts from the folder in its box.
    EXPECT_EQ(asked[3].initialText, QDir::currentPath());
    EXPECT_TRUE(asked[3].filter.startsWith(QLatin1String("Applications"))) << asked[3].filter.toStdString();

    EXPECT_EQ(frmOptions::FullPath(dialog->txtFolders[0]), chosen);
    // Whether the chosen path fits depends on where the test environment lies, so it may appear
    // whole in the box or, when shortened, in the tool tip.
    EXPECT_TRUE(dialog->txtFolders[0]->text() == chosen || dialog->txtFolders[0]->toolTip() == chosen);
    EXPECT_EQ(frmOptions::FullPath(dialog->txtFolders[4]), env->root() + QStringLiteral("/whp"));
    EXPECT_EQ(frmOptions::FullPath(dialog->txtNNPath), "/opt/second/browser");
    EXPECT_EQ(frmOptions::FullPath(dialog->txtIEPath), "/usr/bin/first-browser");
    press(dialog->cmdOK[0]);
    EXPECT_EQ(Settings::instance().ProjectsFolder, chosen);
    EXPECT_EQ(Settings::instance().NNFilename, "/opt/second/browser");
}

TEST_F(OptionsDialogTest, HelpOpensTheTopicOfTheTabShown) {
    // Must exist before the first press of Help, so that it catches every page opened.
    TamselTest::HelpRecorder recorder;
    auto dialog = open();
    const struct {
        int tab;
        // The order starts with a tab other than the one shown on opening and returns to General
        // last, so each press follows a real change of tab.
        const char* page;
    } cases[] = {{frmOptions::Project, "10110.htm"},
                 {frmOptions::Other, "10120.htm"},
                 {frmOptions::General, "10100.htm"}};
    EXPECT_EQ(dialog->HelpContext(), frmOptions::GeneralHelpContext);
    QStringList expected;
    for (const auto& c : cases) {
        dialog->tabMain->setCurrentIndex(c.tab);
        press(dialog->cmdHelp);
        expected << QLatin1String(c.page);
    }
    EXPECT_EQ(recorder.fileNames(), expected);
    EXPECT_TRUE(dialog->isVisible());
}

} // namespace

#include "OptionsDialogTest.moc"
#include "support/WaitUntil.h"
