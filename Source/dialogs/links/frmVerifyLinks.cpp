/*
 * Lists the links of the open pages that do not lead to files and tests the checked ones over
 * HTTP, one at a time. A run is a chain of events, not a loop: TestRow sends a request, RowTested
 * writes the result and starts the pause timer, and NextRow moves on and calls TestRow again until
 * the rows run out. m_state and m_testedRow decide whether an arriving event still counts, so late
 * answers and timeouts are dropped. FinishRun, StopRun and EndRun are the three ways out: all rows
 * passed, no connection, and dialog closed or destroyed.
 */
#include "frmVerifyLinks.h"

#include "LinkStatus.h"

#include "FunctionLibrary/FormatFunctions.h"
#include "FunctionLibrary/TextFunctions.h"
#include "FunctionLibrary/UrlFunctions.h"
#include "Platform/ComError.h"
#include "Platform/Html/Document.h"
#include "Platform/Html/ElementCollection.h"
#include "Platform/Html/HtmlEditor.h"
#include "Platform/Twips.h"
#include "Platform/Ui/HelpKey.h"
#include "Platform/Ui/ModalDialogs.h"
#include "core/Help.h"
#include "core/HelpTopics.h"
#include "core/ListViewSort.h"
#include "core/LogError.h"
#include "editor/PageDocuments.h"
#include "editor/frmDocument.h"
#include "project/ExplorerHost.h"
#include "project/StatusBarHost.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace TamselDialogs {

using FunctionLibrary::FormatByteSize;
using FunctionLibrary::QuoteText;
using Platform::Net::HttpProbe;
using TamselProject::explorerHost;
using TamselProject::statusBarHost;

namespace {

constexpr qint16 kVerifyLinksHelpContext = TamselCore::HelpTopic::VerifyLinks;
// Pictures of imlVarious16: a working link, every other result.
constexpr int kOkImage = 44;
constexpr int kFailedImage = 13;

// The values are the column indexes of the list and must keep the order of kColumns, which
// supplies captions, widths and header alignment by the same index.
enum Column { StatusColumn, LinkColumn, TextColumn, TitleColumn, SizeColumn, TypeColumn, ModifiedColumn };

struct ColumnSpec {
    const char* caption;
    int widthTwips;
    Qt::Alignment alignment;
};

constexpr ColumnSpec kColumns[] = {
    {"Status", 1300, Qt::AlignLeft},     {"Link", 2500, Qt::AlignLeft}, {"Text", 2000, Qt::AlignLeft},
    {"Page Title", 2000, Qt::AlignLeft}, {"Size", 800, Qt::AlignRight}, {"Type", 1000, Qt::AlignLeft},
    {"Modified", 2000, Qt::AlignLeft},
};

const QString kNotTested = QStringLiteral("unknown");
const QString kTesting = QStringLiteral("Testing...");

// The link as it is requested: cut before the first "#", or when there is none, before the
// first "?".
QString RequestAddress(const QString& link) {
    qsizetype cut = link.indexOf(QLatin1Char('#'));
    if (cut < 0)
        cut = link.indexOf(QLatin1Char('?'));
    return cut < 0 ? link : link.left(cut);
}

// Decides which links are requested at all; one with another scheme, such as "mailto:", is
// reported as "Can't Test" without using the network.
bool IsWebAddress(const QString& link) {
    const QString scheme = QUrl(link).scheme();
    return scheme.compare(QLatin1String("http"), Qt::CaseInsensitive) == 0 ||
           scheme.compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

// Milliseconds until the clock, counted in whole seconds, has advanced by that many seconds.
int PauseMilliseconds(int seconds) {
    if (seconds <= 0)
        return 0;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Rounds the present down to a whole second before adding. With 2 seconds and a clock at 10400
    // ms the end is (10 + 2) * 1000 = 12000, a pause of 1600 ms; at 10999 ms it is 1001 ms, at
    // 10000 ms the full 2000 ms.
    const qint64 end = (now / 1000 + seconds) * 1000;
    return static_cast<int>(end - now);
}

} // namespace

frmVerifyLinks::frmVerifyLinks(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmVerifyLinks"));
    setWindowTitle(QStringLiteral("Verify Links"));
    ConnectionProbe = FunctionLibrary::IsInternetConnected;

    lblDesc =
        new QLabel(QStringLiteral("You may select or de-select the links to be verified by checking the "
                                  "checkbox adjacent to each link."),
                   this);
    lblDesc->setObjectName(QStringLiteral("lblDesc"));
    lblDesc->setWordWrap(true);
    lvwLinks = new QTreeWidget(this);
    lvwLinks->setObjectName(QStringLiteral("lvwLinks"));
    cmdProcess[0] = new QPushButton(QStringLiteral("&Verify"), this);
    cmdProcess[0]->setObjectName(QStringLiteral("cmdProcess_0"));
    cmdProcess[1] = new QPushButton(QStringLiteral("Cancel"), this);
    cmdProcess[1]->setObjectName(QStringLiteral("cmdProcess_1"));
    cmdHelp = new QPushButton(QStringLiteral("Help"), this);
    cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    icNet = new HttpProbe(this);
    icNet->setObjectName(QStringLiteral("icNet"));
    m_pause = new QTimer(this);
    // One timeout must move the run on by one row; a repeating timer would keep stepping while a
    // request is still waiting for its answer.
    m_pause->setSingleShot(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* button : {cmdProcess[0], cmdProcess[1], cmdHelp})
        buttons->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblDesc);
    layout->addWidget(lvwLinks, 1);
    layout->addLayout(buttons);

