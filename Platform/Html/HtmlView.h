#pragma once

#include "BodyText.h"
#include "DomEvent.h"
#include "Engine.h"
#include "HtmlTypes.h"
#include "PageWriter.h"

#include <QDateTime>
#include <QPoint>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <QWidget>
#include <functional>
#include <memory>

class QPageLayout;
class QWebEngineView;
class QWebEnginePage;

namespace Platform::Html {

class Bridge;
class EnginePage;
class EngineView;

// What the editing control and the browser control share: a document loaded from a page file or
// from HTML text with a base address, its HTML, title and dirty flag, writing it to a file, and the
// document object model. Loads are asynchronous: Busy is true from the start of a load until the
// document is complete (DocumentComplete); every member that needs the document first waits for
// a running load, and every wait ends with an error after the time limit.
//
// When the engine's process that shows the page ends (it crashed, ran out of memory or was
// stopped), the view holds no document from that moment: a running load ends, the members answer
// as without a document and calls through the document's handles fail at once. pageProcessEnded
// says so once no call into any page is running. The view keeps the last state of its document it
// knows (the file it loaded, the text it was given, or the page writer's text it last made), which
// restoreDocument loads again.
class HtmlView : public QWidget {
    Q_OBJECT
public:
    ~HtmlView() override;

    // Starts loading a page file (a local path or a file: URL). A file that does not exist
    // raises error 53. BaseURL and CurrentDocumentPath become the file's. Server script blocks in
    // it ("<% … %>", "<?php … ?>") are held in the document as comments (see ServerBlocks.h).
    void LoadDocument(const QString& path);
    // Starts loading an empty page under BaseURL.
    void NewDocument();
    // The whole page as the page writer writes it: what stands before the HTML element (as the
    // source had it), the HTML element, and what follows it; server script blocks as written.
    QString DocumentHTML();
    // DocumentHTML().size(), without handing the text over: while only text of the page changed
    // since its HTML or length was last asked for, the page works the length out from that text.
    qsizetype DocumentLength();
    // What a page's statistics take from DocumentHTML's text, which is written once for both: its
    // length, and the length and words of the body's text as a text range reads it
    // (Document::pageCounts).
    struct WrittenMeasures {
        qsizetype length = 0;
        BodyText::Counts body;
    };
    WrittenMeasures DocumentMeasures();
    // Starts loading the HTML text under BaseURL (texts of any size); its server script blocks are
    // held in the document as comments. Written, it is in the character set it declares, else in
    // Windows-1252.
    void setDocumentHTML(const QString& html);
    // The same for the HTML of a page whose source is known: written, it keeps that source's
    // character set and byte order mark (as the document it came from would have).
    void setDocumentHTML(const QString& html, const PageWriter::Origin& origin);
    // What the page writer knows of the current document's source.
    PageWriter::Origin SourceOrigin() const { return m_origin; }
    QString DocumentTitle();
    bool Busy() const { return m_busy; }
    // Whether the document changed since it was loaded or saved.
    bool IsDirty();
    // The address relative links of the document resolve against ("" when none). Setting another
    // one while a document is shown reloads its current HTML under the new address.
    QString BaseURL() const;
    void setBaseURL(const QString& url);
    // The file the document was loaded from or last saved to.
    QString CurrentDocumentPath() const { return m_documentPath; }
    // Writes the page file through the page writer (atomically, CR LF line ends, in the character
    // set the page was read with). Raises error 75 when it cannot be written, and
    // Errors::UnencodableText (writing nothing) when the page's scripts, style sheets, comments or
    // markup hold characters that its character set cannot hold.
    void SaveDocument(const QString& path);
    // The same with the page's text changed before it is written (see PageWriter::save).
    void SaveDocument(const QString& path, const std::function<QString(const QString&)>& change);
    // The text of the file the document was loaded from, decoded as the engine decoded it, its
    // server script blocks as the file has them; "" for a document that came from HTML text.
    QString DocumentSourceText();
    // The current document, or nothing while none is loaded.
    DocumentPtr DOM();
    // Waits (taking no user input) while a load runs; raises Errors::Timeout after the limit.
    void waitWhileBusy(int timeoutMs = DefaultWaitMs);
    // Asks the page for a last event behind every event it has sent so far: eventsSettled comes
    // once those events, and what they queued here, have been handled.
    void settleEvents();
    // Waits until the page has told of every key it was sent since its load: the engine hands the
    // keys to the page behind its own work, so a key sent before a call may change the page after
    // the call was answered. A page that answers calls again and again without telling of another
    // key has none on the way (a key typed into a frame of the page is told of nowhere). Raises as
    // a call does.
    void waitForSentKeys();
    // Redraws the view.
    void Refresh();

    // Whether the engine's process that showed the page has ended since the view's last load.
    bool pageProcessGone() const;
    // What the view keeps of its document to load it again.
    struct KeptDocument {
        bool exists = false;   // there is something to load again
        bool complete = false; // it holds every change the page told of
        // The page's changes were followed since it was loaded: without (its preparation failed),
        // the page may have changed without telling, and nothing kept is complete.
        bool changesKnown = true;
        // The page told of every key the view sent it since its load: keys it had not told of
        // when its process ended may have changed it, unreported.
        bool everyKeyReported = true;
        bool written = false; // the file the document came from, or was last written to, holds it
        QDateTime taken;      // when the view loaded it or last read it
    };
    KeptDocument keptDocument() const;
    // Changes the kept document's text (for a kept file: nothing, the file is what is loaded).
    void changeKeptDocument(const std::function<QString(const QString&)>& change);
    // A document kept as its file is loaded again from the file's new name (the page was renamed
    // while its process was gone); a document kept as text stays as it is.
    void moveKeptFile(const QUrl& file);
    // Starts loading the kept document again, dirty unless the file holds it. Raises
    // Errors::NoDocument when nothing is kept, and error 53 when the kept file is gone.
    void restoreDocument();
    // The document laid out on pages of the layout, as the bytes of a PDF file. Waits for a
    // running load first. Raises Errors::NoDocument while nothing is loaded, Errors::Timeout when
    // the engine has not finished within the limit and Errors::EngineFailure when it could not
    // print the page.
    QByteArray printToPdf(const QPageLayout& layout, int timeoutMs = DefaultWaitMs);

