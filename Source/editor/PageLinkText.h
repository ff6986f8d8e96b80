#pragma once

#include <QString>
#include <functional>

namespace cvProj {
class Page;
}

namespace TamselEditor {

class LinkRewrite;

// The links of a page's markup rewritten in its own text: only the changed values are replaced,
// every other character stays. Comments and the text of SCRIPT, STYLE, TITLE and TEXTAREA are
// not markup; the body inside NOFRAMES is.

enum class LinkKinds {
    Anchors,      // the href of A elements
    FrameSources, // the src of FRAME elements inside a FRAMESET
    Both,
};

struct LinkTextCodec {
    // The value as written (its raw characters between the quotes) as a string, character
    // references decoded.
    std::function<QString(QStringView raw)> decode;
    // A string as the characters to write, before the markup escapes are added.
    std::function<QString(const QString& value)> encode;
};

// The text with every matching value replaced; changed tells whether any was. A new value keeps
// the old one's quotes; an unquoted value is quoted with double quotes when it needs them; "&"
// is written as "&amp;" and the enclosing quote character as a character reference.
QString RewriteLinksInText(const QString& text, const LinkRewrite& rewrite, LinkKinds kinds, bool& changed);
QString RewriteLinksInText(const QString& text, const LinkRewrite& rewrite, LinkKinds kinds,
                           const LinkTextCodec& codec, bool& changed);

// A page that is not open: its file's links rewritten in the file's own bytes (the new values in
// the page's declared character set, else Windows-1252; characters it lacks as "%XX" of their
// UTF-8 bytes), the file written atomically and only when something changed, and the page's
// stored HTML the new text (in editing form for a frames page). A page whose file name is the old
// path is read from the new one. Raises what fails.
void UpdateLinksInClosedPage(cvProj::Page& page, const QString& oldPath, const QString& newPath,
                             const LinkRewrite& rewrite);

} // namespace TamselEditor
