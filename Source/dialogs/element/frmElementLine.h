#pragma once

#include "dialogs/common/ElementDialog.h"

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace TamselDialogs {

class UpDown;

// "Line Properties": a horizontal line (HR) from an alignment, an optional colour, 3D shading, a
// width with its unit and a thickness. Inserts a new line, or rewrites the attributes it owns on
// the line the dialog acts on (align, color, noshade, width, size), keeping the others.
class frmElementLine : public ElementDialog {
    Q_OBJECT
public:
    // How the dialog asks for a colour: the picker's title in, the chosen colour's name and value
    // ("#rrggbb") out; both empty when nothing was chosen.
    using ColorPick = std::function<void(const QString& title, QString& name, QString& value)>;

    explicit frmElementLine(ColorPick pickColor, QWidget* parent = nullptr);

    // Fills the controls from an HR of the page (the Properties command, before the dialog is shown).
    void FillFrom(const Platform::Html::ElementPtr& element);

    // The HR the controls describe, with its CR LF line break.
    QString HTML() const;
    // The colour text written into the HTML while Apply Color is ticked.
    QString ColorTag() const { return m_colorTag; }

    void chkApplyColor_Click();
    void optColor_Click();

    QComboBox* cboAlignment;
    QCheckBox* chkApplyColor;
    QPushButton* optColor;
    QCheckBox* chkShade;
    std::array<QLineEdit*, 2> txtSize{};
    std::array<UpDown*, 2> updSize{};
    QComboBox* cboUnits;

protected:
    std::optional<QString> BuildHTML() override { return HTML(); }
    bool RewriteElement(const Platform::Html::ElementPtr& element) override;

private:
    QString widthText() const;
    void setSwatch(const QString& colorText);

    ColorPick m_pickColor;
    QString m_colorTag;
};

} // namespace TamselDialogs
