#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace TamselEditor {

// What the command-state refresh asks of an editing control: command statuses (0 not supported,
// 1 disabled, 3 enabled, 7 latched, 11 mixed), the values of the read commands (block format,
// font name, font size), the selection's type and HTML, and the view options. The editor
// window's editing control answers in the program.
class EditingStatus {
public:
    virtual ~EditingStatus();

    virtual qint32 QueryStatus(qint32 command) = 0;
    // The statuses of several commands at once; by default one QueryStatus each.
    virtual QList<qint32> QueryStatuses(const QList<qint32>& commands);
    // The value of a read command, run without prompting.
    virtual QVariant ReadCommand(qint32 command) = 0;
    // "None", "Text" or "Control".
    virtual QString SelectionType() = 0;
    // The HTML of the selected text.
    virtual QString SelectionHtml() = 0;
    // Whether the selected text has any HTML; by default from SelectionHtml.
    virtual bool SelectionHasHtml();
    virtual bool SnapToGrid() = 0;
    virtual bool ShowBorders() = 0;
    virtual bool ShowDetails() = 0;
};

} // namespace TamselEditor
