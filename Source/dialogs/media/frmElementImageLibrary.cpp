// The "Image Library" and "Theme Images" pages of the image dialog: the folder tree of the clip-art
// library, the thumbnails of a folder or of the page theme's images, and a click on a thumbnail
// that makes its picture the dialog's source.
#include "frmElementImage.h"

#include "dialogs/common/HtmlValues.h"

#include "FunctionLibrary/FileFunctions.h"
#include "FunctionLibrary/FormatFunctions.h"
#include "FunctionLibrary/ImageFunctions.h"
#include "FunctionLibrary/PathFunctions.h"
#include "Platform/Html/Bridge.h"
#include "Platform/Html/Browser.h"
#include "Platform/Html/DomEvent.h"
#include "Platform/Html/Element.h"
#include "Platform/PathConfinement.h"
#include "Platform/Ui/WaitCursor.h"
#include "core/Settings.h"
#include "project/ErrorTrap.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QStyle>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <algorithm>

namespace TamselDialogs {

using FunctionLibrary::GetFileName;
using TamselCore::Settings;

namespace {

// Text of the dummy child that gives a closed folder row its expander before its subfolders are
// read. The dummy also has an empty node key, and tvwFolders_Expand tests both, so a real folder
// node is not taken for it.
const QString kPlaceholder = QStringLiteral("\\");
const QString kFoldersCaption = QStringLiteral("&Folders:");

// The thumbnail pane's width on the "Image Library" page (beside the tree) and on the "Theme
// Images" page, and its height on both.
constexpr int kLibraryPaneWidth = 377;
constexpr int kThemePaneWidth = 537;
constexpr int kPaneHeight = 330;
constexpr int kTreeWidth = 170;

// Goes by the extension alone, upper-cased first, so "leaf.Jpg" passes. The file's content is not
// looked at.
bool isPicture(const QString& fileName) {
    static const QStringList kinds = {QStringLiteral("GIF"), QStringLiteral("JPG"), QStringLiteral("JPEG"),
                                      QStringLiteral("BMP"), QStringLiteral("PNG")};
    return kinds.contains(FunctionLibrary::GetExtensionName(fileName).toUpper());
}

// A picture larger than 200 pixels either way shrinks by a whole percentage: 100 divided by the
// larger of the whole numbers of 200 pixels in its width and its height.
QSize thumbnailSize(qint16 width, qint16 height) {
    // A negative size counts as 0, so the arithmetic below yields no negative size.
    const int w = std::max<int>(width, 0);
    const int h = std::max<int>(height, 0);
    // Whole-number division throughout: 1000 x 500 gives 100 / max(5, 2) = 20 percent, so 200 x
    // 100. 399 x 100 gives 100 / 1 and stays at full size. The divisor is at least 1 here, because
    // this branch needs a side above 200. A long thin picture can lose a side: 4000 x 10 at 5
    // percent becomes 200 x 0.
    const int percent = w > 200 || h > 200 ? 100 / std::max(w / 200, h / 200) : 100;
    return {percent * w / 100, percent * h / 100};
}

// The picture decoded straight at the thumbnail's size, as a PNG data address; "" when it cannot
// be read.
QString thumbnailData(const QString& path, const QSize& size) {
    // QSize is empty when either side is 0 or less, which covers pictures of unknown size and
    // those whose short side was rounded down to 0.
    if (size.isEmpty())
        return {};
    QImageReader reader(path);
    // Has to be set before read(), which then delivers the picture already scaled, so no full-size
    // image is kept here.
    reader.setScaledSize(size);
    const QImage image = reader.read();
    if (image.isNull())
        return {};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return {};
    // The pixels travel inside the page's HTML, so the thumbnail needs no second file for the
    // browser to load.
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

QString folderName(const QString& folder) {
    return QDir(folder).dirName();
}

// Without NoDotAndDotDot the entries "." and ".." would count, and an empty folder would seem to
// have subfolders.
bool hasSubFolders(const QString& folder) {
    return !QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty();
}

} // namespace

// ---- The pages and the thumbnail pane ----

QFrame* frmElementImage::makeThumbnailPane() {
    // The dialog has one thumbnail pane for both pages. It starts on the library page, and
    // placeThumbnails moves it between the two places from then on.
    fraThumbnails = new QFrame;
    fraThumbnails->setObjectName(QStringLiteral("fraThumbnails"));
    fraThumbnails->setFrameShape(QFrame::NoFrame);
    lblThumbnails =
        new QLabel(QStringLiteral("&Thumbnails:     Click on the image to use..."), fraThumbnails);
    lblThumbnails->setObjectName(QStringLiteral("lblThumbnails"));
    wbThumbnails = new Platform::Html::Browser(fraThumbnails, Platform::Html::Engine::PageKind::Picture);
    wbThumbnails->setObjectName(QStringLiteral("wbThumbnails"));
    // The page needs no scripts: a click reaches the dialog through the view's onclick signal,
    // connected below.
    wbThumbnails->setScriptsEnabled(false);
    wbThumbnails->setFixedSize(kLibraryPaneWidth, kPaneHeight);
    // The buddy makes the label's mnemonic, Alt+T, move the focus to the thumbnails.
    lblThumbnails->setBuddy(wbThumbnails);
    auto* layout = new QVBoxLayout(fraThumbnails);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(lblThumbnails);
    layout->addWidget(wbThumbnails);
    fraThumbnails->hide();
    connect(wbThumbnails, &Platform::Html::HtmlView::onclick, this, &frmElementImage::m_docEvents_onclick);
    return fraThumbnails;
}

// Builds the thumbnail pane along with the tree, so this has to run before placeThumbnails, which
// uses the pane and its browser.
QWidget* frmElementImage::makeLibraryPage() {
    auto* page = new QWidget;
    lblFolders = new QLabel(kFoldersCaption, page);
    lblFolders->setObjectName(QStringLiteral("lblFolders"));
    tvwFolders = new QTreeWidget(page);
    tvwFolders->setObjectName(QStringLiteral("tvwFolders"));
    tvwFolders->setHeaderHidden(true);
    tvwFolders->setRootIsDecorated(true);
    tvwFolders->setFixedWidth(kTreeWidth);
    lblFolders->setBuddy(tvwFolders);
    m_thumbnailPlaces[0] = new QWidget(page);
    auto* place = new QVBoxLayout(m_thumbnailPlaces[0]);
    place->setContentsMargins(0, 0, 0, 0);
    place->addWidget(makeThumbnailPane());

    auto* layout = new QGridLayout(page);
    layout->addWidget(lblFolders, 0, 0);
    layout->addWidget(tvwFolders, 1, 0);
    // Spans both rows, so the pane stands beside the label and the tree together.
    layout->addWidget(m_thumbnailPlaces[0], 0, 1, 2, 1);
    layout->setRowStretch(1, 1);

    connect(tvwFolders, &QTreeWidget::itemExpanded, this, &frmElementImage::tvwFolders_Expand);
    // Collapsing changes just the icon. The child nodes stay, so opening the folder again does not
    // read its subfolders from disk a second time.
    connect(tvwFolders, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* node) {
        node->setIcon(0, style()->standardIcon(QStyle::SP_DirClosedIcon));
    });
    // The lambda drops the signal's second argument, the previous item. The current item can be
    // null, for instance when the tree is emptied, and tvwFolders_NodeClick ignores that.
    connect(tvwFolders, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* node) { tvwFolders_NodeClick(node); });
    return page;
}

