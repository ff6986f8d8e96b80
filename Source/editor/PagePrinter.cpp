/*
 * Prints a page by way of a PDF: the browser engine lays the page out on sheets the size of the
 * space between header and footer, and each PDF page is then drawn as a picture onto the printer's
 * paper with its two text lines. IEPrint finds the current page's editor, gathers the texts and
 * asks for the printer; PagePrinter does the measuring and drawing. The layout depends on the
 * printer's resolution and page area, so the printer has to be fully set up before Print is
 * called.
 */
#include "PagePrinter.h"

#include "Platform/ComError.h"
#include "Platform/ErrorNumbers.h"
#include "Platform/Html/HtmlEditor.h"
#include "Platform/Ui/ModalDialogs.h"
#include "cvProj/Project.h"
#include "project/DocumentWindow.h"
#include "project/ErrorTrap.h"
#include "project/ProgramObjects.h"
#include "project/ProjectItems.h"

#include <QBuffer>
#include <QDate>
#include <QEventLoop>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageLayout>
#include <QPainter>
#include <QPdfDocument>
#include <QPrinter>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <utility>

namespace TamselEditor {

using Platform::ComError;
using Platform::Html::HtmlEditor;
using TamselProject::ProgramObjects;

namespace {

const QString kSource = QStringLiteral("Tamsel");
constexpr double kHeaderPointSize = 9.0;
// The page is drawn at most at this resolution (dots per inch); the printer scales it up.
constexpr int kMaxPageResolution = 300;
// Thirty seconds, after which openPdf gives up on a document that is still loading.
constexpr int kPdfLoadWaitMs = 30000;
// White space around the header, the page and the footer, unless the printer needs more.
const QMarginsF kPaperMargins(10, 10, 10, 10);

[[noreturn]] void fail(qint32 number, const QString& description, const QString& reason) {
    throw ComError(number, kSource, description, reason);
}

// Opens the engine's PDF output; the document reads it from the buffer.
void openPdf(QPdfDocument& pdf, QBuffer& buffer) {
    // The document goes on reading from the buffer after this returns, so the buffer and its bytes
    // must outlive it.
    buffer.open(QIODevice::ReadOnly);
    pdf.load(&buffer);
    // Loading from a device may finish later, so a local event loop waits for the status to change
    // or the timer to run out. With the loop as their context, the connections end when it is
    // destroyed.
    if (pdf.status() == QPdfDocument::Status::Loading) {
        QEventLoop loop;
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
        QObject::connect(&pdf, &QPdfDocument::statusChanged, &loop, [&loop](QPdfDocument::Status status) {
            if (status != QPdfDocument::Status::Loading)
                loop.quit();
        });
        limit.start(kPdfLoadWaitMs);
        // Keyboard and mouse input is held back, so the user cannot start another command in the
        // middle of the print.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // A timeout ends up here as well, since the status is then still Loading and not Ready.
    if (pdf.status() != QPdfDocument::Status::Ready || pdf.pageCount() < 1)
        fail(Platform::ErrorNumbers::E_FAIL, QStringLiteral("The printed page could not be read."),
             QStringLiteral("The browser engine's print of the page could not be read."));
}

// The pages the printer is to print, 1-based and clamped to the document's pages.
std::pair<int, int> pageRange(const QPrinter& printer, int pageCount) {
    // A first page below 1 means that no range was set, so the whole document is printed.
    if (printer.printRange() != QPrinter::PageRange || printer.fromPage() < 1)
        return {1, pageCount};
    // For a document of 4 pages, a request for 3 to 5 gives 3 and 4. A request for 6 to 8 gives 6
    // and 4, an empty range that Print recognises by the first number being the larger.
    return {std::max(1, printer.fromPage()), std::min(pageCount, printer.toPage())};
}

// A page of the document drawn on white paper.
QImage pageImage(QPdfDocument& pdf, int page, const QSize& size) {
    const QImage drawn = pdf.render(page, size);
    if (drawn.isNull())
        return drawn;
    // The rendered page can have transparent areas; painting it over white gives them a defined
    // colour in a format without alpha. A null picture is handed back above for the caller to
    // report.
    QImage paper(drawn.size(), QImage::Format_RGB32);
    paper.fill(Qt::white);
    QPainter painter(&paper);
    painter.drawImage(0, 0, drawn);
    return paper;
}

QString printerName(const QPrinter& printer) {
    return printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : printer.printerName();
}

// Two texts on one line, the first at the left edge (cut short where it would meet the second),
// the second at the right edge.
void drawLine(QPainter& painter, const QRectF& line, const QString& left, const QString& right) {
    // Measured for the painter's device, because widths taken for the screen would not fit the
    // printer's resolution.
    const QFontMetricsF metrics(painter.font(), painter.device());
    const qreal gap = metrics.horizontalAdvance(QStringLiteral("    "));
    const qreal rightWidth = metrics.horizontalAdvance(right);
    // The width is kept from going negative when the right text alone fills the line; the left
    // text then gives way.
    const QString shown =
        metrics.elidedText(left, Qt::ElideRight, std::max<qreal>(0, line.width() - rightWidth - gap));
    painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, shown);
    painter.drawText(line, Qt::AlignRight | Qt::AlignVCenter, right);
}

} // namespace

PagePrinter::PagePrinter(QString caption, QString projectName, QString date)
    : m_caption(std::move(caption)), m_projectName(std::move(projectName)), m_date(std::move(date)) {}

void PagePrinter::Print(HtmlEditor& editor, QPrinter& printer) const {
    QFont font;
    font.setPointSizeF(kHeaderPointSize);
    // Measured against the printer, so the height is in the same device pixels as the page area
    // below.
    const qreal line = QFontMetricsF(font, &printer).height();
    const QSizeF area = printer.pageRect(QPrinter::DevicePixel).size();
    const QRectF header(0, 0, area.width(), line);
    const QRectF footer(0, area.height() - line, area.width(), line);
    // Two lines are left free above and two below: the text line itself and a blank one. With a
    // line of 60 and a height of 3000, the page runs from 120 to 2880 and the footer starts at
    // 2940.
    const QRectF content(0, 2 * line, area.width(), area.height() - 4 * line);
    if (content.width() < 1 || content.height() < 1)
        fail(Platform::ErrorNumbers::InvalidProcedureCall, QStringLiteral("The paper is too small."),
             QStringLiteral("The paper leaves no room for the page."));

    // The engine lays the page out on pages of the size left between header and footer.
    const qreal dpi = printer.resolution();
    // Device pixels turned into points, 72 to the inch: 1200 pixels at 600 dpi are 144 points.
    const QSizeF points(content.width() / dpi * 72.0, content.height() / dpi * 72.0);
    // ExactMatch keeps the size from being swapped for a nearby standard paper. The margins are
    // zero because the space around the page has already been taken off.
    const QPageLayout layout(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch),
                             QPageLayout::Portrait, QMarginsF());
    QByteArray bytes = editor.printToPdf(layout);
    // Declared in this order so that the document is destroyed before the buffer it reads, and the
    // buffer before its bytes.
    QBuffer buffer(&bytes);
    QPdfDocument pdf;
    openPdf(pdf, buffer);

