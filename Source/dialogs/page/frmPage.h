#pragma once

#include "Platform/Html/HtmlTypes.h"
#include "dialogs/media/MediaSourceTarget.h"

#include <QDialog>
#include <QHash>
#include <QString>
#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace cvColor {
class ColorPicker;
}
namespace cvProj {
class Attachment;
class Page;
} // namespace cvProj
namespace TamselEditor {
class frmDocument;
}

namespace TamselDialogs {

class UpDown;

// The page properties dialog ("Page Properties") of the current page, the page of the active
// editor window: its title, keywords, description, file name and default-page flag, its style
// (normal or frames), its appearance (colours, background image and sound, margins), its META
// tags, its user attachments and a summary. The appearance and the title go into the page's
// document when OK is pressed; META tag and attachment changes take effect at once and stay
// after Cancel. The picker is the program's colour picker (the swatches stay unchanged
// without one).
class frmPage : public QDialog, public MediaSourceTarget {
    Q_OBJECT
public:
    explicit frmPage(cvColor::ColorPicker* picker, QWidget* parent = nullptr);
    ~frmPage() override;

    // Fills every tab from the current page and its document; false when there is no current
    // page with an open editor window (the dialog is then not to be shown).
    bool Form_Load();
    // Leaves only the Attachments tab enabled and shows it (after an applet was inserted).
    void EnableOnlyAttachments();
    // Shows the dialog modally over the main window; its result.
    int ShowModal();

    // Clears the default flag of every page in the current page's folder (or at its web site's
    // root).
    void ClearDefaultPage();

    void cmdOK_Click(int index);
    void cmdHelp_Click();
    void cboPageStyle_Click();
    void cmdSetFrameStyle_Click();
    void chkDefaultPage_Click();
    void chkBackground_Click(int index);
    void txtSource_Change(int index);
    void cmdBrowse_Click(int index);
    void optColor_Click(int index);
    void chkMargin_Click(int index);
    void tabMetaTags_Click();
    void cmdMetaTags_Click(int index);
    void cmdAttachments_Click(int index);

    // The media source dialog's choice for box 0 (mode 3) or box 1 (mode 4).
    void SetMediaSource(quint8 mode, const QString& path) override;

    // The full path a source box holds (its tool tip), the colour text of a swatch.
    QString SourcePath(int index) const;
    QString ColorTag(int index) const;
    qint16 HelpContextID() const { return m_helpContextID; }

    // The META element a row of a META list stands for.
    Platform::Html::ElementPtr MetaElementOf(QTreeWidgetItem* row) const;
    // The attachment a row of the attachment list stands for.
    std::shared_ptr<cvProj::Attachment> AttachmentOf(QTreeWidgetItem* row) const;
    // The item data role that marks a dimmed attachment row (true).
    static constexpr int GhostedRole = Qt::UserRole + 2;

    QTabWidget* tabMain = nullptr;
    std::array<QPushButton*, 2> cmdOK{};
    QPushButton* cmdHelp = nullptr;

    // General
    QLineEdit* txtTitle = nullptr;
    QLineEdit* txtKeywords = nullptr;
    QLineEdit* txtDesc = nullptr;
    QLabel* lblFileName = nullptr;
    QLineEdit* txtFileName = nullptr;
    QGroupBox* fraDefaultPage = nullptr;
    QCheckBox* chkDefaultPage = nullptr;
    std::array<QLabel*, 2> lblDefault{};
    QGroupBox* fraStyle = nullptr;
    QLabel* lblStyle = nullptr;
    QComboBox* cboPageStyle = nullptr;
    QPushButton* cmdSetFrameStyle = nullptr;

    // Appearance
    QTabWidget* tabAppearance = nullptr;
    std::array<QCheckBox*, 3> chkBackground{};
    QLabel* lblBkgndColor = nullptr;
    std::array<QPushButton*, 5> optColor{};
    std::array<QLabel*, 2> lblSource{};
    std::array<QLineEdit*, 2> txtSource{};
    std::array<QPushButton*, 2> cmdBrowse{};
    QCheckBox* chkWatermark = nullptr;
    std::array<QLabel*, 2> lblLoop{};
    QLineEdit* txtLoop = nullptr;
    UpDown* updLoop = nullptr;
    QCheckBox* chkSoundLoop = nullptr;
    std::array<QCheckBox*, 2> chkMargin{};
    std::array<QLineEdit*, 2> txtMargin{};
    std::array<UpDown*, 2> updMargin{};

