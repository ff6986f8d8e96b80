#pragma once

#include "ItemCollection.h"
#include "WHPEvent.h"

namespace cvProj {

// The publishing history of a project; made-up keys T0001, T0002, ...
class WHPEvents : public ItemCollection<WHPEvent> {
public:
    WHPEvents() : ItemCollection(QLatin1Char('T')) {}
};

} // namespace cvProj
