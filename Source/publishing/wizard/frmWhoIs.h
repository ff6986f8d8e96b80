#pragma once

#include <QByteArray>
#include <QDialog>
#include <QString>
#include <array>

class QEventLoop;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTcpSocket;

namespace TamselPublishing {

// "Domain Name": asks the configured WHOIS server whether the registrable domain of a Web
// address is still free, shows the server's reply and, when the current provider offers it,
// opens the provider's page for applying for a domain name.
class frmWhoIs : public QDialog {
    Q_OBJECT
public:
    explicit frmWhoIs(QWidget* owner = nullptr);
    ~frmWhoIs() override;

    // Opens the dialog modally over owner with an empty address.
    static void ShowModal(QWidget* owner);

    // Runs one check for the address in txtURL; its outcome shows in the controls or in a
    // message.
    void GetDomainInfo();
    // Whether a check is waiting for the server.
    bool IsChecking() const { return m_checking; }

    // How long a check waits for the server to close the connection.
    int TimeoutMs = 30000;
    // The most reply bytes a check collects; the connection is closed when they have come.
    static constexpr qsizetype MaxReplySize = 64 * 1024;

    std::array<QLabel*, 2> imgIcon{};
    QLabel* lblHeading = nullptr;
    QLabel* lblWebAddress = nullptr;
    QLineEdit* txtURL = nullptr;
    QPushButton* cmdCheckDomain = nullptr;
    QLabel* lblInfo = nullptr;
    QPlainTextEdit* txtInfo = nullptr;
    QPushButton* cmdDomainApply = nullptr;
    QPushButton* cmdOK = nullptr;
    QTcpSocket* wskWhoIs = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void buildForm();
    void Form_Load();
    void txtURL_Change();
    void cmdDomainApply_Click();
    void wskWhoIs_Connect();
    void wskWhoIs_DataArrival();
    void wskWhoIs_Close();
    void wskWhoIs_Error();
    // Waits until the server has closed the connection, the check failed or was broken off, or
    // the time limit passed; true when the time limit passed.
    bool waitForReply();
    // A reply that is not complete (cut by the time limit) says "available" or nothing.
    void showResult(const QString& reply, bool complete);
    void setCheckControls(bool enabled);
    void breakOffCheck();
    // Cancel during a check: the check ends, the dialog stays.
    void cancelCheck();
    // Ends the wait of a running check, noting why in the flag.
    void endCheck(bool& why);
    void message(const QString& text);

    QString m_query;
    QByteArray m_reply;
    bool m_closed = false;
    bool m_failed = false;
    bool m_connected = false;
    bool m_checking = false;
    bool m_brokenOff = false;
    bool m_cancelled = false;
    QEventLoop* m_wait = nullptr;
};

} // namespace TamselPublishing
