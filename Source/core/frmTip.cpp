/*
 * Shows one tip at a time and remembers the place in the settings store. The constructor lays out
 * the window, narrows the tip if a brand picture loads, and fetches the first tip through GetTip,
 * which Next Tip calls again. An event filter on the owner, together with showEvent, keeps the
 * window centred.
 */
#include "frmTip.h"

#include "AppFolders.h"
#include "CBrand.h"
#include "FunctionLibrary/PathFunctions.h"
#include "FunctionLibrary/TextFileFunctions.h"
#include "Help.h"
#include "HelpTopics.h"
#include "Platform/Twips.h"
#include "Platform/Ui/HelpKey.h"
#include "Settings.h"
#include "SettingsStore.h"
#include "TwipsPlacement.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QPushButton>

namespace TamselCore {

namespace {

using Platform::Twips::toPixels;

// Both the counting and the splitting of tips use this separator, so a file with bare line feeds
// counts as having no tips.
const QString CrLf = QStringLiteral("\r\n");

} // namespace

frmTip::frmTip(QWidget* parent) : QDialog(parent) {
    Platform::Ui::SetHelpKey(this, [this] { ShowHelp(HelpTopic::TipOfTheDay, this); });
    setObjectName(QStringLiteral("frmTip"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(toPixels(6240), toPixels(3480));
    setWindowTitle(QStringLiteral("Tip of the Day"));

    picCoBrand = new QLabel(this);
    picCoBrand->setObjectName(QStringLiteral("picCoBrand"));
    placeInTwips(picCoBrand, 3720, 120, 1560, 1080);
    picCoBrand->setAlignment(Qt::AlignCenter);
    const std::array<QString, 2> captions = {QStringLiteral("&Next Tip"), QStringLiteral("OK")};
    for (int i = 0; i < 2; ++i) {
        cmdOK[i] = new QPushButton(captions[i], this);
        cmdOK[i]->setObjectName(QStringLiteral("cmdOK_%1").arg(i));
        placeInTwips(cmdOK[i], 3480 + i * 1380, 2880, 1215, 375);
        connect(cmdOK[i], &QPushButton::clicked, this, [this, i] { cmdOK_Click(i); });
    }
    cmdOK[1]->setDefault(true);
    chkShowTips = new QCheckBox(this);
    chkShowTips->setObjectName(QStringLiteral("chkShowTips"));
    placeInTwips(chkShowTips, 120, 2940, 3240, 315);
    lblTip = new QLabel(this);
    lblTip->setObjectName(QStringLiteral("lblTip"));
    placeInTwips(lblTip, 240, 240, 3360, 2400);
    lblTip->setWordWrap(true);
    lblTip->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    const CBrand& brand = CBrand::instance();
    // Without a co-brand picture the tip has the whole width of the window.
    placeInTwips(lblTip, 240, 240, 5760, 2400);
    if (brand.HasPicture()) {
        const QPixmap picture(brand.BrandFile());
        // The narrow tip box is used only once the picture has really loaded; a brand file that
        // cannot be read leaves the full width.
        if (!picture.isNull()) {
            placeInTwips(lblTip, 240, 240, 3360, 2400);
            picCoBrand->setPixmap(
                picture.scaled(picCoBrand->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
            picCoBrand->move(toPixels(4560), picCoBrand->y());
        }
    }
    setWindowTitle(brand.FormCaption());
    // The filter sees the owner's moves and resizes; without an owner there is nothing to follow.
    if (parent)
        parent->installEventFilter(this);
    chkShowTips->setText(QStringLiteral("Show tips on startup"));
    chkShowTips->setChecked(Settings::instance().ShowTips);
    // Comes last because it writes to the label and may disable the Next Tip button. Merely
    // constructing the dialog therefore moves the stored place on by one.
    GetTip();
}

void frmTip::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    CentreOverOwner();
}

// Passes the event on to the base class, so the owner still handles its own move or resize.
bool frmTip::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && isVisible() &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        CentreOverOwner();
    return QDialog::eventFilter(watched, event);
}

void frmTip::CentreOverOwner() {
    const QWidget* owner = parentWidget();
    if (!owner)
        return;
    // The frame is included on both sides: an owner centred at (500, 400) and a frame of 416 by
    // 232 put the corner at (292, 284).
    const QRect frame = frameGeometry();
    move(owner->frameGeometry().center() - QPoint(frame.width() / 2, frame.height() / 2));
}

QString frmTip::TipsFile() {
    return FunctionLibrary::BuildPath(AppFolders::SupportFolder(), QStringLiteral("tips.txt"));
}

void frmTip::GetTip() {
    const QString text = FunctionLibrary::ReadTextFile(TipsFile());
    // Counts line ends, so a last line without one is not a tip. The split gives one part more
    // than this count, which keeps index next - 1 within range.
    const qint32 count = static_cast<qint32>(text.count(CrLf));

    qint32 next = SettingsStore::readNumber(SettingsKey::General, QStringLiteral("Next Tip")).value_or(0) + 1;
    // Wraps round: with 3 tips, a stored 3 becomes 4 and then 1. A negative stored number, or one
    // too large for a file that has become shorter, also restarts at 1.
    if (next > count || next < 1)
        next = 1;
    SettingsStore::createKey(SettingsKey::General);
    SettingsStore::writeNumber(SettingsKey::General, QStringLiteral("Next Tip"), next);

    if (count > 0) {
        lblTip->setText(text.split(CrLf).at(next - 1));
    } else {
        lblTip->setText(QStringLiteral("Tips are unavailable."));
        // Nothing enables the button again, so it stays off for this window's lifetime.
        cmdOK[0]->setEnabled(false);
    }
}

void frmTip::cmdOK_Click(int index) {
    if (index == 0) {
        GetTip();
        return;
    }
    // Only OK takes over the check box; closing the window in another way leaves the setting as it
    // was.
    Settings::instance().ShowTips = chkShowTips->isChecked();
    accept();
}

} // namespace TamselCore