    connect(cmdProcess[0], &QPushButton::clicked, this, &frmVerifyLinks::VerifyLinks);
    // reject() goes through done(), so Cancel ends a run in progress before the dialog closes.
    connect(cmdProcess[1], &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdHelp, &QPushButton::clicked, this,
            [this] { TamselCore::ShowHelp(kVerifyLinksHelpContext, this); });
    Platform::Ui::SetHelpKey(this, [this] { TamselCore::ShowHelp(kVerifyLinksHelpContext, this); });
    connect(lvwLinks, &QTreeWidget::itemDoubleClicked, this, &frmVerifyLinks::lvwLinks_DblClick);
    connect(lvwLinks->header(), &QHeaderView::sectionClicked, this, &frmVerifyLinks::lvwLinks_ColumnClick);
    connect(icNet, &HttpProbe::finished, this,
            [this](HttpProbe::Outcome outcome, const QString& headerText, const QString&) {
                RowTested(outcome, headerText);
            });
    connect(m_pause, &QTimer::timeout, this, &frmVerifyLinks::NextRow);
    // Comes last because it fills the list and may change the description and the buttons, which
    // must all exist by then.
    Form_Load();
}

// Covers a dialog destroyed without being closed. The timer and the probe are child objects,
// deleted later by the base class, so EndRun can still use them here.
frmVerifyLinks::~frmVerifyLinks() {
    EndRun();
}

