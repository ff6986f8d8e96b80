#pragma once

#include "dialogs/common/ElementDialog.h"

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace TamselDialogs {

class UpDown;

// "Marquee Properties": scrolling text. Inserts a new MARQUEE, or sets the attributes it owns on
// the marquee the dialog acts on; the marquee's text is replaced only when the user changed it,
// so markup inside an untouched marquee stays.
class frmElementMarquee : public ElementDialog {
    Q_OBJECT
public:
    explicit frmElementMarquee(QWidget* parent = nullptr);

    // Fills the controls from a MARQUEE of the page (the Properties command, before the dialog is
    // shown).
    void FillFrom(const Platform::Html::ElementPtr& element);

    // The MARQUEE the controls describe, its text escaped, with its CR LF line break.
    QString HTML() const;

    void chkContinuous_Click();

    QPlainTextEdit* txtText;
    std::array<QLineEdit*, 2> txtSize{};
    std::array<UpDown*, 2> udSize{};
    std::array<QComboBox*, 2> cboUnits{};
    QComboBox* cboBehavior;
    QComboBox* cboDirection;
    // Delay (0) and amount (1).
    std::array<QLineEdit*, 2> txtMovement{};
    std::array<UpDown*, 2> updMovement{};
    QCheckBox* chkContinuous;
    QLineEdit* txtRepeat;
    UpDown* updRepeat;
    QLabel* lblRepeat;

protected:
    std::optional<QString> BuildHTML() override { return HTML(); }
    bool RewriteElement(const Platform::Html::ElementPtr& element) override;

private:
    QString sizeText(int index) const;

    // The text the dialog was filled with; a text still equal to it is not written back.
    QString m_filledText;
    bool m_filled = false;
};

} // namespace TamselDialogs
