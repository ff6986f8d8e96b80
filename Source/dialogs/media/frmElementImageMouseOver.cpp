// The rollover image of the image dialog: an IMG whose src is the primary picture and whose
// lowsrc is the secondary one, inside an A whose mouse-over and mouse-out scripts swap the two.
#include "frmElementImage.h"

#include "MediaSources.h"
#include "dialogs/common/HtmlValues.h"

#include "FunctionLibrary/ControlFunctions.h"
#include "FunctionLibrary/FileFunctions.h"
#include "FunctionLibrary/FormatFunctions.h"
#include "FunctionLibrary/ImageFunctions.h"
#include "FunctionLibrary/PathFunctions.h"
#include "FunctionLibrary/TextFunctions.h"
#include "Platform/Html/Browser.h"
#include "Platform/Html/Document.h"
#include "Platform/Html/Element.h"
#include "Platform/Html/ElementCollection.h"
#include "Platform/Html/HtmlEditor.h"
#include "Platform/Ui/WaitCursor.h"
#include "cvProj/Attachments.h"
#include "cvProj/Page.h"
#include "cvProj/ProjectConstants.h"
#include "editor/ElementInsertion.h"
#include "editor/PageDocuments.h"
#include "editor/SelectedElement.h"
#include "editor/frmDocument.h"
#include "project/ErrorTrap.h"
#include "project/ProjectItems.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QStackedWidget>
#include <QTabBar>

