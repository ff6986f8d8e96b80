#pragma once

#include <QDialog>
#include <QImage>
#include <QWidget>
#include <array>

class QLabel;
class QPushButton;
class QTimer;

namespace TamselCore {

// The credits viewport: keeps what was copied into it until the next copy overwrites it.
class CreditsViewport : public QWidget {
    Q_OBJECT
public:
    explicit CreditsViewport(QWidget* parent = nullptr);
    // Copies `rows` rows of the source, `width` pixels wide, from source row sourceRow to
    // viewport row targetRow.
    void copyRows(const QImage& source, int sourceRow, int targetRow, int width, int rows);
    void clear();
signals:
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QImage m_canvas;
};

// The invisible hot spot that starts and stops the credits, by a double-click or a drop.
class CreditsHotSpot : public QWidget {
    Q_OBJECT
public:
    explicit CreditsHotSpot(QWidget* parent = nullptr);
signals:
    void toggled();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

// The About window: the splash screen while the program starts, and the About box of the Help
// menu with the program's title, version, legal texts and the user's details.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    static constexpr qint16 SplashMode = 3;

    explicit frmAbout(QWidget* parent = nullptr);

    // Refills the title, version, copyright and the user's name and company.
    void SetUserInfo();
    // Turns the loaded window into the splash screen and shows it without waiting.
    void ShowAsSplash();
    // Shows the About box modal over the owner.
    static void ShowAboutBox(QWidget* owner);

    qint16 DisplayMode() const { return m_displayMode; }
    void setDisplayMode(qint16 mode) { m_displayMode = mode; }

    void StartCredits();
    void StopCredits();
    bool CreditsRunning() const;
    qint32 ScrollPosition() const { return m_scrollPosition; }

    QLabel* picCoBrand;
    QLabel* picCredits; // hidden: holds the credits as one tall picture
    QTimer* tmrMain;
    std::array<QPushButton*, 2> cmdOK; // 0 OK, 1 System Info
    CreditsViewport* picEasterEgg;
    QLabel* lblLoading;
    QLabel* lblVersion;
    CreditsHotSpot* imgEasterHotSpot;
    QLabel* lblLicensedUser;
    QLabel* lblLicensedCompany;
    QLabel* lblLegalese;
    QLabel* lblCopyright;
    QLabel* lblAppName;

private:
    void createControls();
    void loadCoBrand();
    void cmdOK_Click(int index);
    void ShowSystemInfo();
    void tmrMain_Timer();
    void ToggleCredits();
    void ScrollCredits();

    QImage m_credits;
    qint32 m_scrollPosition = 0;
    qint32 m_viewportWidth = 0;
    qint32 m_copyWidth = 0;
    bool m_creditsFlag = false;
    qint16 m_displayMode = 0;
};

} // namespace TamselCore
