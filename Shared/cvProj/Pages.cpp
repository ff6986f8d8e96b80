/*
 * Gives pages their place in a list: new and adopted pages get the list's next ID segment, and a
 * page that brings the count to 1 becomes the default.
 */
#include "Pages.h"

namespace cvProj {

void Pages::added(Page& page, const QString& segment) {
    page.setID(segment);
    if (Count() == 1)
        page.setDefault(true);
}

QString Pages::AddPage(const std::shared_ptr<Page>& objPage, const QString& szKey) {
    if (!ItemId::hasSegment(objPage->ID()))
        ProjectErrors::raiseInvalidArgument(QStringLiteral("cvProj.Pages.AddPage"));
    const QString segment = takeSegment();
    objPage->setID(ItemId::parentPart(objPage->ID()) + segment);
    append(objPage, szKey.isEmpty() ? segment : szKey);
    if (Count() == 1)
        objPage->setDefault(true);
    return objPage->ID();
}

qint32 Pages::RemoveByID(const QString& strID) {
    const qint32 count = Count();
    // Positions start at 1, and returning right after Remove keeps the loop off the shortened
    // list.
    for (qint32 i = 1; i <= count; ++i) {
        if (Item(i)->ID() == strID) {
            Remove(i);
            return i;
        }
    }
    return 0;
}

} // namespace cvProj
