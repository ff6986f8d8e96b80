/*
 * Adds or removes one marked table in the pages of a project, by two routes that share the same
 * HTML. A page open in an editor window is changed through its live document, where the table is
 * found by its id. A closed page is changed in its file: the bytes are decoded, edited by
 * BadgeText and encoded back the same way. Both routes look for an existing badge first, so
 * inserting twice adds nothing.
 */
#include "CreatedWithBadge.h"

#include "BadgeText.h"
#include "Platform/ComError.h"
#include "Platform/ErrorNumbers.h"
#include "Platform/Html/Document.h"
#include "Platform/Html/Element.h"
#include "Platform/Html/ElementCollection.h"
#include "Platform/Html/HtmlEditor.h"
#include "Platform/SaveFile.h"
#include "core/Settings.h"
#include "cvProj/Page.h"
#include "cvProj/PageIDs.h"
#include "cvProj/Project.h"
#include "project/DocumentWindow.h"
#include "project/ErrorTrap.h"
#include "project/ProgramObjects.h"
#include "project/ProjectItems.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

using Platform::Html::DocumentPtr;
using TamselProject::trapErrors;

namespace TamselPublishing::Transfer {

namespace {

const QString kQuote = QStringLiteral("\"");

QString quoted(const QString& text) {
    return kQuote + text + kQuote;
}

// The index of the document's first TABLE whose id is the badge's, or -1.
int badgeIndex(const Platform::Html::ElementCollection& tables) {
    // The position found here is used by removeFrom as an index into the same collection, so the
    // ids must stay in the collection's order.
    const QVariantList ids = tables.propertyOfEach(QStringLiteral("id"));
    for (int i = 0; i < ids.size(); ++i)
        if (ids[i].toString().compare(QLatin1String("CreatedWith"), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

Platform::Html::ElementCollection tablesOf(const DocumentPtr& document) {
    return document->all().tags(QStringLiteral("TABLE"));
}

void insertInto(const DocumentPtr& document) {
    if (!document || badgeIndex(tablesOf(document)) >= 0)
        return;
    // "beforeEnd" places the HTML inside the body, after its last child; a document without a body
    // is left as it is.
    if (const auto body = document->body())
        body->insertAdjacentHTML(QStringLiteral("beforeEnd"), CreatedWithHTML());
}

void removeFrom(const DocumentPtr& document) {
    if (!document)
        return;
    // The collection is fetched once, so that the index and the element taken by it belong
    // together. Empty outer HTML removes the table element itself, not just its contents.
    const auto tables = tablesOf(document);
    const int index = badgeIndex(tables);
    if (index >= 0)
        tables.item(index)->setOuterHTML(QString());
}

// A page file's text, read so that every byte comes back as it was: UTF-16 files by their byte
// order mark, every other file one character per byte.
enum class FileEncoding { Bytes, Utf16LE, Utf16BE };

FileEncoding encodingOf(const QByteArray& bytes) {
    if (bytes.startsWith("\xFF\xFE"))
        return FileEncoding::Utf16LE;
    if (bytes.startsWith("\xFE\xFF"))
        return FileEncoding::Utf16BE;
    return FileEncoding::Bytes;
}

// Latin-1 maps each byte to the character of the same number. A UTF-8 "é" (C3 A9) becomes two
// characters here, and encode turns them back into the same two bytes.
QString decode(const QByteArray& bytes, FileEncoding encoding) {
    if (encoding == FileEncoding::Bytes)
        return QString::fromLatin1(bytes);
    // ConvertInitialBom keeps the byte order mark as the first character of the text. The encoder
    // then writes it back like any other character; without the flag the mark would be lost on
    // saving.
    QStringDecoder decoder(encoding == FileEncoding::Utf16LE ? QStringConverter::Utf16LE
                                                             : QStringConverter::Utf16BE,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    return decoder(bytes);
}

QByteArray encode(const QString& text, FileEncoding encoding) {
    if (encoding == FileEncoding::Bytes)
        return text.toLatin1();
    QStringEncoder encoder(encoding == FileEncoding::Utf16LE ? QStringConverter::Utf16LE
                                                             : QStringConverter::Utf16BE,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    return encoder(text);
}

[[noreturn]] void raiseFileError(const QString& path, const QString& what, const QString& why) {
    // The three-argument arg fills all places in one pass, so a "%2" within the path is not taken
    // for a place marker.
    throw Platform::ComError(Platform::ErrorNumbers::PathFileAccessError, QStringLiteral("ClientBrowser"),
                             QStringLiteral("Path/File access error"),
                             QStringLiteral("The page file \"%1\" cannot be %2: %3").arg(path, what, why));
}

// Edits a closed page's file in place; written (atomically) only when the badge went in or out.
void editPageFile(const QString& path, bool insert) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        raiseFileError(path, QStringLiteral("read"), file.errorString());
    const QByteArray bytes = file.readAll();
    file.close();
    const FileEncoding encoding = encodingOf(bytes);
    QString text = decode(bytes, encoding);
    const bool changed =
        insert ? BadgeText::InsertBadge(text, CreatedWithHTML()) : BadgeText::RemoveBadge(text);
    if (!changed)
        return;
    Platform::SaveFile out(path);
    // The steps run from left to right and stop at the first failure, so commit is reached only
    // after the whole text was accepted.
    if (!out.open(QIODevice::WriteOnly) || out.write(encode(text, encoding)) < 0 || !out.commit())
        raiseFileError(path, QStringLiteral("written"), out.errorString());
}

// Gives null when the page has no window or the window has no editor; insertInto and removeFrom
// take null and do nothing.
DocumentPtr openPageDocument(const QString& key) {
    TamselProject::DocumentWindow* window = TamselProject::ProgramObjects::instance().Documents().Item(key);
    if (!window || !window->DHTMLEditor())
        return nullptr;
    return window->DHTMLEditor()->DOM();
}

void manageOnePage(const QString& key, bool insert) {
    // An open page never falls through to its file, even when it has no document to edit. A closed
    // page without a file name, or whose file does not exist, is skipped without an error.
    if (TamselProject::FindDocumentWindow(key)) {
        const DocumentPtr document = openPageDocument(key);
        insert ? insertInto(document) : removeFrom(document);
        return;
    }
    const auto page = TamselProject::GetPage(key);
    if (page && !page->Filename().isEmpty() && QFileInfo(page->Filename()).isFile())
        editPageFile(page->Filename(), insert);
}

} // namespace

// The id written here must match the one badgeIndex and BadgeText search for, or badges could be
// neither recognised nor removed.
QString CreatedWithHTML() {
    const QString host = TamselCore::Settings::instance().MakerWebHost;
    const QString trialPage = QStringLiteral("http://") + host + QStringLiteral("/tamsel/tstrial.htm");
    const QString button = QStringLiteral("http://") + host + QStringLiteral("/media/tstrial_button.gif");
    return QStringLiteral("<TABLE id=") + quoted(QStringLiteral("CreatedWith")) +
           QStringLiteral(" border=0 cellPadding=0 cellSpacing=0 width=") + quoted(QStringLiteral("100%")) +
           QStringLiteral(">\r\n<TR><TD align=middle height=100 vAlign=center width=120><A href=") +
           quoted(trialPage) + QStringLiteral("><IMG alt=") + quoted(QStringLiteral("Corvana Tamsel")) +
           QStringLiteral(" border=0 hspace=0 src=") + quoted(button) +
           QStringLiteral("></A></TD><TD align=left height=100 vAlign=center>&nbsp;</TD></TR></TABLE>");
}

// The trap surrounds the whole loop, so an error on one page ends the run, and pages already
// handled keep their change.
void ManageCreatedWithHTMLOnAllPages(quint8 flag) {
    trapErrors(QStringLiteral("ClientBrowser.ManageCreatedWithHTMLOnAllPages"), [&] {
        const auto pageIds = TamselProject::TheProject().PageIDs();
        for (const auto& pageId : *pageIds)
            manageOnePage(pageId->ID(), flag == 0);
    });
}

void InsertCreatedWithHTMLOnThisPage(const DocumentPtr& document) {
    trapErrors(QStringLiteral("ClientBrowser.InsertCreatedWithHTMLOnThisPage"),
               [&] { insertInto(document); });
}

void RemoveCreatedWithHTMLOnThisPage(const DocumentPtr& document) {
    trapErrors(QStringLiteral("ClientBrowser.RemoveCreatedWithHTMLOnThisPage"),
               [&] { removeFrom(document); });
}

} // namespace TamselPublishing::Transfer