void frmVerifyLinks::Form_Load() {
    lvwLinks->setRootIsDecorated(false);
    lvwLinks->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvwLinks->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvwLinks->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // With the built-in sorting on, writing a result into the sorted column would move rows during
    // a run. Sorting happens only on a header click, through lvwLinks_ColumnClick.
    lvwLinks->setSortingEnabled(false);
    lvwLinks->header()->setSectionsClickable(true);
    lvwLinks->setUniformRowHeights(true);
    m_images = explorerHost().ProjectExplorerImages();
    lvwLinks->setColumnCount(std::size(kColumns));
    QStringList captions;
    int width = 0;
    for (const ColumnSpec& column : kColumns)
        captions << QString::fromLatin1(column.caption);
    lvwLinks->setHeaderLabels(captions);
    // The status column shows its text beside the row's check box and picture.
    const int markWidth = lvwLinks->style()->pixelMetric(QStyle::PM_IndicatorWidth) +
                          lvwLinks->style()->pixelMetric(QStyle::PM_SmallIconSize) + 8;
    for (int i = 0; i < lvwLinks->columnCount(); ++i) {
        lvwLinks->setColumnWidth(i, Platform::Twips::toPixels(kColumns[i].widthTwips) +
                                        (i == 0 ? markWidth : 0));
        lvwLinks->headerItem()->setTextAlignment(i, kColumns[i].alignment | Qt::AlignVCenter);
        width += lvwLinks->columnWidth(i);
    }
    // The columns add up to 11600 twips, about 773 pixels at 96 DPI, plus the room for the check
    // box and picture. The limit of 900 keeps a higher resolution from forcing a very wide dialog;
    // the list then scrolls sideways.
    lvwLinks->setMinimumSize(qMin(width, 900), Platform::Twips::toPixels(3000));
    CollectLinks();
    if (lvwLinks->topLevelItemCount() == 0)
        lblDesc->setText(TamselEditor::OpenDocumentWindows().isEmpty()
                             ? QStringLiteral("There is nothing to verify: no page is open. Links are "
                                              "verified in the pages that are open.")
                             : QStringLiteral("There is nothing to verify: the open pages hold no links "
                                              "to Web addresses."));
    // Needs the final row count, so it follows CollectLinks.
    SetReadyButtons();
}

// Every link of every open page that does not lead to a file (links into the project, bookmarks
// in the page), its address resolved against the page's own, in window and document order. A
// page that cannot be read (its document went away meanwhile) is logged and left out.
void frmVerifyLinks::CollectLinks() {
    for (TamselEditor::frmDocument* window : TamselEditor::OpenDocumentWindows()) {
        try {
            // The try block sits inside the loop so that a page that fails does not keep the later
            // windows from being read. A null window is passed on as a null editor, which adds no
            // rows.
            CollectLinksOf(window ? window->docDHTMLEditor : nullptr);
        } catch (const Platform::ComError& error) {
            TamselCore::LogError(error.number(), QStringLiteral("VerifyLinks.Form_Load"),
                                 error.description());
        }
    }
}

void frmVerifyLinks::CollectLinksOf(Platform::Html::HtmlEditor* editor) {
    const Platform::Html::DocumentPtr document = editor ? editor->DOM() : nullptr;
    if (!document)
        return;
    const QString base = editor->BaseURL();
    const QUrl baseUrl(base.isEmpty() ? QStringLiteral("file:///") : base);
    const Platform::Html::ElementCollection links = document->links();
    const QVariantList hrefs = links.propertyOfEach(QStringLiteral("href"));
    // The two lists run parallel: entry i of both belongs to the same link. The loop goes by
    // hrefs, and texts.value(i) gives an empty text should the other list be shorter.
    const QVariantList texts = links.propertyOfEach(QStringLiteral("innerText"));
    const QString title = document->title();
    for (qsizetype i = 0; i < hrefs.size(); ++i) {
        // A link with a scheme of its own is not changed by the base, so a "mailto:" link passes
        // the file test and gets a row.
        const QString href = baseUrl.resolved(QUrl(hrefs[i].toString())).toString();
        if (href.left(7).compare(QLatin1String("file://"), Qt::CaseInsensitive) == 0)
            continue;
        auto* row = new QTreeWidgetItem(lvwLinks);
        row->setText(StatusColumn, kNotTested);
        row->setText(LinkColumn, href);
        row->setText(TextColumn, texts.value(i).toString());
        row->setText(TitleColumn, title);
        // The alignment set on the header item does not carry over to the rows, so each size cell
        // needs its own.
        row->setTextAlignment(SizeColumn, Qt::AlignRight | Qt::AlignVCenter);
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        // The check box is drawn only once a state is set. TestRow reads this state when the row's
        // turn comes, so a box changed during a run still counts for rows not yet reached.
        row->setCheckState(StatusColumn, Qt::Checked);
    }
}

