/*
 * Shows how far a running transfer has come and passes a cancel request back to it. StartOperation
 * and StartFile set the range of a bar together with its scale, and SetOperationBytes and
 * SetFileBytes convert with that scale, so the start call has to come before the byte counts of
 * its bar. The static helpers hold the arithmetic and use no window state. Cancelling does not
 * close the dialog; it only asks the transfer to abort.
 */
#include "frmProgress.h"

#include "FileTransfer.h"
#include "Platform/Twips.h"
#include "Platform/Ui/HelpKey.h"
#include "core/Help.h"
#include "core/HelpTopics.h"

#include <QLabel>
#include <QMovie>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

namespace TamselPublishing::Transfer {

namespace {

using Platform::Twips::toPixels;

constexpr qint64 BarRange = 32767;

QLabel* newLabel(QWidget* parent, const QString& name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    // Keeps a file name that contains markup characters from being shown as rich text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QProgressBar* newBar(QWidget* parent, const QString& name) {
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(name);
    bar->setTextVisible(false);
    // Not 0 to 0, which QProgressBar would show as a busy indicator.
    bar->setRange(0, 1);
    bar->setValue(0);
    bar->setFixedHeight(std::max(toPixels(195), 12));
    return bar;
}

} // namespace

frmProgress::frmProgress(QWidget* owner) : QDialog(owner) {
    Platform::Ui::SetHelpKey(this,
                             [this] { TamselCore::ShowHelp(TamselCore::HelpTopic::PublishProgress, this); });
    setObjectName(QStringLiteral("frmProgress"));
    setWindowTitle(QStringLiteral("Copying Files ..."));
    // Modal over its owner (or the whole program when it has none), which stays shown.
    setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    aniCopy = newLabel(this, QStringLiteral("aniCopy"));
    aniCopy->setAlignment(Qt::AlignCenter);
    aniCopy->setMinimumHeight(toPixels(795));
    // The label does not take ownership of a movie, so the dialog is its parent and frees it.
    m_movie = new QMovie(QStringLiteral(":/publishing/filetonet.gif"), QByteArray(), this);
    aniCopy->setMovie(m_movie);
    lblFile = newLabel(this, QStringLiteral("lblFile"));
    lblFile->setFixedWidth(toPixels(4060));
    prgFile = newBar(this, QStringLiteral("prgFile"));
    lblOperation = newLabel(this, QStringLiteral("lblOperation"));
    prgOperation = newBar(this, QStringLiteral("prgOperation"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter would then
    // trigger the cancel.
    cmdCancel->setAutoDefault(false);
    cmdCancel->setMinimumWidth(toPixels(1095));
    connect(cmdCancel, &QPushButton::clicked, this, &frmProgress::cmdCancel_Click);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(toPixels(60), toPixels(120), toPixels(60), toPixels(60));
    layout->addWidget(aniCopy);
    layout->addSpacing(toPixels(120));
    layout->addWidget(lblFile);
    layout->addWidget(prgFile);
    layout->addSpacing(toPixels(120));
    layout->addWidget(lblOperation);
    layout->addWidget(prgOperation);
    layout->addSpacing(toPixels(60));
    layout->addWidget(cmdCancel, 0, Qt::AlignHCenter);
    // The window is as wide as the animation area and as high as its content needs.
    setMinimumWidth(toPixels(4185));
    // Ties the window to the layout's size hint: the user cannot resize it, and it shrinks when
    // ShowFileMode hides the operation widgets.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    aniCopy->setMinimumWidth(toPixels(4060));
    m_movie->start();
}

frmProgress::~frmProgress() = default;

void frmProgress::ShowFileMode() {
    lblOperation->hide();
    prgOperation->hide();
}

void frmProgress::StartOperation(qint64 totalBytes) {
    m_operationScale = BarScale(totalBytes);
    prgOperation->setRange(0, std::max(BarUnits(totalBytes, m_operationScale), 1));
    prgOperation->setValue(0);
    lblOperation->clear();
}

void frmProgress::StartFile(const QString& text, qint64 sizeBytes) {
    m_fileScale = BarScale(sizeBytes);
    // The scale must be set first. The lower limit of 1 covers a size of 0, as ShowStatus passes
    // it, and keeps the bar empty rather than busy.
    prgFile->setRange(0, std::max(BarUnits(sizeBytes, m_fileScale), 1));
    prgFile->setValue(0);
    // A long name keeps its beginning and end and leaves the window its width.
    lblFile->setText(lblFile->fontMetrics().elidedText(text, Qt::ElideMiddle, lblFile->width()));
    lblFile->setToolTip(text);
}

void frmProgress::SetFileBytes(qint64 bytes) {
    // QProgressBar ignores a value above its maximum, so without the limit a file larger than
    // announced would leave the bar short of its end.
    prgFile->setValue(std::min(BarUnits(bytes, m_fileScale), prgFile->maximum()));
}

void frmProgress::SetOperationBytes(qint64 bytes) {
    prgOperation->setValue(std::min(BarUnits(bytes, m_operationScale), prgOperation->maximum()));
}

void frmProgress::SetTimeLeft(const QString& text) {
    lblOperation->setText(text);
}

void frmProgress::ShowStatus(const QString& text) {
    StartFile(text, 0);
}

// 100000000 bytes give a scale of 3051 and a range of 32776 units. Because the division rounds
// down, the range can exceed BarRange: 65533 bytes keep scale 1 and 65533 units.
qint64 frmProgress::BarScale(qint64 count) {
    return count > BarRange ? count / BarRange : 1;
}

int frmProgress::BarUnits(qint64 bytes, qint64 scale) {
    if (bytes <= 0 || scale <= 0)
        return 0;
    const qint64 whole = bytes / scale;
    const qint64 rest = bytes % scale;
    // At scale 4, 10 bytes are 2.5 units and become 2, while 14 bytes are 3.5 units and become 4.
    const bool up = 2 * rest > scale || (2 * rest == scale && (whole % 2) != 0);
    return static_cast<int>(std::min<qint64>(whole + (up ? 1 : 0), std::numeric_limits<int>::max()));
}

QString frmProgress::TimeLeftText(double doneBytes, double totalBytes, qint64 elapsedMs) {
    if (doneBytes <= 0 || totalBytes <= 0 || elapsedMs < 0)
        return QString();
    // Uses the average rate since the start: 25 of 100 bytes after 10000 ms leave (4 - 1) * 10 =
    // 30 seconds. More bytes done than the total would give a negative time, which the next line
    // turns into 0.
    const double left = (1.0 / (doneBytes / totalBytes) - 1.0) * static_cast<double>(elapsedMs) / 1000.0;
    return TimeLeftText(left > 0 ? static_cast<qint64>(std::min(left, 359999.0)) : qint64(0));
}

QString frmProgress::TimeLeftText(qint64 seconds) {
    // Keeps the hours at two digits. As an example, 3725 seconds split into 1 hour, 2 minutes and
    // 5 seconds, shown as "01:02:05".
    seconds = std::clamp<qint64>(seconds, 0, 359999);
    const qint64 hours = seconds / 3600;
    const qint64 minutes = (seconds - hours * 3600) / 60;
    const qint64 rest = (seconds - hours * 3600) % 60;
    const auto twoDigits = [](qint64 n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    return twoDigits(hours) + QLatin1Char(':') + twoDigits(minutes) + QLatin1Char(':') + twoDigits(rest) +
           QStringLiteral(" to complete operation.");
}

void frmProgress::reject() {
    // Esc and the title bar's close: the same as Cancel; the transfer closes the window.
    cmdCancel_Click();
}

void frmProgress::cmdCancel_Click() {
    // The QPointer turns null when the transfer is destroyed, so a late click does nothing.
    if (Transfer)
        Transfer->Abort();
}

} // namespace TamselPublishing::Transfer
