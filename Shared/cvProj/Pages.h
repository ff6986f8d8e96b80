#pragma once

#include "ItemCollection.h"
#include "Page.h"

namespace cvProj {

// The pages of a web site or folder. Each new page gets the ID segment P0001, P0002, ... from
// the list's counter (also under a caller's key), and the first page of a list that is empty
// becomes its default page.
class Pages : public ItemCollection<Page> {
public:
    Pages() : ItemCollection(QLatin1Char('P')) {}

    // Takes an existing page into this list: the last segment of its ID is replaced by this
    // list's next segment (the caller has put the right parent in front). Returns the new ID.
    // An ID that does not end in a segment raises error 5 and changes nothing.
    QString AddPage(const std::shared_ptr<Page>& objPage, const QString& szKey = QString());

    // Removes the first page whose ID is exactly strID; returns its position, or 0.
    qint32 RemoveByID(const QString& strID);

protected:
    void added(Page& page, const QString& segment) override;
};

} // namespace cvProj