    // Meta Tags
    QTabWidget* tabMetaTags = nullptr;
    std::array<QTreeWidget*, 2> lvwMetaTags{};
    std::array<QPushButton*, 3> cmdMetaTags{};

    // Attachments
    QTreeWidget* lvwAttachments = nullptr;
    std::array<QPushButton*, 2> cmdAttachments{};

    // Summary
    QGroupBox* fraSummary = nullptr;
    std::array<QLabel*, 7> lblSummary{};
    std::array<QLabel*, 7> lblSummaryVal{};

private:
    QWidget* buildGeneral();
    QWidget* buildAppearance();
    QWidget* buildMetaTags();
    QWidget* buildAttachments();
    QWidget* buildSummary();
    void connectControls();

    TamselEditor::frmDocument* editorWindow() const;
    // Sets the editor's whole HTML with its base address kept.
    void setEditorHTML(const QString& html) const;
    // The HEAD element of the page's document, or nullptr.
    static Platform::Html::ElementPtr headElement(const Platform::Html::DocumentPtr& document);

    // General
    void loadGeneral();
    void loadSummary();
    bool applyFileName();
    bool renameWithDefaultSwap(const QString& newName, const QString& newPath, const QString& existing);
    bool renameCurrentPage(const QString& newName, const QString& newPath);
    void afterOtherPageMoved(const std::shared_ptr<cvProj::Page>& other, const QString& oldPath,
                             const QString& newPath, qint32 number);
    void refusePageName(const QString& name);
    QString defaultPageTitle() const;
    void applyGeneral(const QString& title);
    void applyTitle(const QString& title);
    void applyFrames();
    void markProjectDirty() const;

    // Appearance
    void loadAppearance(const Platform::Html::DocumentPtr& document);
    void loadColors();
    // The source box keeps the file's path; it shows the page's reference when one is given,
    // else the path shortened to the box.
    void setSource(int index, const QString& path, const QString& reference = {});
    void enableSourceControls(int index);
    void setSwatch(int index, const QString& colorText);
    void applyAppearance(const Platform::Html::DocumentPtr& document);
    void applyColors(const Platform::Html::DocumentPtr& document, const Platform::Html::ElementPtr& body);
    void applyBackgroundImage(const Platform::Html::ElementPtr& body);
    void applyMargins(const Platform::Html::ElementPtr& body);
    void applySound(const Platform::Html::DocumentPtr& document);
    // The value a source box writes into the page, "" when nothing is to be written (a copy failed).
    QString sourceValue(int index, bool& ok);

    // META tags
    void loadMetaTags(const Platform::Html::DocumentPtr& document);
    void addMetaRow(int list, const QString& name, const QString& content,
                    const Platform::Html::ElementPtr& meta);
    void editMetaTag(bool add);
    void removeMetaTag();

    // Attachments
    void loadAttachments();
    void addAttachmentRow(const std::shared_ptr<cvProj::Attachment>& attachment);
    void addAttachment();
    void removeAttachment();
    void refreshAttachmentButtons();

    cvColor::ColorPicker* m_picker;
    std::shared_ptr<cvProj::Page> m_page;
    QString m_pageKey;
    qint16 m_helpContextID = 10180;
    // What the page named for its background image and sound, the full path shown for it, and
    // whether the user chose another in this dialog.
    std::array<QString, 2> m_sourceRead;
    std::array<QString, 2> m_sourceShown;
    std::array<bool, 2> m_sourceChosen{};
    QHash<QTreeWidgetItem*, Platform::Html::ElementPtr> m_metaElements;
    QHash<QTreeWidgetItem*, std::weak_ptr<cvProj::Attachment>> m_attachments;
};

// The page properties dialog for the current page, modal over the main window; with
// attachmentsOnly only its Attachments tab is enabled. Nothing without a current page whose
// editor window is open.
void ShowPageDialog(cvColor::ColorPicker* picker, bool attachmentsOnly);

} // namespace TamselDialogs
