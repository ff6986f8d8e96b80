#pragma once

#include "dialogs/common/ElementDialog.h"

#include <array>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

namespace TamselDialogs {

// "Script Properties": inserts a block of script code at the cursor: a client script in
// VBScript, JavaScript or another named language inside a SCRIPT element, or a VBScript block
// run on the server ("<%" … "%>"). The code goes in as typed, trimmed of leading and trailing
// blanks.
class frmElementScript : public ElementDialog {
    Q_OBJECT
public:
    explicit frmElementScript(QWidget* parent = nullptr);

    // The HTML the controls describe, with its CR LF line break.
    QString HTML() const;
    // The chosen language's index: 0 VBScript, 1 JavaScript, 2 another one.
    int LanguageIndex() const;

    void optLanguage_Click(int index);
    void txtScript_Change();

    QGroupBox* fraLanguage;
    std::array<QRadioButton*, 3> optLanguage{};
    QLineEdit* txtOther;
    QCheckBox* chkServer;
    QPlainTextEdit* txtScript;

protected:
    std::optional<QString> BuildHTML() override { return HTML(); }
};

} // namespace TamselDialogs
