#pragma once

#include "ItemCollection.h"
#include "User.h"

namespace cvProj {

// The users of a folder; made-up keys U0001, U0002, ...
class Users : public ItemCollection<User> {
public:
    Users() : ItemCollection(QLatin1Char('U')) {}
};

} // namespace cvProj