// Without rows the Verify button is disabled and Enter goes to Cancel instead.
void frmVerifyLinks::SetReadyButtons() {
    const bool rows = lvwLinks->topLevelItemCount() > 0;
    cmdProcess[0]->setEnabled(rows);
    cmdProcess[0]->setDefault(rows);
    cmdProcess[1]->setDefault(!rows);
}

void frmVerifyLinks::VerifyLinks() {
    // A finished run may be started again, since State::Done passes; a stopped one may not.
    if (m_state == State::Testing || m_state == State::Stopped || lvwLinks->topLevelItemCount() == 0)
        return;
    m_state = State::Testing;
    setCursor(Qt::WaitCursor);
    cmdProcess[0]->setEnabled(false);
    cmdProcess[1]->setText(QStringLiteral("Cancel"));
    lvwLinks->setFocus();
    // The run goes by this copy of the row pointers and not by positions in the list, so a new row
    // order does not make it skip or repeat a row.
    m_runRows.clear();
    for (int i = 0; i < lvwLinks->topLevelItemCount(); ++i)
        m_runRows.append(lvwLinks->topLevelItem(i));
    m_runIndex = 0;
    TestRow();
}

// One row of the run: an unchecked row only costs its pause; a checked one is requested, and
// the pause follows its result.
void frmVerifyLinks::TestRow() {
    // Reached after the pause of the last row, so that pause also passes before the run is
    // reported as completed.
    if (m_runIndex >= m_runRows.size()) {
        FinishRun();
        return;
    }
    QTreeWidgetItem* row = m_runRows[m_runIndex];
    if (row->checkState(StatusColumn) != Qt::Checked) {
        Pause();
        return;
    }
    const QString link = row->text(LinkColumn);
    statusBarHost().SetStatusText(QStringLiteral("Verifying link ") + QuoteText(link) + QStringLiteral("..."),
                                  0);
    // The list allows several selected rows; clearing first leaves only the row under test marked.
    lvwLinks->clearSelection();
    lvwLinks->setCurrentItem(row);
    row->setSelected(true);
    row->setText(StatusColumn, kTesting);
    lvwLinks->scrollToItem(row);
    // Must be set before a result can arrive, because RowTested ignores results while no row is
    // waiting.
    m_testedRow = row;
    // Tested before the connection, so a link that needs no request does not stop the run when the
    // computer is offline.
    if (!IsWebAddress(link)) {
        RowTested(HttpProbe::Outcome::CannotTest, QString());
        return;
    }
    // A missing connection says nothing about the link, so the whole run stops instead of marking
    // the row as broken. An empty ConnectionProbe skips the question.
    if (ConnectionProbe && !ConnectionProbe()) {
        StopRun();
        return;
    }
    icNet->get(RequestAddress(link));
}

void frmVerifyLinks::RowTested(HttpProbe::Outcome outcome, const QString& headerText) {
    // A result counts only while a run is on and a row waits for it. This drops answers that come
    // in after EndRun or StopRun, and the outcome of an aborted request.
    if (m_state != State::Testing || !m_testedRow || outcome == HttpProbe::Outcome::Aborted)
        return;
    // Clears the waiting row before anything else, so a second result for the same request can
    // neither overwrite the row nor start another pause.
    QTreeWidgetItem* row = std::exchange(m_testedRow, nullptr);
    switch (outcome) {
    case HttpProbe::Outcome::TimedOut:
        ShowResult(row, LinkStatus::TimedOut, QString());
        break;
    case HttpProbe::Outcome::CannotTest:
        ShowResult(row, LinkStatus::CannotTest, QString());
        break;
    default:
        // A head without a status line gives an empty code and so counts as Broken. The whole head
        // is lower-cased, values included, so type and date appear in small letters in the list.
        ShowResult(row, LinkStatus::ClassOfCode(LinkStatus::StatusCode(headerText)), headerText.toLower());
        break;
    }
    Pause();
}

