#pragma once

#include <QString>

namespace TamselDialogs {

// The pieces of HTML the element dialogs write, each value kept one value whatever the user typed.

// " name=value" for a value of only letters, digits and "-_.:%#/"; " name=\"value\"" with "&",
// "\"" and "<" escaped for any other value; "" for an empty value (an empty unquoted value would
// make the next attribute its value).
QString AttributePart(const QString& name, const QString& value);

// A value for a quoted attribute: "&", "\"" and "<" escaped.
QString EscapeAttributeValue(const QString& value);

// A value in double quotes, escaped as above; "\"\"" for an empty value.
QString QuotedAttributeValue(const QString& value);

// The width or height of an embedded object in double quotes; an empty box gives the default 125px.
QString ObjectSizeValue(const QString& boxText);

// Text content: "&", "<" and ">" escaped, so the text reaches the page as text.
QString EscapeHtmlText(const QString& text);

} // namespace TamselDialogs
