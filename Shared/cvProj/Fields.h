#pragma once

#include "Field.h"
#include "ItemCollection.h"

namespace cvProj {

// The fields of a page form; made-up keys L0001, L0002, ...
class Fields : public ItemCollection<Field> {
public:
    Fields() : ItemCollection(QLatin1Char('L')) {}
};

} // namespace cvProj
