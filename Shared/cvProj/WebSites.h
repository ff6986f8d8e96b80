#pragma once

#include "ItemCollection.h"
#include "WebSite.h"

namespace cvProj {

// The web sites of a project. Each new web site gets the ID W0001, W0002, ... from the list's
// counter, also under a caller's key.
class WebSites : public ItemCollection<WebSite> {
public:
    WebSites() : ItemCollection(QLatin1Char('W')) {}

    // Removes the first web site whose ID is exactly strID; returns its position, or 0.
    qint32 RemoveByID(const QString& strID);

protected:
    void added(WebSite& site, const QString& segment) override { site.setID(segment); }
    // A web site handed over from a load keeps its pages' and folders' IDs below its new ID.
    void adopted(WebSite& site, const QString& segment) override { site.renumber(segment); }
};

} // namespace cvProj
