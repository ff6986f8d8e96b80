#pragma once

#include "Platform/Html/HtmlTypes.h"

#include <QString>

namespace TamselPublishing::Transfer {

// The CreatedWith badge of trial publishing: a table with the id "CreatedWith" at the end of a
// page's body, holding the product's button as a link to the maker's trial page (on the
// maker's web host, a setting).

// The badge's HTML.
QString CreatedWithHTML();

// Flag 0 puts the badge into every page of the project, any other value takes it out. A page
// open in an editor window changes there (until the project is saved); a closed page's file is
// rewritten only when a badge went in or out, and then only the badge's text changes. Errors
// are logged as "ClientBrowser.ManageCreatedWithHTMLOnAllPages"; pages not yet visited stay as
// they were.
void ManageCreatedWithHTMLOnAllPages(quint8 flag);

// Puts the badge at the end of the document's body unless a TABLE with the id "CreatedWith"
// (in any case) is there already.
void InsertCreatedWithHTMLOnThisPage(const Platform::Html::DocumentPtr& document);
// Removes the document's first badge table.
void RemoveCreatedWithHTMLOnThisPage(const Platform::Html::DocumentPtr& document);

} // namespace TamselPublishing::Transfer
