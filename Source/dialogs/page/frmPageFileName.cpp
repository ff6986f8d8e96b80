// The page properties dialog: the file name step of OK and the default-page swap.
#include "frmPage.h"

#include "PageFileName.h"

#include "FunctionLibrary/PathFunctions.h"
#include "FunctionLibrary/TextFunctions.h"
#include "Platform/Html/HtmlEditor.h"
#include "Platform/Ui/ModalDialogs.h"
#include "Platform/Ui/TreeWidgetView.h"
#include "cvProj/Page.h"
#include "cvProj/Pages.h"
#include "cvProj/Section.h"
#include "cvProj/WebSite.h"
#include "editor/PageDocuments.h"
#include "editor/PageHtml.h"
#include "editor/frmDocument.h"
#include "project/PageEditorHost.h"
#include "project/ProjectItems.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidgetItem>

using FunctionLibrary::BuildPath;
using FunctionLibrary::GetFileName;
using FunctionLibrary::GetParentFolderName;
using FunctionLibrary::QuoteText;
using Platform::Ui::msgBox;
using TamselEditor::FindDocument;
using TamselEditor::FindProjectNode;
using TamselEditor::frmDocument;
using TamselEditor::SetHTMLTitle;
using TamselProject::GetFolder;
using TamselProject::GetUniqueFileName;
using TamselProject::GetWebSite;
using TamselProject::pageEditorHost;

