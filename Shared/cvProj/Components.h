#pragma once

#include "Component.h"
#include "ItemCollection.h"

namespace cvProj {

// The add-ins applied to a project; keyed only with a caller's key.
class Components : public ItemCollection<Component> {
public:
    Components() = default;
};

} // namespace cvProj