// Makes an empty place for the shared pane. The page has no thumbnails of its own until
// placeThumbnails(2) brings the pane here.
QWidget* frmElementImage::makeThemePage() {
    auto* page = new QWidget;
    m_thumbnailPlaces[1] = new QWidget(page);
    auto* place = new QVBoxLayout(m_thumbnailPlaces[1]);
    place->setContentsMargins(0, 0, 0, 0);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(m_thumbnailPlaces[1]);
    layout->addStretch(1);
    return page;
}

// Moves the one thumbnail pane onto page 1 (beside the tree) or page 2 (the whole width).
void frmElementImage::placeThumbnails(int page) {
    // Pages count from 1 and places from 0, so page has to be 1 or 2; both places must exist by
    // now.
    QWidget* place = m_thumbnailPlaces[page - 1];
    // Adding the pane to the other layout also gives it a new parent. Nothing is moved when it is
    // already in place, and the width is set either way.
    if (fraThumbnails->parentWidget() != place)
        place->layout()->addWidget(fraThumbnails);
    wbThumbnails->setFixedWidth(page == 1 ? kLibraryPaneWidth : kThemePaneWidth);
}

// Takes the same numbers as placeThumbnails: 1 for the library, 2 for the theme. The shared pane
// may still show the other page's pictures, so its content is built again on each visit.
void frmElementImage::showSourcePage(int index) {
    placeThumbnails(index);
    if (index == 2) {
        PreviewThemeImages();
        return;
    }
    // An empty tree means the library has not been read yet or had no usable folder; in both cases
    // it is tried again on the next visit.
    if (tvwFolders->topLevelItemCount() == 0) {
        // Draws the dialog at once, because reading the folders below keeps the event loop from
        // painting it.
        repaint();
        GetImageLibraryFolders();
    } else if (QTreeWidgetItem* node = tvwFolders->currentItem()) {
        tvwFolders_NodeClick(node);
    }
}

// ---- The folder tree ----

