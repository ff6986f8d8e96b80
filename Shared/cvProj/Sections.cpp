/*
 * Gives each folder its ID when it joins the list, adds the folders to a tree and removes one by
 * ID.
 */
#include "Sections.h"

namespace cvProj {

void Sections::added(Section& section, const QString& segment) {
    section.setID(segment);
}

QString Sections::AddSection(const std::shared_ptr<Section>& objSection, const QString& szKey) {
    if (!ItemId::hasSegment(objSection->ID()))
        ProjectErrors::raiseInvalidArgument(QStringLiteral("cvProj.Sections.AddSection"));
    // Taken only after the ID check, so a rejected folder uses up no number.
    const QString segment = takeSegment();
    objSection->setID(ItemId::parentPart(objSection->ID()) + segment);
    append(objSection, szKey.isEmpty() ? segment : szKey);
    return objSection->ID();
}

void Sections::Display(Platform::TreeView& PageOutline, const QString& ParentKey, bool bShowAttachments) {
    for (const auto& section : *this)
        section->DisplayNodes(PageOutline, ParentKey, bShowAttachments);
}

qint32 Sections::RemoveByID(const QString& strID) {
    const qint32 count = Count();
    for (qint32 i = 1; i <= count; ++i) {
        if (Item(i)->ID() == strID) {
            // The loop must end here: count was read before the removal and is now one too high.
            Remove(i);
            return i;
        }
    }
    return 0;
}

} // namespace cvProj