    QWebEngineView* view() const;
    QWebEnginePage* page() const;
    const std::shared_ptr<Bridge>& bridge() const { return m_bridge; }

    static constexpr int DefaultWaitMs = 30000;
    // Larger HTML texts are put into a blank page instead of being handed to the engine whole.
    static constexpr qsizetype InlineHtmlLimit = 1500000;

signals:
    void DocumentComplete();
    void GotFocus();
    void LostFocus();
    void onmousedown(const Platform::Html::DomEvent& event);
    void onmouseup(const Platform::Html::DomEvent& event);
    void onmouseover(const Platform::Html::DomEvent& event);
    void onkeydown(const Platform::Html::DomEvent& event);
    void onkeyup(const Platform::Html::DomEvent& event);
    void onclick(const Platform::Html::DomEvent& event);
    // The page, or one of its frames, asked to go to the address by itself (a script, a refresh,
    // a form, a link) and was kept where it is; a link handed to the owner is kept there too.
    void navigationRefused(const QUrl& url);
    // A load ended, completed or not (internal to waits).
    void loadSettled();
    // The events the page had sent before settleEvents was called have been handled.
    void eventsSettled();
    // The engine's process that showed the page ended; why says how ("it crashed").
    void pageProcessEnded(const QString& why);

protected:
    HtmlView(Engine::PageKind kind, QWidget* parent);

    // Keys the page did not use come back from the engine while it still handles them; they are
    // passed on to the owner once the engine is done, so that what they start may ask the page.
    bool event(QEvent* event) override;
    // Counts the keys the engine's widget is sent.
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Runs when a document has loaded, before DocumentComplete.
    virtual void prepareDocument() {}
    virtual void handlePageEvent(const QString& type, const QVariantMap& data);
    // Whether the page may go to an address that the program did not ask for.
    virtual bool acceptForeignNavigation(const QUrl& url, int navigationType, bool isMainFrame);
    // A right click asked for a context menu; true when handled (no menu of the engine).
    virtual bool contextMenuRequested(const QPoint& position);
    // Starts loading an address; file addresses must name an existing file.
    void startUrlLoad(const QUrl& url);
    // Where the shown document is: the address it was loaded from or its base address.
    QUrl shownAddress() const;
    bool hasDocument() const { return m_hasDocument; }

private:
    friend class EnginePage;
    friend class EngineView;

    bool acceptNavigation(const QUrl& url, int navigationType, bool isMainFrame);
    bool frameMayShow(const QUrl& url) const;
    void startHtmlLoad(const QString& html, bool keepDirty, bool keepOrigin);
    void recordSource();
    void onLoadStarted();
    void onLoadFinished(bool ok);
    void finishLoad(bool ok);
    void completeLoad(bool ok);
    bool showsExpectedDocument();
    void onFocusChanged(QWidget* old, QWidget* now);
    DomEvent makeEvent(const QString& type, const QVariantMap& data) const;
    void onProcessEnded();
    void keep(const QUrl& file, const QString& html, bool hidden, const QString& stamp, bool written);
    // The key presses the page told of since the last load.
    qint64 keysReported() const;
    void forgetKeys();

    EngineView* m_view = nullptr;
    EnginePage* m_page = nullptr;
    std::shared_ptr<Bridge> m_bridge;
    bool m_busy = false;
    bool m_hasDocument = false;
    bool m_expectNavigation = false;
    bool m_foreignNavigation = false; // a navigation the page started was let through
    bool m_keepDirty = false;
    bool m_keepOrigin = false;   // the text load in progress is the same page again
    PageWriter::Origin m_origin; // where the current document came from
    QUrl m_baseUrl;
    QString m_documentPath;
    QString m_loadingHtml;    // the HTML of a text load in progress, as the engine is given it
    bool m_textLoad = false;  // the load in progress is HTML text
    bool m_largeLoad = false; // its text is put in after a blank load
    bool m_hadFocus = false;
    quint64 m_serial = 0; // counts the loads started
    QString m_html;       // the page writer's text of the document when its stamp was
    QString m_htmlStamp;
    bool m_htmlScripting = false;
    quint64 m_settledSerial = 0; // the last load that ended
    // What restoreDocument loads: the file, or the text (hidden: its server blocks as the engine
    // is given them), with the change stamp it had, and whether the file holds it.
    struct Kept {
        QUrl file;
        QString html;
        bool hidden = false;
        PageWriter::Origin origin;
        QString stamp;
        bool written = false;
        QDateTime taken;
        bool changesKnown = true;
    } m_kept;
    QString m_writtenStamp; // the change stamp of the document when its file last held it
    // The keys sent to the engine's widget while the document was shown since the last load, and
    // the bridge's count of the key presses the page told of when that load started.
    qint64 m_keysSent = 0;
    qint64 m_keysReportedBefore = 0;
};

} // namespace Platform::Html
