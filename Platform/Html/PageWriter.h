#pragma once

#include "HtmlTypes.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

namespace Platform::Html {

// What the page writer makes of a document: the bytes of its page file (CR LF line ends), the
// character set they are in, and the characters that this set cannot hold where no character
// reference can stand for them (in scripts, server script blocks, style sheets, comments and
// markup), each once. Those characters are written as "?", so a page with any is not the document: the caller
// tells the user which characters they are and does not write it.
struct PageImage {
    QByteArray bytes;
    QString encoding;
    QString unencodable;
    // The byte order mark the bytes begin with, if any.
    QByteArray mark;
};

// Writes a document as its page file, the one way every page's HTML is written. Opening a page
// and writing it without an edit gives the same page back: what stands before the document
// element (comments, an XML declaration, the document type) as the source had it; the character
// set the page was read with (its declaration, else the one its file was decoded with; HTML text
// without a declaration is written in Windows-1252, as a file without one is read); character
// references only for characters that set cannot hold, and only where HTML decodes them; the
// newline after the start tag of pre, textarea and listing that the parser swallows; and fields
// that the parser placed outside their form (a form inside a table) keep it through a form
// attribute naming the form's id (an id "formN" is written for a form without one). Server script
// blocks and templates that declare shadow roots come back as the page had them (see
// ServerBlocks.h), their text as it is.
class PageWriter {
public:
    // What the writer knows of a document's source, carried over when the same page is loaded
    // again from its own HTML text: the character set its file was decoded with ("" for text)
    // and whether the file began with a byte order mark.
    struct Origin {
        QString decodedWith;
        bool bom = false;
    };

    // Records the source of the document just loaded into the bridge's page from an address
    // (reading a local file itself). A local file that holds server script blocks or shadow-root
    // templates is put into the document again from its text, decoded as the engine decoded it,
    // with them held as the engine must hold them; when that fails, raises
    // Errors::ServerBlocksNotHeld (the document is not the page then).
    static Origin recordAddress(Bridge& bridge, const QUrl& url);
    // Records the source of the document just loaded from HTML text (as the engine was given it).
    static Origin recordText(Bridge& bridge, const QString& html, const Origin& origin);

    // The whole page as text: what stands before the document element, the element, and what
    // follows it, with no character references beyond HTML's own.
    static QString text(const Document& document);
    // The page file's content.
    static PageImage page(const Document& document);
    // One element's outer HTML as the writer writes it, in the given character set.
    static PageImage element(const Element& element, const QString& encoding);
    // Writes the page file atomically. Raises Errors::UnencodableText (naming the characters) and
    // writes nothing when the page holds characters its character set cannot hold where no
    // reference can stand for them (a server script block included); Errors::UnwritableCharset for a
    // character set that cannot be written; ErrorNumbers::PathFileAccessError when the file cannot be
    // written.
    static void save(const Document& document, const QString& path);
    // The same with the page's text changed before it is encoded (characters the page's character
    // set lacks are references already); the change must keep what lies outside its own markup.
    static void save(const Document& document, const QString& path,
                     const std::function<QString(const QString&)>& change);
    // The same, given the page's text as text() gives it for the document as it is now: a page
    // whose characters all fit its character set is then not written out a second time.
    static void save(const Document& document, const QString& path,
                     const std::function<QString(const QString&)>& change,
                     const std::optional<QString>& text);
    // A page file's bytes decoded as the engine decoded the document of the bridge's page that was
    // loaded from them.
    static QString sourceText(Bridge& bridge, const QByteArray& bytes);

    // How much of a source's beginning is read to find what stands before its document element.
    static constexpr qsizetype SourceHeadLength = 65536;
};

} // namespace Platform::Html
