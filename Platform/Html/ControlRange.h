#pragma once

#include "HtmlTypes.h"
#include "Range.h"

#include <QList>
#include <memory>

namespace Platform::Html {

// One or more elements selected as a whole (an image, a form field, a positioned block).
class ControlRange : public Range {
public:
    explicit ControlRange(QList<ElementPtr> elements = {});

    bool isControlRange() const override { return true; }
    int length() const { return static_cast<int>(m_elements.size()); }
    // The element at a 0-based index, or nothing.
    ElementPtr item(int index) const;
    void add(const ElementPtr& element);
    // Selects the first element as a whole in its document.
    void select() override;

private:
    QList<ElementPtr> m_elements;
};

} // namespace Platform::Html