QTreeWidgetItem* frmElementImage::addFolderNode(QTreeWidgetItem* parent, const QString& key,
                                                const QString& folder) {
    // The row shows the folder's last part, while the roles hold what the code works with: the key
    // for findNode and the full path for reading and previewing.
    auto* node = new QTreeWidgetItem({folderName(folder)});
    node->setIcon(0, style()->standardIcon(QStyle::SP_DirClosedIcon));
    node->setData(0, NodeKeyRole, key);
    node->setData(0, NodeTagRole, folder);
    if (parent)
        parent->addChild(node);
    else
        tvwFolders->addTopLevelItem(node);
    return node;
}

// Walks the whole tree and returns the first exact match, or null. Placeholders have an empty key,
// so searching for an empty key could find one of them.
QTreeWidgetItem* frmElementImage::findNode(const QString& key) const {
    for (QTreeWidgetItemIterator it(tvwFolders); *it; ++it)
        if ((*it)->data(0, NodeKeyRole).toString() == key)
            return *it;
    return nullptr;
}

void frmElementImage::GetImageLibraryFolders() {
    Platform::Ui::WaitCursor wait;
    // With the tree's signals blocked, expanding the root and selecting it do not run their
    // handlers. That is why the open icon is set and tvwFolders_NodeClick is called by hand below,
    // and the thumbnails are built once.
    const QSignalBlocker quiet(tvwFolders);
    tvwFolders->clear();
    const QString library = Settings::instance().ImageLibraryFolder;
    if (!library.isEmpty() && QFileInfo(library).isDir()) {
        // The tree was just cleared, so the root's key is "1IL". Its subfolders become "1IL_1",
        // "1IL_2", and a folder below the first one "1IL_1_1".
        const QString key = QString::number(tvwFolders->topLevelItemCount() + 1) + QStringLiteral("IL");
        QTreeWidgetItem* root = addFolderNode(nullptr, key, library);
        GetSubFolders(library, key);
        root->setExpanded(true);
        root->setIcon(0, style()->standardIcon(QStyle::SP_DirOpenIcon));
    }
    if (QTreeWidgetItem* first = tvwFolders->topLevelItem(0)) {
        tvwFolders->setCurrentItem(first);
        tvwFolders_NodeClick(first);
    } else {
        // Without a library folder an empty path clears the pane.
        PreviewImageLibrary(QString());
    }
    // GetSubFolders leaves the name of the last folder it read in this label, so the caption is
    // put back here.
    lblFolders->setText(kFoldersCaption);
}

// Reads one level below the node with the given key. Deeper levels wait until their parent is
// expanded, so a large library is not walked as a whole. A missing node or folder adds nothing.
void frmElementImage::GetSubFolders(const QString& folder, const QString& parentKey) {
    Platform::Ui::WaitCursor wait;
    QTreeWidgetItem* parent = findNode(parentKey);
    if (parent && !folder.isEmpty() && QFileInfo(folder).isDir()) {
        lblThumbnails->hide();
        const QFileInfoList subFolders =
            QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
        // The number restarts at 1 for each parent; the parent's key in front keeps the keys
        // distinct across the tree.
        int number = 0;
        for (const QFileInfo& subFolder : subFolders) {
            ++number;
            QTreeWidgetItem* node = addFolderNode(
                parent, parentKey + QLatin1Char('_') + QString::number(number), subFolder.filePath());
            lblFolders->setText(QStringLiteral("Reading folder ") + subFolder.filePath());
            // The dummy child stands for subfolders not yet read. tvwFolders_Expand swaps it for
            // the real nodes.
            if (hasSubFolders(subFolder.filePath()))
                node->addChild(new QTreeWidgetItem({kPlaceholder}));
        }
    }
    lblThumbnails->show();
}

void frmElementImage::tvwFolders_Expand(QTreeWidgetItem* node) {
    node->setIcon(0, style()->standardIcon(QStyle::SP_DirOpenIcon));
    const QString tag = node->data(0, NodeTagRole).toString();
    QTreeWidgetItem* first = node->childCount() > 0 ? node->child(0) : nullptr;
    if (first && first->text(0) == kPlaceholder && first->data(0, NodeKeyRole).toString().isEmpty()) {
        // Deleting the item also takes it out of its parent, so GetSubFolders fills an empty node.
        // Since the dummy is then gone, a later expansion skips the reading.
        delete first;
        GetSubFolders(tag, node->data(0, NodeKeyRole).toString());
    }
    lblFolders->setText(kFoldersCaption);
    // Opening a folder shows its pictures too, even when another folder is the selected one.
    PreviewImageLibrary(tag);
}

void frmElementImage::tvwFolders_NodeClick(QTreeWidgetItem* node) {
    if (node)
        PreviewImageLibrary(node->data(0, NodeTagRole).toString());
}

