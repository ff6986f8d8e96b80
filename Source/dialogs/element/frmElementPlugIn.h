#pragma once

#include "dialogs/common/ElementDialog.h"

#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace TamselDialogs {

class UpDown;

// "Plug-In Properties": inserts an EMBED element that plays a local file through a browser
// plug-in. The file is named by its file address; it is neither checked nor copied.
class frmElementPlugIn : public ElementDialog {
    Q_OBJECT
public:
    explicit frmElementPlugIn(QWidget* parent = nullptr);

    // The EMBED the controls describe.
    QString HTML() const;

    QLineEdit* txtSource;
    QLineEdit* txtMessage;
    QCheckBox* chkHide;
    std::array<QLineEdit*, 2> txtSize{};
    std::array<UpDown*, 2> updSize{};
    std::array<QLineEdit*, 3> txtLayout{};
    std::array<UpDown*, 3> updLayout{};
    QComboBox* cboAlignment;

protected:
    std::optional<QString> BuildHTML() override { return HTML(); }
};

} // namespace TamselDialogs
