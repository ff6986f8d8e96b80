#pragma once

#include "HtmlForm.h"
#include "ItemCollection.h"

namespace cvProj {

// The form-handler settings of a page's forms; made-up keys M0001, M0002, ...
class HtmlForms : public ItemCollection<HtmlForm> {
public:
    HtmlForms() : ItemCollection(QLatin1Char('M')) {}
};

} // namespace cvProj
