#pragma once

#include <QString>

namespace TamselEditor {

// What the editor of a frames page was given (the page's editing form) and what the editor wrote
// of it right after: NOFRAMES content that the editor still writes as it wrote it then is written
// as the page had it, so a frames page opened and written without an edit comes back as it was.
class FramesPageSource {
public:
    // The editing form the editor was just given, and the editor's text of the page it made of it.
    void remember(const QString& editingForm, const QString& written);
    // The live form of the editor's text of the page.
    QString live(const QString& written) const;

private:
    QString m_source;
    QString m_written;
};

} // namespace TamselEditor
