// What the Options dialog does: showing the settings, the handlers of its controls, and
// writing and applying the values on OK.
#include "FunctionLibrary/ControlFunctions.h"
#include "FunctionLibrary/RegistryFunctions.h"
#include "FunctionLibrary/ShellFunctions.h"
#include "FunctionLibrary/TextFunctions.h"
#include "OptionsHost.h"
#include "Platform/ComError.h"
#include "Platform/Ui/StorableText.h"
#include "Platform/Ui/WaitCursor.h"
#include "core/FieldChecks.h"
#include "core/FileDialogs.h"
#include "core/Help.h"
#include "core/LogError.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "core/ToolIds.h"
#include "cvColor/ColorPicker.h"
#include "dialogs/common/DialogControls.h"
#include "dialogs/common/DialogLists.h"
#include "dialogs/common/UpDown.h"
#include "frmOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace TamselDialogs {

namespace SettingsKey = TamselCore::SettingsKey;
using cvColor::ColorPicker;
using TamselCore::LoadSettings;
using TamselCore::LogError;
using TamselCore::Settings;
using TamselCore::SettingsValue;
using TamselCore::ShowHelp;
using TamselCore::ShowOpenDialog;
using TamselCore::SettingsStore::createKey;
using TamselCore::SettingsStore::writeNumber;
using TamselCore::SettingsStore::writeText;
using namespace FunctionLibrary;

namespace {

namespace Tool = TamselCore::Tool;

// In the order of optColor: entry 0 is the blank page's text, 1 to 4 are the colours of the HTML
// source view.
const char* const kColorTitles[] = {"Text Default Color", "HTML Tag Color", "HTML Attribute Color",
                                    "HTML Attribute Value Color", "HTML Background Color"};

// Splits a number with red in the lowest byte, then green, then blue. 255 gives (255, 0, 0), red,
// and 16711680 gives (0, 0, 255), blue; bits above the third byte are ignored.
QColor colorOf(qint32 number) {
    return QColor(number & 0xFF, (number >> 8) & 0xFF, (number >> 16) & 0xFF);
}

// The number at the start of the text (0 when there is none), as a 32-bit value.
void writeNumberOf(const SettingsValue& value, const QString& text) {
    writeNumber(value, static_cast<qint32>(NumberValue(text)));
}

// Check boxes are stored as the numbers 1 and 0.
void writeFlag(const SettingsValue& value, const QCheckBox* box) {
    writeNumber(value, box->isChecked() ? 1 : 0);
}

} // namespace

// ---- loading -----------------------------------------------------------------------------------

void frmOptions::Form_Load() {
    // Frame 0 gets the host's picture 7 and frame 10 gets picture 17.
    for (int i = 0; i < static_cast<int>(imgOption.size()); ++i)
        imgOption[i]->setPixmap(m_host.FramePicture(7 + i).pixmap(32, 32));
    updAutoSave->setRange(1, 99);

    // The lists must be filled before showSettings(), which can only select entries that exist.
    FillFontList(cboFontName);
    FillFontSizeList(cboFontSize);
    // The speeds go in from 1 up, so an entry's index is the speed less one: speed 3 is at index
    // 2. showSettings() subtracts the one and WriteSettingsToReg() adds it again.
    for (qint32 speed = 1; speed <= 12; ++speed)
        cboConnectionSpeed->addItem(m_host.GetConnectionSpeedName(speed));

    showSettings();
    // For this client type the last folder can be seen but not changed. Its path is still kept
    // with the box, so OK writes the same value back.
    if (Settings::instance().ClientType == 1) {
        txtFolders[4]->setEnabled(false);
        cmdBrowse[4]->setEnabled(false);
    }
    // setChecked() doesn't emit clicked, so the controls beside the check box are brought in line
    // with it here.
    chkAutoSave_Click();
}

