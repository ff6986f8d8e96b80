#pragma once

#include "ItemCollection.h"
#include "Variable.h"

namespace cvProj {

// The merge variables of a project; made-up keys V0001, V0002, ...
class Variables : public ItemCollection<Variable> {
public:
    Variables() : ItemCollection(QLatin1Char('V')) {}
};

} // namespace cvProj
