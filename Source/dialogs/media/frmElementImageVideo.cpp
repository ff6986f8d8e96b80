// The video frame of the image dialog: the player shows the dialog's source, and the size boxes
// get the video's frame size when the player has opened it.
#include "frmElementImage.h"

#include "MediaSources.h"
#include "VideoFrame.h"
#include "VideoPlayer.h"

#include "FunctionLibrary/FileFunctions.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace TamselDialogs {

namespace {

// How long the player may take to open a file before the dialog goes on without it.
constexpr int kOpenTimeoutMs = 5000;

} // namespace

void frmElementImage::makeVideoFrame() {
    if (videoFrame)
        return;
    videoFrame = new VideoFrame(fraPreview[1]);
    auto* layout = new QVBoxLayout(fraPreview[1]);
    layout->addWidget(videoFrame);
    connect(videoFrame, &VideoFrame::frameSizeKnown, this, [this](qint32 width, qint32 height) {
        txtSize[0]->setText(QString::number(width));
        txtSize[1]->setText(QString::number(height));
    });
}

void frmElementImage::previewVideoFrame() {
    chkMouseOver->hide();
    lblAdvanced->hide();
    const QString src = source().trimmed();
    if (!videoFrame || src == m_currentSource)
        return;
    m_currentSource = src;
    txtCaption->setText(defaultCaption(src));
    cmdOK[0]->setEnabled(true);
    cmdOK[0]->setDefault(true);
    cmdOK[1]->setDefault(false);

    VideoPlayer& player = videoFrame->player();
    player.setDisplayMode(0);
    player.setFileName(MediaSourcePath(src, PageFolder()));
    player.waitUntilOpened(kOpenTimeoutMs);
    if (FunctionLibrary::FileExists(player.FileName()))
        videoFrame->MarkLoaded();
}

void frmElementImage::stopVideoForBrowse() {
    if (videoFrame && videoFrame->player().CurrentState() == 2)
        videoFrame->player().Stop();
}

} // namespace TamselDialogs
