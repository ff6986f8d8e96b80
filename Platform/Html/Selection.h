#pragma once

#include "HtmlTypes.h"

#include <QString>
#include <memory>

namespace Platform::Html {

// A document's selection.
class Selection {
public:
    Selection(std::shared_ptr<Bridge> bridge, QString token);

    // "None" (a caret or nothing), "Text" or "Control".
    QString type() const;
    // A TextRange for "None" and "Text", a ControlRange for "Control".
    RangePtr createRange() const;
    // Drops the selection.
    void empty();
    // Deletes what is selected.
    void clear();

private:
    std::shared_ptr<Bridge> m_bridge;
    QString m_token;
};

} // namespace Platform::Html
