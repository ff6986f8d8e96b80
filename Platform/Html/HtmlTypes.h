/*
 * Declares the document object classes by name only and gives shared-pointer handles to them, so
 * that headers can pass handles around without including the full classes.
 */
#pragma once

#include <QMetaType>
#include <memory>

namespace Platform::Html {

class Bridge;
class Document;
class Element;
class ElementCollection;
class Range;
class TextRange;
class ControlRange;
class Selection;

using DocumentPtr = std::shared_ptr<Document>;
using ElementPtr = std::shared_ptr<Element>;
using RangePtr = std::shared_ptr<Range>;
using TextRangePtr = std::shared_ptr<TextRange>;
using ControlRangePtr = std::shared_ptr<ControlRange>;
using SelectionPtr = std::shared_ptr<Selection>;

} // namespace Platform::Html

// The macro specializes a Qt template, so it stands outside the namespace with the full type name;
// a QVariant can then hold the handle.
Q_DECLARE_METATYPE(Platform::Html::ElementPtr)
Q_DECLARE_METATYPE(Platform::Html::TextRangePtr)
Q_DECLARE_METATYPE(Platform::Html::ControlRangePtr)
