#pragma once

#include "ItemCollection.h"
#include "Section.h"

namespace Platform {
class TreeView;
}

namespace cvProj {

// The folders of a web site or folder. Each new folder gets the ID segment F0001, F0002, ...
// from the list's counter, also under a caller's key.
class Sections : public ItemCollection<Section> {
public:
    Sections() : ItemCollection(QLatin1Char('F')) {}

    // Takes an existing folder into this list with this list's next last segment; returns the
    // new ID. An ID that does not end in a segment raises error 5 and changes nothing.
    QString AddSection(const std::shared_ptr<Section>& objSection, const QString& szKey = QString());

    // Adds the nodes of every folder, in list order, below the node ParentKey.
    void Display(Platform::TreeView& PageOutline, const QString& ParentKey, bool bShowAttachments);

    // Removes the first folder whose ID is exactly strID; returns its position, or 0.
    qint32 RemoveByID(const QString& strID);

protected:
    void added(Section& section, const QString& segment) override;
};

} // namespace cvProj