namespace TamselDialogs {

using FunctionLibrary::BuildPath;
using FunctionLibrary::GetFileName;
using Platform::Html::ElementPtr;
using TamselProject::GetCurrentPageKey;
using TamselProject::trapErrors;

namespace {

const QString kCRLF = QStringLiteral("\r\n");
// Mark in the ids of rollover images and anchors made here. isMouseOverAnchor knows an anchor by
// it, so changing it would cut off rollovers already in pages.
const QString kMouseOver = QStringLiteral("MouseOver_");
// The href of an anchor made for a rollover alone. takeMouseOverApart compares against it to tell
// that anchor from a user's link.
const QString kVoidLink = QStringLiteral("javascript:void(0)");

// One clock shared by all dialogs. While the function is empty, newMouseOverId takes the system
// time.
std::function<QDateTime()>& mouseOverClock() {
    static std::function<QDateTime()> clock;
    return clock;
}

// Accepts the mark anywhere in the id and in any case, so "mouseover_15093045_2" matches, but the
// tag has to be an A. A null anchor gives false.
bool isMouseOverAnchor(const ElementPtr& anchor) {
    return anchor && anchor->id().contains(kMouseOver, Qt::CaseInsensitive) &&
           anchor->tagName() == QLatin1String("A");
}

// Keeps the shown address in the image's imgRolln property, then shows lowsrc. The order matters:
// once src is overwritten, the primary address could no longer be saved for swapOut.
QString swapIn(const QString& id) {
    const QString image = QStringLiteral("document['") + id + QStringLiteral("']");
    return image + QStringLiteral(".imgRolln=") + image + QStringLiteral(".src;") + image +
           QStringLiteral(".src=") + image + QStringLiteral(".lowsrc;");
}

// Counterpart of swapIn: it puts back the address that script stored, so both must use the same
// property name.
QString swapOut(const QString& id) {
    const QString image = QStringLiteral("document['") + id + QStringLiteral("']");
    return image + QStringLiteral(".src=") + image + QStringLiteral(".imgRolln");
}

// The start tag of the A a new rollover image is written in.
QString anchorStartTag(const QString& id) {
    // The anchor's id is the image's id with "_2" added: image "MouseOver_15093045" gets anchor
    // "MouseOver_15093045_2". newMouseOverId checks for this form as well. The scripts use single
    // quotes inside, so they do not end the double-quoted attributes around them.
    const QString anchorId = QuotedAttributeValue(id + QStringLiteral("_2"));
    return QStringLiteral("<A id=") + anchorId + QStringLiteral(" name=") + anchorId +
           QStringLiteral(" onmouseover=\"") + swapIn(id) + QStringLiteral(" ") + kCRLF +
           QStringLiteral("\" onmouseout=\"") + swapOut(id) + QStringLiteral("\" href=\"") + kVoidLink +
           QStringLiteral("\">");
}

// Null when the current page has no open document.
Platform::Html::HtmlEditor* pageEditor() {
    TamselEditor::frmDocument* page = TamselEditor::FindDocument(GetCurrentPageKey());
    return page ? page->docDHTMLEditor : nullptr;
}

} // namespace

// Replaces the clock for all later ids; an empty function goes back to the system time.
void frmElementImage::SetMouseOverClock(std::function<QDateTime()> clock) {
    mouseOverClock() = std::move(clock);
}

QWidget* frmElementImage::makeMouseOverPages() {
    // Page 0 is the primary picture and page 1 the secondary one. The same numbers index
    // tabMouseOvers and m_mouseOvers, so the order must agree in all three.
    fraMouseOvers = new QStackedWidget;
    fraMouseOvers->setObjectName(QStringLiteral("fraMouseOvers"));
    const QString names[2] = {QStringLiteral("Primary"), QStringLiteral("Secondary")};
    // These arrays point at the dialog's own members, so one loop builds both pages and fills the
    // matching browser and labels.
    std::array<QLabel*, 3>* labels[2] = {&lblPrimaryInfoVal, &lblSecondaryInfoVal};
    Platform::Html::Browser** browsers[2] = {&wbPrimaryImage, &wbSecondaryImage};
    const QString facts[3] = {QStringLiteral("File Size:"), QStringLiteral("Colors:"),
                              QStringLiteral("Size:")};
    for (int page = 0; page < 2; ++page) {
        auto* frame = new QGroupBox(QStringLiteral(" Preview "), fraMouseOvers);
        auto* browser = new Platform::Html::Browser(frame, Platform::Html::Engine::PageKind::Picture);
        browser->setObjectName(QStringLiteral("wb%1Image").arg(names[page]));
        browser->setFixedSize(240, 180);
        *browsers[page] = browser;
        auto* layout = new QGridLayout(frame);
        layout->addWidget(browser, 0, 0, 1, 2);
        for (int i = 0; i < 3; ++i) {
            // "na" stands until a local file's facts are read, and comes back for sources without
            // one.
            QLabel* value = new QLabel(QStringLiteral("na"), frame);
            value->setObjectName(QStringLiteral("lbl%1InfoVal_%2").arg(names[page]).arg(i));
            (*labels[page])[i] = value;
            layout->addWidget(new QLabel(facts[i], frame), i + 1, 0);
            layout->addWidget(value, i + 1, 1);
        }
        fraMouseOvers->addWidget(frame);
    }
    fraMouseOvers->hide();
    return fraMouseOvers;
}

bool frmElementImage::mouseOverMode() const {
    return chkMouseOver->isChecked();
}

// The preview of whatever picture the dialog shows now, after a change of size or border.
void frmElementImage::refreshPreview() {
    // Both flags are false, so the picture is drawn again while its facts, caption and natural
    // size stay as they are.
    if (mouseOverMode())
        PreviewMouseOverImage(tabMouseOvers->currentIndex(), false, false);
    else
        PreviewImage(false);
}

// ---- Switching rollover mode and its pages ----

void frmElementImage::chkMouseOver_Click() {
    // Switching on copies the plain image's state into the primary record; switching off copies
    // that record back. The secondary record is left alone both ways, so its picture is still
    // there when the mode is switched on again.
    MouseOverRecord& primary = m_mouseOvers[0];
    if (mouseOverMode()) {
        {
            // The tab moves without a signal, because tabMouseOvers_Click at this point would show
            // a primary record that is filled only further down.
            const QSignalBlocker quiet(tabMouseOvers);
            tabMouseOvers->setCurrentIndex(0);
        }
        fraMouseOvers->setCurrentIndex(0);
        // The base address goes in before the HTML, so that page-relative sources in it resolve.
        wbPrimaryImage->setBaseURL(wbImage->BaseURL());
        wbPrimaryImage->setDocumentHTML(m_currentSource.isEmpty() ? QString() : previewHTML(m_currentSource));
        // The display text can be a shortened form of the path, so the full source is kept beside
        // it.
        primary.display = txtSource->text();
        primary.source = source();
        primary.caption = txtCaption->text();
        primary.fileName = GetFileName(source());
        primary.fileSize = lblInfoVal[0]->text();
        primary.colors = lblInfoVal[1]->text();
        primary.pixelSize = lblInfoVal[2]->text();
        lblPrimaryInfoVal[0]->setText(primary.fileSize);
        lblPrimaryInfoVal[1]->setText(primary.colors);
        lblPrimaryInfoVal[2]->setText(primary.pixelSize);
        fraPreview[0]->hide();
        tabMouseOvers->show();
        fraMouseOvers->show();
    } else {
        // Text and Tag go back as a pair: the box shows the display text while Tag carries the
        // full source. The record holds whatever was last chosen on the primary page, even if the
        // secondary page was in front.
        txtSource->setText(primary.display);
        txtSource->setProperty("Tag", primary.source);
        txtCaption->setText(primary.caption);
        lblInfoVal[0]->setText(primary.fileSize);
        lblInfoVal[1]->setText(primary.colors);
        lblInfoVal[2]->setText(primary.pixelSize);
        m_currentSource = primary.source.trimmed();
        wbImage->setBaseURL(wbPrimaryImage->BaseURL());
        wbImage->setDocumentHTML(m_currentSource.isEmpty() ? QString() : previewHTML(m_currentSource));
        tabMouseOvers->hide();
        fraMouseOvers->hide();
        fraPreview[0]->show();
    }
    txtSource_Change();
}

// Shows the record's source in txtSource and the primary caption.
void frmElementImage::showMouseOverRecord(int page) {
    // The caption comes from record 0 for either page, since the rollover is a single image with a
    // single caption.
    txtSource->setText(m_mouseOvers[page].display);
    txtSource->setProperty("Tag", m_mouseOvers[page].source);
    txtCaption->setText(m_mouseOvers[0].caption);
    txtSource_Change();
}

void frmElementImage::tabMouseOvers_Click(int index) {
    // A tab bar can report -1 when it has no current tab, and the records have just the indexes 0
    // and 1.
    if (!mouseOverMode() || index < 0 || index > 1)
        return;
    fraMouseOvers->setCurrentIndex(index);
    showMouseOverRecord(index);
    // Draws from the stored record; the file is not measured again on a tab change.
    PreviewMouseOverImage(index, false, false);
}

// A source was chosen for the current page (in the media source dialog or the image library).
void frmElementImage::mouseOverSourceChosen() {
    const int page = tabMouseOvers->currentIndex();
    MouseOverRecord& record = m_mouseOvers[page];
    // The caller has already put the new source into the dialog. It is copied into the record
    // first, and the preview then reads the file's facts and sets the default caption.
    record.display = txtSource->text();
    record.source = source();
    record.fileName = GetFileName(source());
    PreviewMouseOverImage(page, true, false);
    txtSource_Change();
}

// Draws one rollover page. With sourceChanged the dialog's current source is first taken into the
// record and its file measured. keepSize is for an image already in the page, whose caption and
// size must survive.
void frmElementImage::PreviewMouseOverImage(int page, bool sourceChanged, bool keepSize) {
    if (page < 0 || page > 1)
        return;
    trapErrors(QStringLiteral("ElementImage.PreviewMouseOverImage"), [&] {
        MouseOverRecord& record = m_mouseOvers[page];
        std::array<QLabel*, 3>& labels = page == 0 ? lblPrimaryInfoVal : lblSecondaryInfoVal;
        if (sourceChanged) {
            m_currentSource = source().trimmed();
            // The new default caption goes into this page's record, but the box shows the primary
            // one. Choosing a secondary picture therefore leaves the visible caption as it was in
            // the primary record.
            if (!keepSize && !m_currentSource.isEmpty()) {
                record.caption = defaultCaption(m_currentSource);
                txtCaption->setText(m_mouseOvers[0].caption);
            }
            // Cleared before the file is looked for, so a web address or a missing file does not
            // show the previous picture's facts.
            for (QLabel* label : labels)
                label->setText(QStringLiteral("na"));
            record.fileSize = record.colors = record.pixelSize = QStringLiteral("na");
            // Web addresses stay as typed; page-relative sources resolve against the page's folder.
            record.source = source();
            const QString path = MediaSourcePath(record.source.trimmed(), PageFolder());
            if (!path.isEmpty() && QFileInfo(path).isFile()) {
                qint16 width = 0;
                qint16 height = 0;
                qint32 colors = 0;
                FunctionLibrary::GetImageSize(path, width, height, colors);
                if (keepSize) {
                    // A filled size box wins over the file's own size. With a 640 x 480 picture, a
                    // width of 320 and an empty height, the natural size becomes 320 x 480.
                    const bool numericWidth = !txtSize[0]->text().isEmpty();
                    const bool numericHeight = !txtSize[1]->text().isEmpty();
                    m_naturalWidth = numericWidth ? static_cast<qint16>(txtSize[0]->text().toInt()) : width;
                    m_naturalHeight =
                        numericHeight ? static_cast<qint16>(txtSize[1]->text().toInt()) : height;
                } else if (page == 0) {
                    // Just the primary picture sets the size, because the secondary one is shown
                    // in the same IMG.
                    putNaturalSize(width, height);
                }
                record.fileSize =
                    FunctionLibrary::FormatByteSize(static_cast<float>(FunctionLibrary::GetFileSize(path)));
                // A count of 16777216 is shown as "24-bit", one of 256 as "256".
                record.colors = colors >= 16000000 ? QStringLiteral("24-bit") : QString::number(colors);
                record.pixelSize = QStringLiteral("%1 W x %2 H pixels").arg(width).arg(height);
                labels[0]->setText(record.fileSize);
                labels[1]->setText(record.colors);
                labels[2]->setText(record.pixelSize);
            }
        }
        Platform::Html::Browser* browser = page == 0 ? wbPrimaryImage : wbSecondaryImage;
        if (!record.source.trimmed().isEmpty()) {
            browser->setBaseURL(PageBaseURL());
            browser->setDocumentHTML(previewHTML(record.source.trimmed()));
        }
        // Takes the number before the first space: "12 KB" gives 12 and enables the button, while
        // "na" does not convert, gives 0 and disables it.
        cmdReset->setEnabled(lblInfoVal[0]->text().trimmed().section(QLatin1Char(' '), 0, 0).toDouble() > 0);
    });
}

// ---- Editing a rollover image ----

void frmElementImage::setUpMouseOver(const ElementPtr& element) {
    // The image's own source, caption and size must already be in the dialog, because
    // chkMouseOver_Click copies them into the primary record. The parent is remembered whatever it
    // is; takeMouseOverApart checks later whether it is a rollover anchor.
    m_mouseOverAnchor = element->parentElement();
    chkMouseOver->setChecked(true);
    // setChecked does not emit clicked, so the switch is carried out by a direct call.
    chkMouseOver_Click();
    m_mouseOvers[0].fileName = GetFileName(m_mouseOvers[0].source);
    // keepSize holds on to the size and caption of the image being edited.
    PreviewMouseOverImage(0, true, true);

    MouseOverRecord& secondary = m_mouseOvers[1];
    // An image without a lowsrc gives an empty secondary source, and its page starts out blank.
    const QString lowsrc = element->getAttribute(QStringLiteral("lowsrc")).value_or(QString());
    secondary.display =
        lowsrc.isEmpty()
            ? QString()
            : FunctionLibrary::FitTextToControl(this, txtSource, lowsrc, FunctionLibrary::DT_PATH_ELLIPSIS);
    // PreviewMouseOverImage reads the dialog's current source, not the record, so lowsrc is lent
    // to the box for the call below. The primary source is put back after it.
    txtSource->setProperty("Tag", lowsrc);
    secondary.fileName = GetFileName(lowsrc);
    PreviewMouseOverImage(1, true, false);
    // The dialog opens on the primary page.
    showMouseOverRecord(0);
    // The secondary preview left lowsrc in this field, so it is set to the primary source again.
    m_currentSource = m_mouseOvers[0].source.trimmed();
}

// Our own anchor gives way to the plain image in place; a link of the user's own keeps its
// href and everything else and loses only the swap.
void frmElementImage::takeMouseOverApart(const ElementPtr& element) {
    // The element may be null; then the image's attributes are skipped.
    if (element)
        for (const char* name : {"id", "name", "lowsrc"})
            element->removeAttribute(QString::fromLatin1(name));
    const ElementPtr anchor = m_mouseOverAnchor;
    // Any other parent is left untouched, and so are the page's attachments.
    if (!isMouseOverAnchor(anchor))
        return;
    const QString href = anchor->getAttribute(QStringLiteral("href")).value_or(QString());
    if (href == kVoidLink && element && anchor->contains(element)) {
        // The image is moved out first, so the element the caller holds stays in the page. The
        // anchor is then replaced by what is left inside it, which keeps text that stood beside
        // the image and leaves nothing if there was none.
        anchor->insertAdjacentElement(QStringLiteral("beforeBegin"), element);
        anchor->setOuterHTML(anchor->innerHTML());
    } else {
        // For a link such as href="page2.htm", the swap scripts and the rollover id and name go,
        // and the link works on.
        for (const char* name : {"onmouseover", "onmouseout", "id", "name"})
            anchor->removeAttribute(QString::fromLatin1(name));
    }
    m_mouseOverAnchor.reset();
    // Runs after the anchor is dealt with, and for rollover anchors alone.
    removeMouseOverAttachments();
}

// The secondary picture's attachment, filed under its path in the page's media folder.
void frmElementImage::removeMouseOverAttachments() {
    const std::shared_ptr<cvProj::Page> page = TamselProject::GetPage(GetCurrentPageKey());
    // Sources that have no local path give an empty one, and there is then nothing to remove.
    const QString path = MediaSourcePath(m_mouseOvers[1].source.trimmed(), PageFolder());
    if (!page || path.isEmpty())
        return;
    const QString filed = QDir::cleanPath(path);
    const std::shared_ptr<cvProj::Attachments> attachments = page->Attachments();
    // Items count from 1. Going from the last to the first keeps the remaining indexes valid, as a
    // removal shifts the items behind it. Both paths are cleaned, so "media/./a.gif" equals
    // "media/a.gif".
    for (int index = attachments->Count(); index >= 1; --index)
        if (QDir::cleanPath(attachments->Item(index)->Filename()) == filed)
            attachments->Remove(index);
}

// ---- OK ----

// "MouseOver_" + the day of the month and the time of day; a letter is appended while the id
// or its anchor's id is taken in the page, so two rollovers made in one second stay apart.
QString frmElementImage::newMouseOverId() const {
    const QDateTime now = mouseOverClock() ? mouseOverClock()() : QDateTime::currentDateTime();
    // The 15th at 09:30:45 gives "MouseOver_15093045". Month and year are not in it, so the same
    // id can come up again in another month; the check against the page covers that too.
    const QString base = kMouseOver + now.toString(QStringLiteral("ddHHmmss"));
    QSet<QString> taken;
    // Ids are collected in lower case, so names that differ just in case count as equal. Without
    // an open editor the set stays empty and the base id is used as it is.
    if (Platform::Html::HtmlEditor* editor = pageEditor())
        for (const QVariant& id : editor->DOM()->all().propertyOfEach(QStringLiteral("id")))
            taken.insert(id.toString().toLower());
    const auto isTaken = [&](const QString& id) {
        return taken.contains(id.toLower()) || taken.contains(id.toLower() + QStringLiteral("_2"));
    };
    QString id = base;
    // The first clash gives the base plus "a", the 26th the base plus "z", and after that come
    // numbers, from "26" on. The suffix is added to the base, not to the last try.
    for (int n = 0; isTaken(id); ++n)
        id = base + (n < 26 ? QString(QChar(u'a' + n)) : QString::number(n));
    return id;
}

// The attribute value of one picture: web addresses and page-relative paths as they are, a
// local file as its copy in the page's media folder. The secondary copy gets an attachment of
// the page unless the page has one for that file.
QString frmElementImage::mouseOverValue(int index, bool& failed) {
    // sourceValue reports trouble through failed, which callers have to test before using the
    // value. An empty copy means that no file was copied, so neither the record nor the
    // attachments need a change.
    MouseOverRecord& record = m_mouseOvers[index];
    QString copy;
    const QString value = sourceValue(record.source.trimmed(), failed, copy);
    if (failed || copy.isEmpty())
        return value;
    // The copy's name can differ from the original's, and the attachment below is built from this
    // name.
    record.fileName = GetFileName(copy);
    if (index != 1)
        return value;
    const std::shared_ptr<cvProj::Page> page = TamselProject::GetPage(GetCurrentPageKey());
    if (!page)
        return value;
    const QString filename = BuildPath(TamselProject::GetMediaFolder(GetCurrentPageKey()), record.fileName);
    // Keeps a second OK with the same picture from adding a second attachment. Cleaned paths are
    // compared, as in removeMouseOverAttachments.
    for (const auto& attachment : *page->Attachments())
        if (QDir::cleanPath(attachment->Filename()) == QDir::cleanPath(filename))
            return value;
    const auto attachment = page->Attachments()->Add();
    attachment->setFilename(filename);
    // The size is read from the copy in the media folder, which sourceValue has to have made by
    // now.
    attachment->setSize(FunctionLibrary::GetFileSize(filename));
    attachment->setSave(cvProj::AttachmentSaveConstants::cvUnknownAttachment);
    attachment->setMode(cvProj::AttachmentModeConstants::cvUser);
    return value;
}

// Used for a newly inserted image, whose tag is built as text. An edited image gets its lowsrc set
// on the element instead.
QString frmElementImage::mouseOverImageAttributes(const QString& src, const QString& lowsrc) const {
    return imageAttributes({{QStringLiteral("src"), src}, {QStringLiteral("lowsrc"), lowsrc}});
}

// Encloses the image in a new rollover anchor, the image keeping all its attributes.
void frmElementImage::wrapInMouseOverAnchor(const ElementPtr& element, const QString& id) {
    // Rebuilds the image from its current HTML, so its attributes must all be set before this
    // call, and the old element should not be relied on afterwards.
    element->setOuterHTML(anchorStartTag(id) + element->outerHTML() + QStringLiteral("</A>"));
}

bool frmElementImage::InsertMouseOverImage() {
    Platform::Ui::WaitCursor wait;
    // Becomes true just where the work is complete, so a failed source or any other early end of
    // the block reports false to the caller.
    bool written = false;
    trapErrors(QStringLiteral("ElementImage.cmdOK_Click"), [&] {
        const bool inserting = TamselEditor::GetDialogMode() == 1;
        const ElementPtr element =
            inserting ? ElementPtr() : TamselEditor::GetValidElement(TamselEditor::SelectedElement());
        // When editing finds no valid element there is nothing to write, and this counts as done.
        if (!inserting && !element) {
            written = true;
            return;
        }
        // An image that has an id keeps it, so scripts or styles that refer to it go on working;
        // otherwise a new one is made.
        QString id = element ? element->id() : QString();
        if (id.isEmpty())
            id = newMouseOverId();
        bool failed = false;
        // Both values are worked out before the page is touched, so if either fails the page's
        // HTML is as it was.
        const QString src = mouseOverValue(0, failed);
        if (failed)
            return;
        const QString lowsrc = mouseOverValue(1, failed);
        if (failed)
            return;
        if (inserting) {
            // The image gets the id as its name too, because the swap scripts look it up as
            // document['id'].
            const QString html = kCRLF + anchorStartTag(id) + kCRLF + QStringLiteral("<IMG") +
                                 mouseOverImageAttributes(src, lowsrc) + QStringLiteral(" id=") +
                                 QuotedAttributeValue(id) + QStringLiteral(" name=") +
                                 QuotedAttributeValue(id) + QStringLiteral("></A>");
            TamselEditor::InsertHTMLAtCursor(GetCurrentPageKey(), html);
            written = true;
            return;
        }
        // Editing: the image is rewritten in place and keeps the attributes the dialog does not own.
        rewriteElement(element, QStringLiteral("src"), src);
        element->setAttribute(QStringLiteral("lowsrc"), lowsrc);
        element->setAttribute(QStringLiteral("id"), id);
        element->setAttribute(QStringLiteral("name"), id);
        const ElementPtr parent = element->parentElement();
        // A parent that is already a link or a rollover anchor is used again, which avoids an A
        // inside an A. Its href is not touched, so a user's link still leads where it did while
        // gaining the swap.
        if (parent && (parent->id().contains(kMouseOver, Qt::CaseInsensitive) ||
                       parent->tagName() == QLatin1String("A"))) {
            // The scripts are written anew, because they contain the image's id and it may have
            // just been made.
            parent->setAttribute(QStringLiteral("onmouseover"), swapIn(id));
            parent->setAttribute(QStringLiteral("onmouseout"), swapOut(id));
            parent->setAttribute(QStringLiteral("id"), id + QStringLiteral("_2"));
            parent->setAttribute(QStringLiteral("name"), id + QStringLiteral("_2"));
        } else {
            // Last step, since it replaces the image with a copy built from the attributes set
            // above.
            wrapInMouseOverAnchor(element, id);
        }
        written = true;
    });
    return written;
}

} // namespace TamselDialogs
