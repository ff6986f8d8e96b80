#pragma once

#include "Platform/Html/HtmlTypes.h"
#include "cvSupp/SuppErr.h"

#include <QString>

namespace cvSupp {

// Loads a page file or an address as a document without showing it (no scripts, plug-ins or
// images, no requests besides the page itself) and writes a document back out as a page file.
// Server script blocks ("<% … %>") of a page file are held in the document as the editor holds
// them and written back as they were. Failures of GetDOM raise Platform::ComError
// with the description "CcvDom.GetDOM".
class cvDom {
public:
    // The loaded document, or nothing when a local file does not exist. Addresses are those whose
    // first two characters are "ht", "ft" or "fi" (compared exactly); anything else is a local
    // path. A document that does not complete within Timeout() raises 0x80004003.
    Platform::Html::DocumentPtr GetDOM(const QString& bstrURL);
    // Writes the document as its page file, as the page writer writes every page: its head, title,
    // comments and server script blocks kept, in its own character set with CR LF line ends. Gives 5
    // when written, 0 when nothing was written (no document, no body, an address instead of a path,
    // a file that cannot be written, or a page whose scripts, style sheets or comments hold
    // characters its character set cannot hold). The file is replaced atomically and only once
    // there is a body to write.
    qint32 CreateHTML(const QString& bstrURL, const Platform::Html::DocumentPtr& pUnk);

    SuppErr& suppErr() { return m_suppErr; }

    int Timeout() const { return m_timeoutMs; }
    void setTimeout(int milliseconds) { m_timeoutMs = milliseconds; }
    static constexpr int DefaultTimeoutMs = 30000;

private:
    SuppErr m_suppErr;
    int m_timeoutMs = DefaultTimeoutMs;
};

} // namespace cvSupp