void frmVerifyLinks::ShowResult(QTreeWidgetItem* row, int statusClass, const QString& headerText) {
    row->setIcon(StatusColumn, m_images.value(statusClass == LinkStatus::OK ? kOkImage : kFailedImage));
    row->setText(StatusColumn, LinkStatus::StatusText(statusClass));
    // Only OK and Confirm rows go on to take size, type and date from the head; a header that is
    // absent leaves its cell as it is.
    if (statusClass != LinkStatus::OK && statusClass != LinkStatus::Confirm)
        return;
    if (const auto size = LinkStatus::HeaderValue(headerText, QStringLiteral("content-length")))
        row->setText(SizeColumn, FormatByteSize(static_cast<float>(LinkStatus::LeadingNumber(*size))));
    if (const auto type = LinkStatus::HeaderValue(headerText, QStringLiteral("content-type")))
        row->setText(TypeColumn, *type);
    if (const auto modified = LinkStatus::HeaderValue(headerText, QStringLiteral("last-modified")))
        row->setText(ModifiedColumn, *modified);
}

void frmVerifyLinks::Pause() {
    // Even a pause of 0 goes through the event loop. The window stays responsive between rows, and
    // a long stretch of unchecked rows does not nest TestRow calls ever deeper.
    m_pause->start(PauseMilliseconds(m_pauseSeconds));
}

void frmVerifyLinks::NextRow() {
    // Ignores a timeout that arrives when the run is already over.
    if (m_state != State::Testing)
        return;
    ++m_runIndex;
    TestRow();
}

void frmVerifyLinks::FinishRun() {
    // Leaves the testing state, so VerifyLinks accepts a new run. Verify is enabled again, but
    // Enter now goes to the button that reads "Done".
    m_state = State::Done;
    m_runRows.clear();
    statusBarHost().SetStatusText(QStringLiteral("Verifying of links completed"), 0);
    cmdProcess[0]->setEnabled(true);
    cmdProcess[0]->setDefault(false);
    cmdProcess[1]->setText(QStringLiteral("&Done"));
    cmdProcess[1]->setDefault(true);
    unsetCursor();
}

// No network connection: the run ends where it stands; the user can only close the dialog.
void frmVerifyLinks::StopRun() {
    // State and rows are settled before the message box opens, so whatever fires while it is up
    // finds no run in progress.
    m_state = State::Stopped;
    m_testedRow = nullptr;
    m_runRows.clear();
    unsetCursor();
    Platform::Ui::msgBox(QStringLiteral("An Internet connection is not available.\n\nLink testing can not be "
                                        "performed without an Internet connection.  Please connect to the "
                                        "Internet and try again."),
                         Platform::Ui::vbExclamation, QStringLiteral("Internet Connection"), this);
}

// Ends a run: no further row is tested, the request in flight is dropped, and nothing more is
// written to the list or the status bar.
void frmVerifyLinks::EndRun() {
    // Changed before abort(), so that an outcome reported from within that call is already ignored
    // by RowTested. The states Ready and Done stay as they are. A dialog that is closed and then
    // destroyed comes through here twice.
    if (m_state == State::Testing)
        m_state = State::Stopped;
    m_pause->stop();
    m_testedRow = nullptr;
    m_runRows.clear();
    icNet->abort();
}

void frmVerifyLinks::done(int result) {
    // Ends the run before the base class hides the dialog and reports its result.
    EndRun();
    QDialog::done(result);
}

void frmVerifyLinks::lvwLinks_DblClick() {
    // The button stands in for the remaining conditions: it is disabled while the list has no rows
    // and stays disabled after a stopped run.
    if (m_state == State::Testing || !cmdProcess[0]->isEnabled())
        return;
    VerifyLinks();
}

void frmVerifyLinks::lvwLinks_ColumnClick(int section) {
    // Columns are passed counted from 1: a click on the Status header, section 0, gives 1.
    TamselCore::SortListView(lvwLinks, static_cast<qint16>(section + 1), m_lastSortColumn);
}

} // namespace TamselDialogs
