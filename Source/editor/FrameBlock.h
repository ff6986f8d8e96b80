#pragma once

#include <QString>

namespace TamselEditor {

// The frame block of a frames page: its FRAMESET between two marker comments, the former BODY
// inside NOFRAMES after it. The page file, the HTML view and the preview hold the live form
// (FRAMESET active); the editing control and Page.HTML hold the editing form, in which the
// FRAMESET is one comment and the NOFRAMES tags are comments, so that the NOFRAMES body is
// edited like any page. The NOFRAMES content stands in a BODY open before it, so that the parser
// keeps every element of it where it stands (before a BODY it would move a refresh, a style
// sheet or a title into the HEAD): content without a BODY of its own gets one, written nowhere
// in the live form unless the user gave it attributes; content with one begins at it, and tags
// before it in the NOFRAMES are held with the start tag. Markers and tags are found in any
// letter case; what is written is always the texts below. A text holding only one half of a pair
// loses and doubles nothing: the half is left as it is, or the operation stops at the end of
// what it found.

// The markers, each followed by CR LF in a block.
inline const QString FrameBlockStart =
    QStringLiteral("<!-- Modifying the HTML contained within this block may cause the Frame Properties "
                   "Dialog to misinterpret the current settings -->");
inline const QString FrameBlockEnd = QStringLiteral("<!-- End of Frame block -->");

// The page's HTML (live form, or editing form holding a block) in live form with the new block
// in place: instead of the old block; instead of a FRAMESET made without markers (live or
// commented), keeping a NOFRAMES element from inside it right after the block; or before the
// BODY, which moves into NOFRAMES, or at the end of a page without one.
QString WriteFrameBlock(const QString& szBlock, const QString& szHTML);
// The editing form of a live page; a text without "<frameset" comes back unchanged.
QString CommentFrameset(const QString& szHTML);
// The live form of a page in editing form, one level of commenting removed; a text without
// "<!-- <frameset" comes back unchanged.
QString UncommentFrameset(const QString& szHTML);
// The live form of a frames page's editing form as its file, the HTML view and the preview take
// it: UncommentFrameset, and a body that holds something but stands in no NOFRAMES (a frames page
// made without one) goes into a NOFRAMES made for it, which is all a browser with frames keeps of
// it. A body that shows nothing (blanks, line breaks, empty blocks) is no content of the page's.
QString LiveFramesPage(const QString& szHTML);
// The same for the editor's text of a frames page that the editor was given in editing form as
// szSource and wrote as szSourceWritten right after: NOFRAMES content that the editor still writes
// as it wrote the source's is the source's own, and is written as the page had it (tags and
// values as they were, no BODY where it had none); content the user changed is written as the
// editor writes it, without a BODY start tag the editor made up where the page had none.
QString LiveFramesPage(const QString& szHTML, const QString& szSource, const QString& szSourceWritten);
// The FRAMESET element alone, "" when there is none; a page in editing form is itself replaced
// by its live form.
QString ExtractFrameset(QString& szHTML);
// The text from the start through the end of the last "</frameset>"; "" without a FRAMESET.
QString GetFramesetHead(const QString& szHTML);

} // namespace TamselEditor
