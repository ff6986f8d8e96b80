#pragma once

#include "dialogs/common/ElementDialog.h"
#include "dialogs/media/MediaSourceTarget.h"

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QToolButton;

namespace TamselDialogs {

class UpDown;

// "Table Properties": inserts a new table through the editor's insert-table command, or sets the
// attributes of the TABLE, TD or TH the dialog acts on, one by one, so that the rows, the cells
// and a cell's content stay as they are. The background image is copied into the page's media
// folder; an existing background is left alone unless the user changed the image choice.
class frmElementTable : public ElementDialog, public MediaSourceTarget {
    Q_OBJECT
public:
    // How the dialog asks for a colour: the picker's title in, the chosen colour's name and value
    // ("#rrggbb") out; both empty when nothing was chosen.
    using ColorPick = std::function<void(const QString& title, QString& name, QString& value)>;

    explicit frmElementTable(ColorPick pickColor, QWidget* parent = nullptr);

    // Fills the controls from a TABLE, TD or TH of the page (the Properties command, before the
    // dialog is shown); the media folder is the current page's.
    void FillFrom(const Platform::Html::ElementPtr& element, const QString& mediaFolder);

    // The attribute text of a new table; the background is given as its address.
    QString TableAttributes(const QString& imageUrl) const;
    // The colour written for swatch i ("" when none applies).
    QString ColorTag(int index) const { return m_colorTags[index]; }
    // The full path of the chosen background image.
    QString ImagePath() const;

    void chkColor_Click(int index);
    void optColor_Click(int index);
    void chkImage_Click();
    void cmdBrowse_Click();
    void SetMediaSource(quint8 mode, const QString& path) override;

    QTabWidget* tabMain;
    QGroupBox* fraDimensions;
    std::array<QLineEdit*, 2> txtDimensions{};
    std::array<UpDown*, 2> updDimensions{};
    QGroupBox* fraSize;
    std::array<QLineEdit*, 2> txtSize{};
    std::array<UpDown*, 2> udSize{};
    std::array<QComboBox*, 2> cboUnits{};
    std::array<QLineEdit*, 3> txtLayout{};
    std::array<UpDown*, 3> updLayout{};
    std::array<QLabel*, 4> lblLayout{};
    std::array<QComboBox*, 2> cboAlignment{};
    std::array<QCheckBox*, 2> chkLayout{};
    std::array<QCheckBox*, 4> chkColor{};
    std::array<QPushButton*, 4> optColor{};
    QCheckBox* chkImage;
    QLineEdit* txtSource;
    QToolButton* cmdBrowse;
    QLineEdit* txtCaption;

protected:
    bool Commit() override;
    bool RewriteElement(const Platform::Html::ElementPtr& element) override;

private:
    void setSwatch(int index, const QString& colorText);
    void setImagePath(const QString& path);
    void showCellControls();
    QString sizeText(int index) const;
    // The background's address after the image was copied into the media folder; "" for none.
    QString imageUrl();
    void insertTable();
    void rewriteSize(const Platform::Html::ElementPtr& element, int index) const;
    void rewriteCaption(const Platform::Html::ElementPtr& table) const;

    ColorPick m_pickColor;
    std::array<QString, 4> m_colorTags;
    bool m_cell = false;
    // Whether the user changed the background image choice since the dialog was filled.
    bool m_imageChanged = false;
};

} // namespace TamselDialogs
