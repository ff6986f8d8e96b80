#pragma once

#include <QString>

class QWidget;

namespace TamselCore {

// Opens a web address in the desktop's browser. With shortQuery "?" and the keys "v", "c",
// "cb" are appended, with fullQuery "?" and "v", "c", "lcid", "p", "cc", "cb" (each value
// percent-encoded); the address itself has blanks made "%20" and "\" made "/" before its "?",
// and the unsafe characters of its own query escaped. An address without a scheme is taken as
// http; only http, https and mailto addresses are opened. Returns more than 32 when the
// address was handed to the browser, else an error code (5 for a refused address); a failure
// is also shown in a message over owner that names the address and says why.
qint32 OpenWebPage(QWidget* owner, const QString& address, qint32 showCommand, bool shortQuery,
                   bool fullQuery);

// The message of a page, file or address that could not be handed to another program: what
// (the help page "…", the address "…") in the prompt, why (from the result of OpenDocument
// or OpenWebPage) as its detail.
void ShowNotOpenedMessage(const QString& what, qint32 result, QWidget* parent);

// Starts the browser program on the page's file, apart from this program (the browser outlives it),
// and waits for its verdict; a browser that cannot be started or ends with a failure within the
// wait is told in a message over owner that names the page. Whether the browser took the page.
bool ShowPageInBrowser(QWidget* owner, const QString& browser, const QString& pageFile);

// The address OpenWebPage opens, or "" when it refuses the address.
QString WebPageAddress(const QString& address, bool shortQuery, bool fullQuery);

// The system's locale as a locale identifier number of the maker's web pages.
qint32 SystemLocaleId();

// The maker's web page at the path ("/index.asp") on the maker's web host.
QString MakerWebPage(const QString& path);

} // namespace TamselCore
