#pragma once

#include "HtmlTypes.h"

namespace Platform::Html {

// What a selection's createRange gives: a TextRange for a text selection or a caret, a
// ControlRange when an element such as an image is selected as a whole.
class Range {
public:
    virtual ~Range() = default;
    virtual bool isControlRange() const = 0;
    virtual void select() = 0;
};

} // namespace Platform::Html