// Copies the loaded settings into the controls and changes no setting. The folder and colour lists
// must keep the order of the controls and of the matching lists in WriteSettingsToReg().
void frmOptions::showSettings() {
    const Settings& s = Settings::instance();
    txtFirstName->setText(s.Firstname);
    txtLastName->setText(s.Lastname);
    txtUserCompany->setText(s.UserCompany);
    txtUserEmail->setText(s.UserEmail);
    const QString folders[] = {s.ProjectsFolder, s.TemplatesFolder, s.ImageLibraryFolder, s.ThemesFolder,
                               s.WHPFolder};
    for (int i = 0; i < 5; ++i)
        setPath(txtFolders[i], folders[i]);
    chkAutoSave->setChecked(s.AutoSave);
    txtAutoSave->setText(QString::number(s.AutoSaveFrequency));

    cboConnectionSpeed->setCurrentIndex(s.ConnectionSpeed - 1);
    txtDownloadTime->setText(QString::number(s.DownloadTime));
    txtGridSpacing[0]->setText(QString::number(s.GridHorizontal));
    txtGridSpacing[1]->setText(QString::number(s.GridVertical));
    chkShowCommentsInExplorer->setChecked(s.ShowCommentsInExplorer);
    SelectListItemByText(cboFontName, s.DefaultFont, true, 0);
    SelectListItemByText(cboFontSize, QString::number(s.DefaultFontSize), true, 0);
    // This colour is stored as HTML text. The button needs a number to paint itself, but the text
    // is kept with it so that OK writes back the stored form when the user picks no other colour.
    setButtonColor(0, static_cast<qint32>(NumberValue(HTMLColorToVBColor(s.DefaultFontColor))),
                   s.DefaultFontColor);

    // The check keeps a stored level outside 0 to 2 from indexing past the array; in that case no
    // option is selected here.
    if (s.SkillLevel >= 0 && s.SkillLevel <= 2)
        optSkillLevel[s.SkillLevel]->setChecked(true);
    chkShowStartwell->setChecked(s.ShowStartwell);
    chkSendErrorLog->setChecked(s.SendErrorLog);
    // The source view colours are stored as numbers, so no text is kept with these buttons. The
    // array starts at 0 and the buttons at 1, hence the shift by one.
    const qint32 colors[] = {s.HTMLTagColor, s.HTMLPropertyColor, s.HTMLValueColor, s.HTMLBackgroundColor};
    for (int i = 1; i <= 4; ++i)
        setButtonColor(i, colors[i - 1], QString());
    setPath(txtIEPath, s.IEFilename);
    setPath(txtNNPath, s.NNFilename);
}

// ---- path boxes and colour buttons -------------------------------------------------------------

QString frmOptions::FullPath(const QLineEdit* box) {
    // A box that was never given a path has no such property and yields an empty string. Code that
    // needs the path must use this and not the box's text.
    return box->property("Tag").toString();
}

// The path has to be stored first, because fitPath() reads it back from the box.
void frmOptions::setPath(QLineEdit* box, const QString& path) {
    box->setProperty("Tag", path);
    fitPath(box);
}

// Shows the kept path shortened to the box, with the full path as tool tip when shortened.
void frmOptions::fitPath(QLineEdit* box) {
    // Each fit starts from the full path and not from the shown text, so repeated fits don't
    // shorten an already shortened path.
    const QString path = FullPath(box);
    // Cleared before the fit, so that the tip of an earlier, longer path doesn't stay on a box
    // whose path now fits.
    box->setToolTip(QString());
    box->setText(path.isEmpty() ? path : FitTextToControl(this, box, path, DT_PATH_ELLIPSIS));
    // Brings the start of the path into view, since setText() leaves the cursor at the end.
    box->setCursorPosition(0);
}

// A button without a stored colour gives 0, which is black.
qint32 frmOptions::ButtonColor(int index) const {
    return optColor[index]->property("BackColor").toInt();
}

QString frmOptions::ButtonText(int index) const {
    return optColor[index]->property("Tag").toString();
}

// Keeps the number and the text on the button and paints it. The two must describe the same colour
// when a text is given: WriteSettingsToReg() takes the text for button 0 and the number for the
// others. A colour of 255 puts #ff0000 into the style sheet.
void frmOptions::setButtonColor(int index, qint32 color, const QString& text) {
    QPushButton* button = optColor[index];
    button->setProperty("BackColor", color);
    button->setProperty("Tag", text);
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; border: 1px solid gray; }")
                              .arg(colorOf(color).name()));
}

// ---- control handlers --------------------------------------------------------------------------

void frmOptions::chkAutoSave_Click() {
    const bool on = chkAutoSave->isChecked();
    txtAutoSave->setEnabled(on);
    updAutoSave->setEnabled(on);
    lblMinutes->setEnabled(on);
}

// Runs when the box loses the focus. An empty box counts as 0 and becomes 1, as does a typed 0,
// while 15 stays as it is. Only the lower limit is enforced here.
void frmOptions::txtAutoSave_Validate() {
    if (NumberValue(txtAutoSave->text()) < 1)
        txtAutoSave->setText(QStringLiteral("1"));
}

bool frmOptions::isPathBox(QObject* object) const {
    for (const QLineEdit* box : txtFolders)
        if (object == box)
            return true;
    return object == txtIEPath || object == txtNNPath;
}

