#pragma once

#include "ItemCollection.h"
#include "PageID.h"

namespace cvProj {

// A list of page IDs; items have no keys.
class PageIDs : public ItemCollection<PageID> {
public:
    PageIDs() = default;

    // Appends a new PageID without a key.
    Pointer Add() { return ItemCollection::Add(); }
};

} // namespace cvProj
