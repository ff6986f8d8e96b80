#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace Platform {
class ComError;
}
namespace Platform::Html {
class HtmlView;
}
namespace cvProj {
class Page;
}

namespace TamselEditor {

// Telling the user that a page's file could not be written: why, in the user's terms, and which
// page it was. A page that cannot be written is never dropped in silence.

// Why writing the view's document to the file failed: the characters its character set lacks
// (each with its code point), why the file's folder cannot be reached, or the error's own words.
QString PageWriteReason(const Platform::ComError& error, Platform::Html::HtmlView& writer,
                        const QString& file);

// One line for a page that was not written: "'Home' (page_1.htm): why".
QString UnwrittenPageLine(const cvProj::Page& page, const QString& reason);

// Tells the user, in one message, that these pages could not be written (their lines as the
// message's detail); nothing for an empty list.
void ReportUnwrittenPages(const QStringList& lines, QWidget* parent);

// Tells the user that the page of a window being closed could not be written and that the window
// stays open.
void ReportUnclosablePage(const cvProj::Page& page, const QString& reason, QWidget* parent);

} // namespace TamselEditor