// The filter only reacts to events and doesn't swallow them: each one goes on to QDialog, so the
// boxes still do their own focus and resize work. The cast holds because isPathBox() matches
// nothing but the line edits of the path boxes.
bool frmOptions::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtAutoSave && event->type() == QEvent::FocusOut) {
        txtAutoSave_Validate();
    } else if (isPathBox(watched) && event->type() == QEvent::Resize) {
        fitPath(static_cast<QLineEdit*>(watched));
    }
    return QDialog::eventFilter(watched, event);
}

// Form_Load() fitted the paths in the constructor, before the dialog was laid out. They are fitted
// again on each show, with the size and font the boxes have then.
void frmOptions::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    for (QLineEdit* box : txtFolders)
        fitPath(box);
    fitPath(txtIEPath);
    fitPath(txtNNPath);
}

// The picker is shared by the whole program, so its title is set before each use. An empty value
// leaves the button as it was.
void frmOptions::optColor_Click(int index) {
    ColorPicker& picker = m_host.Picker();
    picker.setTitle(QString::fromLatin1(kColorTitles[index]));
    picker.Show();
    const QString value = picker.ColorValue();
    if (!value.isEmpty()) {
        setButtonColor(index, static_cast<qint32>(NumberValue(HTMLColorToVBColor(value))), value);
        // Button 0 doesn't affect the source view. For the others the flag makes
        // applyNewSettings() colour the open views again, even if the same colour was picked.
        if (index >= 1)
            m_colorsChanged = true;
    }
    optColor[index]->setDown(false);
}

// Indexes 0 to 4 choose a folder, starting from the current one, and return early; 5 and 6 choose
// a browser program. An empty result keeps the old path, and a new one stays in the dialog until
// OK.
void frmOptions::cmdBrowse_Click(int index) {
    QString chosen;
    if (index <= 4) {
        const QString title = QStringLiteral("Select a ") +
                              StripPunctuation(lblFolders[index]->text()).toLower() +
                              QStringLiteral(" folder") + QStringLiteral("...");
        chosen = BrowseForFolder(this, title, FullPath(txtFolders[index]));
        if (!chosen.isEmpty())
            setPath(txtFolders[index], chosen);
        return;
    }
    const QString title = StripPunctuation(m_host.PreviewToolCaption(
        index == 5 ? Tool::PreviewWithFirstBrowser : Tool::PreviewWithSecondBrowser));
    // Programs on this system have no extension of their own, so every file is offered.
    chosen = ShowOpenDialog(this, QDir::currentPath(), QStringLiteral("Applications|*"), title, false);
    if (!chosen.isEmpty())
        setPath(index == 5 ? txtIEPath : txtNNPath, chosen);
}

// The contexts follow the tab order. The range check covers the index -1, which a tab widget
// reports when it has no current tab.
void frmOptions::tabMain_Click() {
    const qint16 contexts[] = {GeneralHelpContext, ProjectHelpContext, OtherHelpContext};
    const int tab = tabMain->currentIndex();
    if (tab >= 0 && tab < 3)
        m_helpContext = contexts[tab];
}

void frmOptions::cmdHelp_Click() {
    ShowHelp(m_helpContext, this);
}

// ---- OK and Cancel -----------------------------------------------------------------------------

void frmOptions::WriteSettingsToReg() {
    namespace V = TamselCore::SettingsValues;
    // The values are written in three groups, each after the call that creates its key.
    createKey(SettingsKey::General);
    writeText(V::FirstName, TrimBlanks(txtFirstName->text()));
    writeText(V::LastName, TrimBlanks(txtLastName->text()));
    writeText(V::UserCompany, TrimBlanks(txtUserCompany->text()));
    writeText(V::UserEmail, TrimBlanks(txtUserEmail->text()));
    const SettingsValue* folderValues[] = {&V::ProjectsFolder, &V::TemplatesFolder, &V::ImageLibraryFolder,
                                           &V::ThemesFolder, &V::WHPFolder};
    // The boxes may show shortened paths, so the full ones are taken from their properties.
    for (int i = 0; i < 5; ++i)
        writeText(*folderValues[i], FullPath(txtFolders[i]));
    writeFlag(V::AutoSave, chkAutoSave);
    // The interval is written even when auto-save is off, so it is still there when the user turns
    // it on again.
    writeNumberOf(V::AutoSaveFrequency, txtAutoSave->text());

    createKey(SettingsKey::Project);
    writeText(V::DefaultFont, cboFontName->currentText());
    writeNumberOf(V::DefaultFontSize, cboFontSize->currentText());
    // Written as text, unlike the four source view colours below, which are written as numbers.
    writeText(V::DefaultFontColor, ButtonText(0));
    writeNumber(V::ConnectionSpeed, cboConnectionSpeed->currentIndex() + 1);
    writeNumberOf(V::DownloadTime, txtDownloadTime->text());
    writeFlag(V::ShowCommentsInExplorer, chkShowCommentsInExplorer);
    writeNumberOf(V::GridHorizontal, txtGridSpacing[0]->text());
    writeNumberOf(V::GridVertical, txtGridSpacing[1]->text());

    createKey(SettingsKey::Other);
    const SettingsValue* colorValues[] = {&V::HTMLTagColor, &V::HTMLPropertyColor, &V::HTMLValueColor,
                                          &V::HTMLBackgroundColor};
    for (int i = 1; i <= 4; ++i)
        writeNumber(*colorValues[i - 1], ButtonColor(i));
    writeText(V::IEBrowser, FullPath(txtIEPath));
    writeText(V::NNBrowser, FullPath(txtNNPath));
    writeNumber(V::SkillLevel, GetSelectedOptionIndex(optSkillLevel));
    writeFlag(V::ShowStartwell, chkShowStartwell);
    writeFlag(V::SendErrorLog, chkSendErrorLog);
}

