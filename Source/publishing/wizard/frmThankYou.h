#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace TamselPublishing {

// The closing message of a successful publication, beside the provider's logo or, without
// one, in a compact layout.
class frmThankYou : public QDialog {
    Q_OBJECT
public:
    explicit frmThankYou(QWidget* owner = nullptr);

    // Shows the picture of this file in the logo area; false when it cannot be read.
    bool ShowLogo(const QString& file);
    // No logo: the texts move to the logo's place and the dialog narrows by its width.
    void UseCompactLayout();
    bool IsCompact() const { return m_compact; }

    QLabel* imgWHPLogo;
    QLabel* lblHeading;
    QLabel* lblMessage;
    QPushButton* cmdOK;

private:
    bool m_compact = false;
};

} // namespace TamselPublishing