    const int count = pdf.pageCount();
    const auto [first, last] = pageRange(printer, count);
    // Leaves before the painter starts, so an empty range sends no job to the printer.
    if (first > last)
        return;
    QPainter painter;
    if (!painter.begin(&printer))
        fail(Platform::ErrorNumbers::PathFileAccessError, QStringLiteral("The printer could not be started."),
             QStringLiteral("Printing to ") + printerName(printer) +
                 QStringLiteral(" could not be started."));
    painter.setFont(font);
    // At 1200 dpi the scale is 0.25, so a content area 4800 pixels wide is rendered 1200 wide and
    // stretched when drawn. At 300 dpi or less it stays 1, which keeps the memory for one page's
    // picture bounded.
    const qreal scale = std::min<qreal>(1.0, kMaxPageResolution / dpi);
    const QSize imageSize = (content.size() * scale).toSize();
    for (int page = first; page <= last; ++page) {
        // Starting the painter already opens the first sheet; asking for a new one there would put
        // a blank page in front.
        if (page > first && !printer.newPage())
            fail(Platform::ErrorNumbers::DeviceIOError, QStringLiteral("The printer could not start a page."),
                 QStringLiteral("Printing to ") + printerName(printer) + QStringLiteral(" failed."));
        // The loop counts from 1 as the user does, the PDF document from 0.
        const QImage image = pageImage(pdf, page - 1, imageSize);
        if (image.isNull())
            fail(Platform::ErrorNumbers::E_FAIL, QStringLiteral("A printed page could not be drawn."),
                 QStringLiteral("Page %1 of the page could not be drawn.").arg(page));
        painter.drawPixmap(content, QPixmap::fromImage(image), QRectF(image.rect()));
        // The total is that of the document and not of the chosen range, so printing 2 to 3 of 5
        // gives "Page 2 of 5" first.
        drawLine(painter, header, m_caption, QStringLiteral("Page %1 of %2").arg(page).arg(count));
        drawLine(painter, footer, m_projectName, m_date);
    }
    // Ended explicitly because the destructor could not report a failure to finish the job.
    if (!painter.end())
        fail(Platform::ErrorNumbers::DeviceIOError, QStringLiteral("The printer could not finish."),
             QStringLiteral("Printing to ") + printerName(printer) + QStringLiteral(" failed."));
}

void IEPrint(QWidget* parent) {
    TamselProject::trapErrors(QStringLiteral("AppMain.IEPrint"), [&] {
        const QString key = TamselProject::GetCurrentPageKey();
        if (key.isEmpty())
            return;
        TamselProject::DocumentWindow* window = ProgramObjects::instance().Documents().Item(key);
        HtmlEditor* editor = window ? window->DHTMLEditor() : nullptr;
        if (!editor)
            return;
        // The window interface need not be a widget; if it is not, the header has no caption.
        const auto* widget = dynamic_cast<const QWidget*>(window);
        const PagePrinter printer(widget ? widget->windowTitle() : QString(),
                                  TamselProject::TheProject().Name(),
                                  QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat));
        // The margins are set before the dialog opens, so that what the user chooses there comes
        // last and is what Print measures.
        QPrinter device(QPrinter::HighResolution);
        device.setPageMargins(kPaperMargins, QPageLayout::Millimeter);
        if (!Platform::Ui::printDialog(device, parent))
            return;
        printer.Print(*editor, device);
    });
}

} // namespace TamselEditor
