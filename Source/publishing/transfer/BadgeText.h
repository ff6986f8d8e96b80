#pragma once

#include <QString>

namespace TamselPublishing::Transfer {

// Finds and edits the CreatedWith badge in a page file's own text, so that everything else in
// the file stays as it was. Tags inside comments and in the text of scripts, style sheets and
// similar elements are not looked at.
namespace BadgeText {

// Whether the text holds a TABLE whose id is "CreatedWith" (in any case).
bool HasBadge(const QString& text);
// Puts the badge in front of the body's end tag (or the document's end tag, or at the end);
// false, with the text unchanged, when it already holds a badge.
bool InsertBadge(QString& text, const QString& badge);
// Takes out the first badge table with everything in it; false when there is none.
bool RemoveBadge(QString& text);

} // namespace BadgeText
} // namespace TamselPublishing::Transfer