// ---- The thumbnails ----

QString frmElementImage::BuildPreviewHTML(const QString& filePath) {
    // A path that is no existing file yields no table row at all.
    if (filePath.isEmpty() || !QFileInfo(filePath).isFile())
        return {};
    qint16 width = 0;
    qint16 height = 0;
    qint32 colors = 0;
    FunctionLibrary::GetImageSize(filePath, width, height, colors);
    const QSize size = thumbnailSize(width, height);
    // The ID carries the picture's full path, which chooseThumbnail reads back after a click, so
    // the two must stay in step. A picture that cannot be decoded keeps its row, with its name and
    // file size but an empty src.
    return QStringLiteral("<tr><td width=120 height=60 valign=top><img src=") +
           QuotedAttributeValue(thumbnailData(filePath, size)) + QStringLiteral(" ID=") +
           QuotedAttributeValue(filePath) + QStringLiteral(" width=") + QString::number(size.width()) +
           QStringLiteral(" height=") + QString::number(size.height()) +
           QStringLiteral("></td><td height=60 valign=top><font face=Verdana size=1>") +
           EscapeHtmlText(GetFileName(filePath)) + QStringLiteral("<br>") +
           FunctionLibrary::FormatByteSize(static_cast<float>(FunctionLibrary::GetFileSize(filePath))) +
           QStringLiteral("</td></tr>\r\n");
}

void frmElementImage::PreviewImageLibrary(const QString& folderPath) {
    Platform::Ui::WaitCursor wait;
    QString html;
    // Lists the files directly in this folder, sorted without regard to case. An empty path or a
    // missing folder gives an empty table, which replaces the earlier thumbnails.
    if (!folderPath.isEmpty() && QFileInfo(folderPath).isDir()) {
        const QDir folder(folderPath);
        for (const QString& name : folder.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase))
            if (isPicture(name))
                html += BuildPreviewHTML(folder.filePath(name));
    }
    wbThumbnails->setDocumentHTML(QStringLiteral("<table border=1>") + html + QStringLiteral("</table>"));
}

// The names come from the theme's bundle: only each one's last part counts, inside the theme's
// folder.
void frmElementImage::PreviewThemeImages() {
    QString html;
    const QString folder = m_theme ? m_theme->ImageFolder() : QString();
    // With no theme, an unnamed one or one without an image folder, the page shows an empty table.
    if (m_theme && !m_theme->ThemeName().isEmpty() && !folder.isEmpty()) {
        for (const QString& name : m_theme->BaseImageNames()) {
            // For example "images/leaf.gif" counts as "leaf.gif" in the theme's folder.
            const QString file = GetFileName(name);
            // These names would stand for a folder, not for a picture in it.
            if (file.isEmpty() || file == QLatin1String(".") || file == QLatin1String(".."))
                continue;
            // A name for which confinedJoin gives no path is skipped, and BuildPreviewHTML drops
            // names without a file.
            if (const std::optional<QString> path = Platform::confinedJoin(folder, file))
                html += BuildPreviewHTML(*path);
        }
    }
    wbThumbnails->setDocumentHTML(QStringLiteral("<table>") + html + QStringLiteral("</table>"));
}

// A click on a thumbnail: the picture whose path the clicked image carries becomes the source
// (of the current rollover page in rollover mode), and the dialog goes back to "General".
void frmElementImage::m_docEvents_onclick(const Platform::Html::DomEvent& event) {
    // The queued call below holds its own copy of the element pointer, and with the dialog as its
    // context it is dropped if the dialog is destroyed first.
    if (!event.srcElement)
        return;
    // The page is asked once its report of the click has been handled.
    QMetaObject::invokeMethod(
        this, [this, element = event.srcElement] { chooseThumbnail(element); }, Qt::QueuedConnection);
}

void frmElementImage::chooseThumbnail(const Platform::Html::ElementPtr& element) {
    TamselProject::trapErrors(QStringLiteral("ElementImage.m_docEvents_onclick"), [&] {
        // Right after a click the engine sometimes leaves the first request unanswered until it
        // is asked again.
        if (!wbThumbnails->bridge()->answers())
            return;
        // This is the ID written by BuildPreviewHTML. A click on the text or the table reaches an
        // element without such a path and changes nothing.
        const QString path = element->id();
        if (path.isEmpty() || !QFileInfo(path).isFile())
            return;
        // Comes first because mouseOverSourceChosen and the preview work from the dialog's current
        // source.
        setSource(path);
        if (mouseOverMode())
            mouseOverSourceChosen();
        else
            PreviewImage(false);
        tabMain->setCurrentIndex(0);
        txtSource_Change();
    });
}

} // namespace TamselDialogs
