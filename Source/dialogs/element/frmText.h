#pragma once

#include "dialogs/common/ElementDialog.h"

#include <QDateTime>
#include <functional>

class QLabel;
class QListWidget;
class QPlainTextEdit;

namespace TamselDialogs {

// The dialog of four Insert commands, chosen by its mode (its Tag, set before Setup): "1" a
// comment, "2" a datestamp from a list of date and time texts, "3" raw HTML, "4" a copyright
// notice. OK inserts at the cursor of the current page; the HTML and copyright texts go in as
// typed (they are HTML by design), trimmed of blanks at their ends. Return in the comment and
// HTML boxes breaks the line; in the copyright line it presses OK.
class frmText : public ElementDialog {
    Q_OBJECT
public:
    // What OK does with the comment of mode "1" (the page's comment insertion).
    using CommentSink = std::function<void(const QString& text)>;

    explicit frmText(CommentSink insertComment, QWidget* parent = nullptr);

    QString Tag() const { return m_tag; }
    void setTag(const QString& tag) { m_tag = tag; }
    // The clock the datestamps and the copyright year are read from.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    // Arranges the dialog for its mode.
    void Setup();

    void txtText_Change();

    QLabel* lblName;
    QPlainTextEdit* txtText;
    QListWidget* lstFormats;

protected:
    // OK inserts by mode, whatever the dialog mode says: the dialog is always an insertion.
    bool Commit() override;
    // In the copyright line, Return presses OK as in any one-line box; Shift or Ctrl with Return
    // still breaks the line.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CommentSink m_insertComment;
    std::function<QDateTime()> m_clock = [] { return QDateTime::currentDateTime(); };
    QString m_tag;
};

} // namespace TamselDialogs
