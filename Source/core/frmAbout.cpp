/*
 * Builds the About window and drives its credits. Construction creates the controls, fits the
 * brand picture and fills in the texts; afterwards the same window runs either as a modal box or,
 * through ShowAsSplash, as a splash screen. The hot spot and the viewport call ToggleCredits and
 * StopCredits by signal, and StartCredits fixes the copy sizes before the timer steps
 * ScrollCredits. Each step copies a band of the tall credits picture into the viewport's own
 * canvas, which paintEvent then puts on screen. Timer, scroll position and credits flag are shared
 * by the splash and the credits.
 */
#include "frmAbout.h"

#include "AppInfo.h"
#include "CBrand.h"
#include "FunctionLibrary/FileFunctions.h"
#include "FunctionLibrary/SystemFunctions.h"
#include "FunctionLibrary/VersionFunctions.h"
#include "Help.h"
#include "HelpTopics.h"
#include "LogError.h"
#include "Platform/ComError.h"
#include "Platform/Twips.h"
#include "Platform/Ui/HelpKey.h"
#include "Platform/Ui/ModalDialogs.h"
#include "Settings.h"
#include "SettingsStore.h"
#include "TwipsPlacement.h"

#include <QDragEnterEvent>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace TamselCore {

namespace {

using Platform::Twips::toPixels;

// Only the left edge is given in twips; y() is already in pixels and is passed back unconverted.
void moveLeft(QWidget* widget, int left) {
    widget->move(toPixels(left), widget->y());
}

// The parent owns the label, so nobody deletes it. Callers set the text later.
QLabel* label(QWidget* parent, const char* name, int left, int top, int width, int height) {
    auto* created = new QLabel(parent);
    created->setObjectName(QLatin1String(name));
    placeInTwips(created, left, top, width, height);
    return created;
}

// The credits: one tall picture, scrolled through the viewport.
QImage creditsPicture() {
    const QStringList lines = {
        AppInfo::ProductName,
        QString(),
        QStringLiteral("Made by the Tamsel team"),
        QString(),
        QStringLiteral("Design"),
        QStringLiteral("Editor"),
        QStringLiteral("Publishing"),
        QStringLiteral("Themes"),
        QString(),
        QStringLiteral("Thank you for building your web site with us."),
    };
    constexpr int lineHeight = 22;
    // Ten lines of 22 pixels plus 40 make the picture 260 pixels high, which leaves 20 black rows
    // above the first line and 20 below the last. ScrollCredits takes its turning points from this
    // height, so adding a line lengthens the run by 22 ticks.
    QImage image(260, lineHeight * static_cast<int>(lines.size()) + 40, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setPen(Qt::white);
    for (int i = 0; i < lines.size(); ++i)
        painter.drawText(QRect(0, 20 + i * lineHeight, image.width(), lineHeight), Qt::AlignCenter,
                         lines.at(i));
    return image;
}

} // namespace

CreditsViewport::CreditsViewport(QWidget* parent) : QWidget(parent) {}

// A new QImage holds undefined pixels, hence the fill. Every resize drops what was copied before.
// Until the first resize event the canvas is null, which copyRows checks for.
void CreditsViewport::resizeEvent(QResizeEvent*) {
    m_canvas = QImage(size(), QImage::Format_RGB32);
    m_canvas.fill(Qt::black);
}

void CreditsViewport::clear() {
    m_canvas.fill(Qt::black);
    update();
}

// The band is blackened first because the source may run out before the rows do: from row 200 of a
// 260-row picture, a band of 112 gets 60 picture rows and 52 black ones. A negative targetRow is
// clipped at the top edge. A row count or width of zero or less leaves the canvas untouched.
void CreditsViewport::copyRows(const QImage& source, int sourceRow, int targetRow, int width, int rows) {
    if (rows <= 0 || width <= 0 || m_canvas.isNull())
        return;
    QPainter painter(&m_canvas);
    painter.fillRect(QRect(0, targetRow, width, rows), Qt::black);
    painter.drawImage(QPoint(0, targetRow), source, QRect(0, sourceRow, width, rows));
    update();
}

void CreditsViewport::paintEvent(QPaintEvent*) {
    QPainter(this).drawImage(0, 0, m_canvas);
}

void CreditsViewport::mouseDoubleClickEvent(QMouseEvent*) {
    emit doubleClicked();
}

CreditsHotSpot::CreditsHotSpot(QWidget* parent) : QWidget(parent) {
    setAcceptDrops(true);
}

void CreditsHotSpot::mouseDoubleClickEvent(QMouseEvent*) {
    emit toggled();
}

void CreditsHotSpot::dragEnterEvent(QDragEnterEvent* event) {
    // Without accepting the enter event Qt would deliver no drop, so dropEvent would not run.
    event->acceptProposedAction();
}

void CreditsHotSpot::dropEvent(QDropEvent* event) {
    event->acceptProposedAction();
    emit toggled();
}

frmAbout::frmAbout(QWidget* parent) : QDialog(parent) {
    Platform::Ui::SetHelpKey(this, [this] { ShowHelp(HelpTopic::About, this); });
    setObjectName(QStringLiteral("frmAbout"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(toPixels(6960), toPixels(4560));
    setWindowTitle(QStringLiteral("About"));
    createControls();

    // Loading, in both uses.
    loadCoBrand();
    lblLoading->hide();
    // The mode is still 0 during construction, so the caption is set in both uses; ShowAsSplash
    // blanks it again afterwards.
    if (m_displayMode != SplashMode)
        setWindowTitle(CBrand::instance().FormCaption());
    SetUserInfo();
    m_creditsFlag = true;
}

// Must run before loadCoBrand and SetUserInfo, which write to these controls.
void frmAbout::createControls() {
    picCoBrand = label(this, "picCoBrand", 4800, 240, 1920, 1440);
    picCoBrand->setAlignment(Qt::AlignCenter);
    picCredits = label(this, "picCredits", 0, 0, 0, 0);
    // Scrolling reads m_credits, not the hidden label, which only shows the same picture.
    m_credits = creditsPicture();
    picCredits->setPixmap(QPixmap::fromImage(m_credits));
    picCredits->resize(m_credits.size());
    picCredits->hide();

    tmrMain = new QTimer(this);
    tmrMain->setObjectName(QStringLiteral("tmrMain"));
    tmrMain->setInterval(4);
    connect(tmrMain, &QTimer::timeout, this, &frmAbout::tmrMain_Timer);

    const std::array<QString, 2> captions = {QStringLiteral("OK"), QStringLiteral("&System Info...")};
    for (int i = 0; i < 2; ++i) {
        cmdOK[i] = new QPushButton(captions[i], this);
        cmdOK[i]->setObjectName(QStringLiteral("cmdOK_%1").arg(i));
        placeInTwips(cmdOK[i], 5400, 3480 + i * 480, 1335, 375);
        // The index is captured by value because the click comes long after the loop has ended.
        connect(cmdOK[i], &QPushButton::clicked, this, [this, i] { cmdOK_Click(i); });
    }
    cmdOK[0]->setDefault(true);

    picEasterEgg = new CreditsViewport(this);
    picEasterEgg->setObjectName(QStringLiteral("picEasterEgg"));
    placeInTwips(picEasterEgg, 3000, 240, 1680, 2160);
    picEasterEgg->hide();
    connect(picEasterEgg, &CreditsViewport::doubleClicked, this, &frmAbout::StopCredits);

    lblLoading = label(this, "lblLoading", 240, 3480, 4200, 300);
    lblLoading->setText(QStringLiteral("Loading"));
    lblVersion = label(this, "lblVersion", 240, 840, 4440, 285);
    imgEasterHotSpot = new CreditsHotSpot(this);
    imgEasterHotSpot->setObjectName(QStringLiteral("imgEasterHotSpot"));
    placeInTwips(imgEasterHotSpot, 0, 0, 360, 360);
    connect(imgEasterHotSpot, &CreditsHotSpot::toggled, this, &frmAbout::ToggleCredits);
    lblLicensedUser = label(this, "lblLicensedUser", 240, 1800, 4440, 285);
    lblLicensedCompany = label(this, "lblLicensedCompany", 240, 2100, 4440, 285);
    lblLegalese = label(this, "lblLegalese", 240, 2640, 4920, 1320);
    lblLegalese->setWordWrap(true);
    lblLegalese->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblLegalese->setText(AppInfo::Legalese);
    lblCopyright = label(this, "lblCopyright", 240, 1140, 4440, 285);
    lblAppName = label(this, "lblAppName", 240, 240, 4440, 480);
    QFont title = lblAppName->font();
    title.setBold(true);
    title.setPointSizeF(title.pointSizeF() * 1.5);
    lblAppName->setFont(title);
    // Later siblings are stacked above earlier ones, and the title label, starting at 240 twips,
    // overlaps the 360-twip hot spot. Raised last, the spot receives double-clicks and drops over
    // its whole area.
    imgEasterHotSpot->raise();
}

void frmAbout::loadCoBrand() {
    moveLeft(picCoBrand, 4800);
    const CBrand& brand = CBrand::instance();
    // A brand file may be named and still not load; the null check then leaves the label empty in
    // its first position.
    if (brand.HasPicture()) {
        const QPixmap picture(brand.BrandFile());
        if (!picture.isNull()) {
            picCoBrand->setPixmap(
                picture.scaled(picCoBrand->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
            moveLeft(picCoBrand, 5520);
        }
    }
    moveLeft(picEasterEgg, 3000);
}

// Reads the current settings on each call, so a caller that has changed the user's details calls
// it again to refresh the labels.
void frmAbout::SetUserInfo() {
    const Settings& s = Settings::instance();
    lblAppName->setText(CBrand::instance().FormCaption());
    lblVersion->setText(QStringLiteral("Version: ") + FunctionLibrary::GetAppVersionText());
    lblCopyright->setText(AppInfo::LegalCopyright);
    lblLicensedUser->setText(s.UserName());
    lblLicensedCompany->setText(s.UserCompany);
}

// Changing window flags hides a visible window, so they are set first and show() comes near the
// end. The changes made here are not undone, so a window turned into a splash does not serve as an
// About box later.
void frmAbout::ShowAsSplash() {
    // A splash window: no title bar, no window buttons, no task-bar entry.
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    lblLoading->show();
    lblLoading->move(lblLoading->x(), lblLegalese->y());
    m_displayMode = SplashMode;
    setWindowTitle(QString());
    cmdOK[0]->hide();
    cmdOK[1]->hide();
    lblLegalese->hide();
    tmrMain->setInterval(1);
    tmrMain->start();
    move(screen()->availableGeometry().center() - rect().center());
    show();
    // Paints at once instead of waiting for the event loop, which may not run while start-up goes
    // on.
    repaint();
}

void frmAbout::ShowAboutBox(QWidget* owner) {
    // exec() blocks until the box is closed; the window and its timer then go with the stack
    // object.
    frmAbout about(owner);
    about.exec();
}

void frmAbout::cmdOK_Click(int index) {
    if (index == 0) {
        // Stops the timer before the window closes, so no further tick scrolls a closed box.
        StopCredits();
        accept();
        return;
    }
    ShowSystemInfo();
}

// Prefers the system information program registered for the machine and falls back to a text
// report in a message box. A ComError on either way is logged and not shown to the user.
void frmAbout::ShowSystemInfo() {
    try {
        const QString program =
            SettingsStore::readText(QStringLiteral("software\\microsoft\\shared tools\\msinfo"),
                                    QStringLiteral("path"), SettingsStore::Machine);
        if (FunctionLibrary::FileExists(program)) {
            // The overload with an argument list takes the path whole, so blanks in it do not
            // split it into arguments.
            QProcess::startDetached(program, {});
            return;
        }
        const QString report = FunctionLibrary::GetSystemInfoText(Settings::instance().WorkingFolder);
        Platform::Ui::msgBox(report, Platform::Ui::vbInformation | Platform::Ui::vbOKOnly,
                             CBrand::instance().FormCaption(), this);
    } catch (const Platform::ComError& error) {
        LogError(error.number(), QStringLiteral("About.cmdOK_Click"), QString());
    }
}

void frmAbout::tmrMain_Timer() {
    // The credits flag stays set from the end of loading on, so every tick steps the credits
    // (nothing shows while their viewport is hidden).
    if (m_creditsFlag)
        ScrollCredits();
    else if (m_displayMode == SplashMode)
        lblLoading->setText(lblLoading->text() + QLatin1Char('.'));
}

// The viewport's visibility is itself the running state, so there is no separate flag to keep in
// step.
void frmAbout::ToggleCredits() {
    if (picEasterEgg->isVisible())
        StopCredits();
    else
        StartCredits();
}

bool frmAbout::CreditsRunning() const {
    return picEasterEgg->isVisible();
}

// The sizes are crossed: the viewport's width becomes the number of rows copied and twice its
// height the width copied. A viewport of 112 by 144 pixels gives 112 rows, 288 pixels wide. Until
// this has run both are 0, so earlier ticks copy nothing.
void frmAbout::StartCredits() {
    m_viewportWidth = picEasterEgg->width();
    m_copyWidth = 2 * picEasterEgg->height();
    picEasterEgg->clear();
    picEasterEgg->show();
    tmrMain->setInterval(11);
    tmrMain->start();
    // Splash ticks advance the position too, so it has to be put back for the credits to begin at
    // their start.
    m_scrollPosition = 0;
}

void frmAbout::StopCredits() {
    picEasterEgg->hide();
    tmrMain->stop();
    m_scrollPosition = 0;
    m_creditsFlag = true;
}

// Takes one step per tick. With c = 260 and v = 112, the first branch moves the target up from row
// -18 at p = 0; from p = 112 the target stays at 0 and the source starts at row 130, one row
// further each tick. Past p = 260 the row count shrinks by the overrun plus 140, and copyRows
// ignores a count of zero or less.
void frmAbout::ScrollCredits() {
    const qint32 c = m_credits.height();
    const qint32 v = m_viewportWidth;
    const qint32 w = m_copyWidth;
    // A reference, so the reset and the increment below change the member itself.
    qint32& p = m_scrollPosition;
    if (p > c + 175)
        p = 0;
    else if (p < v)
        picEasterEgg->copyRows(m_credits, 0, v - p - 130, w, v);
    else if (p <= c)
        picEasterEgg->copyRows(m_credits, p - v + 130, 0, w, v);
    else
        picEasterEgg->copyRows(m_credits, p - v + 130, 0, w, v - (p - c + 140));
    // Also runs after the reset: at p = 436 the position drops to 0, nothing is copied in that
    // tick, and the next one starts from 1.
    ++p;
}

} // namespace TamselCore