namespace TamselDialogs {

namespace {

const QString kDefaultFileName = QStringLiteral("index.htm");

// The pages of the page's own folder, or of its web site's root.
std::shared_ptr<cvProj::Pages> pagesBeside(const QString& pageKey) {
    // A folder that holds the page wins over the site; the site's own pages are used only when no
    // folder is found for the key. Null means that neither was found, and ownerOf passes that on
    // as "no owner".
    if (const auto folder = GetFolder(pageKey))
        return folder->Pages();
    if (const auto site = GetWebSite(pageKey))
        return site->Pages();
    return nullptr;
}

// Finds the page record behind a file path. A file that lies in the folder but belongs to none of
// these pages gives null, which renameWithDefaultSwap takes as a reason to refuse the name.
std::shared_ptr<cvProj::Page> ownerOf(const QString& pageKey, const QString& path) {
    const auto pages = pagesBeside(pageKey);
    if (!pages)
        return nullptr;
    // Both sides are made absolute and compared without regard to case, so a record that spells
    // the file "Index.htm" still matches "index.htm" on disk.
    const QString wanted = QFileInfo(path).absoluteFilePath();
    for (const auto& page : *pages)
        if (QFileInfo(page->Filename()).absoluteFilePath().compare(wanted, Qt::CaseInsensitive) == 0)
            return page;
    return nullptr;
}

// The page's file, its title written into it, outside any editor window.
void retitleClosedPage(const std::shared_ptr<cvProj::Page>& page, const QString& title) {
    Platform::Html::HtmlEditor editor;
    editor.LoadDocument(page->Filename());
    // The load has to finish before DocumentHTML is read, or the title would be written into an
    // incomplete document.
    editor.waitWhileBusy();
    editor.setDocumentHTML(SetHTMLTitle(editor.DocumentHTML(), title), editor.SourceOrigin());
    // The changed HTML is loaded into the editor again, so a second wait is needed before
    // SaveDocument and DocumentHTML use it.
    editor.waitWhileBusy();
    editor.SaveDocument(page->Filename());
    page->setHTML(editor.DocumentHTML());
}

// Changes the document in the window and the window's caption; nothing here writes the file.
void retitleOpenPage(frmDocument& window, const QString& title, const QString& path) {
    Platform::Html::HtmlEditor* editor = window.docDHTMLEditor;
    editor->waitWhileBusy();
    // The base URL is read before the document is replaced and set again afterwards, so relative
    // addresses in the page keep the base they had.
    const QString base = editor->BaseURL();
    editor->setDocumentHTML(SetHTMLTitle(editor->DocumentHTML(), title), editor->SourceOrigin());
    editor->setBaseURL(base);
    editor->waitWhileBusy();
    // With the title "Page 3" and a path ending in "page_3.htm" the caption becomes "Page 3
    // [page_3.htm]".
    window.setCaption(title + QStringLiteral(" [") + GetFileName(path) + QLatin1Char(']'));
}

} // namespace

void frmPage::chkDefaultPage_Click() {
    // Ticking the box fixes the name and locks the field. Unticking only unlocks it: the default
    // name stays there, as the earlier text is not kept.
    const bool checked = chkDefaultPage->isChecked();
    if (checked)
        txtFileName->setText(kDefaultFileName);
    txtFileName->setEnabled(!checked);
    lblFileName->setEnabled(!checked);
}

// A folder named "News" gives "News Home Page". An empty folder name leaves a leading space, which
// trimmed() removes to give "Home Page".
QString frmPage::defaultPageTitle() const {
    if (const auto folder = GetFolder(m_pageKey))
        return (folder->Name() + QStringLiteral(" Home Page")).trimmed();
    return QStringLiteral("Home Page");
}

void frmPage::refusePageName(const QString& name) {
    msgBox(QStringLiteral("A page already exists with the filename ") + QuoteText(name) +
               QStringLiteral(".\r\n\r\nPlease select another name and try again."),
           Platform::Ui::vbExclamation | Platform::Ui::vbOKOnly, windowTitle(), this);
}

// The file name step: false keeps the dialog open (the user was told why) with nothing changed.
bool frmPage::applyFileName() {
    const QString typed = txtFileName->text().trimmed();
    const QString oldPath = m_page->Filename();
    // An empty field and an unchanged name both count as success, so OK can go on. The comparison
    // respects case: "Index.htm" typed over "index.htm" continues as a real rename.
    if (typed.isEmpty() || typed == GetFileName(oldPath))
        return true;
    if (const QString problem = PageFileNameProblem(typed); !problem.isEmpty()) {
        msgBox(problem + QStringLiteral("\r\n\r\nPlease type one name without a folder and without the "
                                        "characters \" * / : < > ? \\ | # %."),
               Platform::Ui::vbExclamation | Platform::Ui::vbOKOnly, windowTitle(), this);
        return false;
    }
    const QString newName = PageFileNameWithExtension(typed);
    // The name is compared again because completing the extension can turn a typed name that
    // differed into the one the file already has.
    if (newName == GetFileName(oldPath))
        return true;
    const QString newPath = BuildPath(GetParentFolderName(oldPath), newName);
    const QString existing = FindFileInFolder(GetParentFolderName(oldPath), newName, oldPath);
    if (existing.isEmpty())
        return renameCurrentPage(newName, newPath);
    // Only a page being made the default may push another page off its name; for an ordinary
    // rename a taken name is refused.
    if (!chkDefaultPage->isChecked()) {
        refusePageName(newName);
        return false;
    }
    return renameWithDefaultSwap(newName, newPath, existing);
}

bool frmPage::renameCurrentPage(const QString& newName, const QString& newPath) {
    const QString oldPath = m_page->Filename();
    // The file is renamed first and any result but 0 is a failure, so links and the page record
    // are touched only once the file really has its new name.
    if (RenamePageFile(oldPath, newName) != 0) {
        msgBox(QStringLiteral("The page ") + QuoteText(m_page->Name()) +
                   QStringLiteral(" could not be renamed to ") + QuoteText(newName) +
                   QStringLiteral(".\r\n\r\nPlease select another name and try again."),
               Platform::Ui::vbExclamation | Platform::Ui::vbOKOnly, windowTitle(), this);
        return false;
    }
    pageEditorHost().UpdateLinksInProject(oldPath, newPath);
    m_page->setFilename(newPath);
    return true;
}

// The page that owns the file at the new name moves aside to "page_N.htm" first; both files are
// renamed before any link, title or record changes, and a failure of either undoes both.
bool frmPage::renameWithDefaultSwap(const QString& newName, const QString& newPath, const QString& existing) {
    const auto other = ownerOf(m_pageKey, existing);
    // Moving a file aside means updating its page record too. Without an owner, or when the owner
    // is this very page, there is nothing to swap with and the name is refused.
    if (!other || other == m_page) {
        refusePageName(newName);
        return false;
    }
    const QString otherOld = other->Filename();
    const QString otherFolder = GetParentFolderName(otherOld);
    // The number serves twice: 3 gives the file "page_3.htm" here and the title "Page 3" in
    // afterOtherPageMoved.
    const qint32 number = GetUniqueFileName(QStringLiteral("page_"), QStringLiteral("htm"), otherFolder);
    const QString otherName = QStringLiteral("page_%1.htm").arg(number);
    const QString otherNew = BuildPath(otherFolder, otherName);
    const QString currentOld = m_page->Filename();
    // Returns false so that each failing branch can report the page and leave in one statement.
    const auto failed = [this](const std::shared_ptr<cvProj::Page>& page) {
        msgBox(QStringLiteral("The page ") + QuoteText(page->Name()) +
                   QStringLiteral(" could not be renamed, so no page has been changed.\r\n\r\n"
                                  "Please try again."),
               Platform::Ui::vbExclamation | Platform::Ui::vbOKOnly, windowTitle(), this);
        return false;
    };
    // The number is tested first, so with no usable number no file is touched.
    if (number <= 0 || RenamePageFile(otherOld, otherName) != 0)
        return failed(other);
    // This rename can work only now that the other file has left the name. If it fails, the other
    // file is given its former name again before the user is told.
    if (RenamePageFile(currentOld, newName) != 0) {
        RenamePageFile(otherNew, GetFileName(otherOld));
        return failed(m_page);
    }
    txtTitle->setText(defaultPageTitle());
    // The other page's links must move first. With index.htm going to page_3.htm and about.htm to
    // index.htm, the reverse order would turn links to about.htm into index.htm and then carry
    // them on to page_3.htm.
    afterOtherPageMoved(other, otherOld, otherNew, number);
    pageEditorHost().UpdateLinksInProject(currentOld, newPath);
    m_page->setFilename(newPath);
    return true;
}

void frmPage::afterOtherPageMoved(const std::shared_ptr<cvProj::Page>& other, const QString& oldPath,
                                  const QString& newPath, qint32 number) {
    pageEditorHost().UpdateLinksInProject(oldPath, newPath);
    other->setFilename(newPath);
    const QString name = QStringLiteral("Page ") + QString::number(number);
    other->setName(name);
    // The project tree may have no node for the page; when it has one, the path stored in the node
    // must change along with its text.
    if (QTreeWidgetItem* node = FindProjectNode(other->ID())) {
        node->setData(0, Platform::Ui::TreeWidgetView::TagRole, newPath);
        node->setText(0, name);
    }
    // An open page is retitled in its window, whose document may hold edits that the file lacks; a
    // closed page is retitled in its file.
    if (frmDocument* window = FindDocument(other->ID()))
        retitleOpenPage(*window, name, newPath);
    else
        retitleClosedPage(other, name);
}

} // namespace TamselDialogs
