#pragma once

#include "ItemCollection.h"
#include "Task.h"

namespace cvProj {

// The tasks of a project; keyed only with a caller's key.
class Tasks : public ItemCollection<Task> {
public:
    Tasks() = default;
};

} // namespace cvProj
