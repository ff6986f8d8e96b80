#pragma once

#include <QDialog>
#include <QString>
#include <array>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace TamselPublishing {

// The provider's terms and conditions before a publication: "I Accept" (the default button)
// accepts them; "I Decline" and every other way of closing the dialog decline them.
class frmPublishDetails : public QDialog {
    Q_OBJECT
public:
    explicit frmPublishDetails(QWidget* owner = nullptr);

    // Prepares the dialog for the loaded provider profile's terms.
    void ShowTerms();
    // The mark of cmdOK(1): "" while the terms are accepted, "-1" once declined.
    QString DeclineTag() const { return m_declineTag; }

    QLabel* imgTerms;
    QLabel* lblInfo;
    QPlainTextEdit* txtInfo;
    std::array<QPushButton*, 2> cmdOK{};

protected:
    void reject() override;

private:
    void cmdOK_Click(int index);
    QString m_declineTag;
};

} // namespace TamselPublishing
