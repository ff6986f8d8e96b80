#pragma once

#include "Attachment.h"
#include "ItemCollection.h"

namespace cvProj {

// The attachments of a page or of the project; made-up keys A0001, A0002, ...
class Attachments : public ItemCollection<Attachment> {
public:
    Attachments() : ItemCollection(QLatin1Char('A')) {}
};

} // namespace cvProj