// A failed check returns without closing, so the user can correct the value, and the checks after
// it don't run. Nothing is written until all of them have passed.
void frmOptions::cmdOK_Click(int index) {
    if (index == 1) {
        reject();
        return;
    }
    // The user's details become the author and company of new projects, whose file keeps
    // Windows-1252 text; the other values stay in the registry, which keeps any text.
    if (!Platform::Ui::checkStoredFields({{txtFirstName, QStringLiteral("First Name")},
                                          {txtLastName, QStringLiteral("Last Name")},
                                          {txtUserCompany, QStringLiteral("Company")},
                                          {txtUserEmail, QStringLiteral("E-mail")}},
                                         windowTitle(), this) ||
        !CheckNumberBoxes(this, false) ||
        !TamselCore::CheckEmailField(txtUserEmail, QStringLiteral("E-mail"), windowTitle(), this))
        return;
    // An error is logged and the dialog still closes as accepted. The steps of applyNewSettings()
    // after the error are skipped, and values already written stay in the registry.
    try {
        Platform::Ui::WaitCursor wait;
        applyNewSettings();
    } catch (const Platform::ComError& e) {
        LogError(e.number(), QStringLiteral("frmOptions.cmdOK_Click"), e.reason());
    } catch (const std::exception& e) {
        LogError(Platform::ErrorNumbers::E_FAIL, QStringLiteral("frmOptions.cmdOK_Click"),
                 QString::fromLocal8Bit(e.what()));
    }
    accept();
}

// The old values must be read before the write and reload, because s refers to the shared settings
// that LoadSettings() refreshes. Read later, the comparisons for comments and skill level would
// find no change.
void frmOptions::applyNewSettings() {
    Settings& s = Settings::instance();
    const bool commentsBefore = s.ShowCommentsInExplorer;
    const qint16 skill = GetSelectedOptionIndex(optSkillLevel);
    // With the explorer hidden and a level above Beginner chosen, it is updated below even if no
    // page is open; the page key may then be empty.
    const bool explorerHiddenAboveBeginner = !m_host.PageExplorerVisible() && skill != 0;
    const bool skillChanged = skill != s.SkillLevel;

    // Reloading after the write means the steps below work with the values as they were read back
    // from the registry.
    WriteSettingsToReg();
    LoadSettings();

    // The box lists the speeds from 1 on.
    m_host.MenuDownload(Tool::DownloadSpeedRange.at(cboConnectionSpeed->currentIndex() + 1));
    if (m_colorsChanged)
        m_host.ColorCodeSourceViews();

    const QString pageKey = m_host.GetCurrentPageKey();
    // Both are needed: a current page key and at least one open document.
    const bool pageOpen = !pageKey.isEmpty() && m_host.OpenDocumentCount() >= 1;
    if (explorerHiddenAboveBeginner ||
        (pageOpen && m_host.MainWindowVisible() && s.ShowCommentsInExplorer != commentsBefore))
        m_host.UpdatePageExplorer(pageKey);
    m_host.UpdateDownloadTimePanel();
    if (pageOpen)
        m_host.SetSnapToGrid(s.GridHorizontal, s.GridVertical);
    // This comes last and only for a changed level. The dialog is hidden before the toolbars are
    // set up; accept() in cmdOK_Click() still follows and sets the result.
    if (skillChanged) {
        hide();
        m_host.SetupToolbars();
    }
}

} // namespace TamselDialogs
