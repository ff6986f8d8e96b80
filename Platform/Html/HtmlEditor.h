#pragma once

#include "EditCommands.h"
#include "HtmlView.h"

#include <QVariant>

namespace Platform::Html {

// What a refresh of the command states asks of the editor, answered at once: the statuses of the
// commands asked, the value of each read command asked (null where it is not Enabled), the
// selection's type ("None", "Text" or "Control") and whether the selected text has any HTML.
struct CommandStates {
    QList<qint32> statuses;
    QVariantList values;
    QString selectionType;
    bool selectionHasHtml = false;
};

// The editing control: a page in design mode. The page's own scripts never run, links are not
// followed, and the editing commands are reached by their numbers through QueryStatus and
// ExecCommand. DisplayChanged comes (once per turn of the event loop) when the selection or the
// content changes, like the page's events never inside a call to any page (its handlers call the
// page, and a load completing beneath them would wait for them); ShowContextMenu replaces the engine's own
// context menu.
class HtmlEditor : public HtmlView {
    Q_OBJECT
public:
    explicit HtmlEditor(QWidget* parent = nullptr);

    // CmdStatus: NotSupported for an unknown number, Disabled while no document is shown.
    qint32 QueryStatus(qint32 command);
    // QueryStatus of each command, in one round trip to the page.
    QList<qint32> QueryStatuses(const QList<qint32>& commands);
    // QueryStatuses of the commands, the values of the read commands and the selection, in one
    // round trip to the page. Without a document the selection's type is empty.
    CommandStates QueryCommandStates(const QList<qint32>& commands, const QList<qint32>& reads);
    // Runs a command; the read commands (GetBlockFmt, GetFontName, GetFontSize, GetForeColor,
    // GetBackColor, GetBlockFmtNames) give their value. Raises Errors::CommandNotSupported for an
    // unknown number and Errors::CommandDisabled when QueryStatus reports Disabled. The option is
    // accepted for every command; nothing ever prompts the user. InsertTable takes an
    // InsertTableParam (or a map with its field names); colours take a name, "#rrggbb" or a
    // 32-bit value with red in the lowest byte.
    QVariant ExecCommand(qint32 command, qint32 option = ExecOption::DoDefault, const QVariant& value = {});
    // The HTML as a page file should hold it. Nothing of the editor's own is in the document, and
    // the HTML the layer hands out (DocumentHTML, outer and inner HTML) already has its server
    // script blocks as the page has them, so it comes back as it is (converting it again would
    // make blocks of the page's own comments that look like the engine's block comments).
    QString FilterSourceCode(const QString& html) const { return html; }

    // Dotted outlines for tables without borders.
    bool ShowBorders() const { return m_showBorders; }
    void setShowBorders(bool on);
    // Marks showing the tags of the text's elements.
    bool ShowDetails() const { return m_showDetails; }
    void setShowDetails(bool on);
    // Dragged positioned elements land on a grid of SnapToGridX by SnapToGridY pixels.
    bool SnapToGrid() const { return m_snapToGrid; }
    void setSnapToGrid(bool on);
    qint32 SnapToGridX() const { return m_gridX; }
    void setSnapToGridX(qint32 pixels);
    qint32 SnapToGridY() const { return m_gridY; }
    void setSnapToGridY(qint32 pixels);

signals:
    void DisplayChanged();
    void ShowContextMenu(int x, int y);

protected:
    void prepareDocument() override;
    void handlePageEvent(const QString& type, const QVariantMap& data) override;
    bool contextMenuRequested(const QPoint& position) override;

private:
    QVariantMap options() const;
    void applyOptions();
    void queueDisplayChanged();
    qint32 clipboardStatus(qint32 command);
    void runClipboardCommand(qint32 command);

    bool m_showBorders = false;
    bool m_showDetails = false;
    bool m_snapToGrid = false;
    qint32 m_gridX = 50;
    qint32 m_gridY = 50;
    bool m_displayChangeQueued = false;
};

} // namespace Platform::Html
