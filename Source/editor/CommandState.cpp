/*
 * Brings the command bar into line with the page being edited: which tools are enabled or checked,
 * and what the format, font and size boxes show. UpdateDocumentUI decides whether a refresh is
 * due, wraps the page's editor in an EditorStatus and hands it to a Refresh, which first collects
 * the command statuses in one request and then sets the bar band by band. Later steps read tools
 * that earlier ones have set, so their order matters. InitDHTMLFormats fills the three boxes,
 * which has to happen before a refresh can select entries in them. The list of point sizes is
 * shared by the filling, the size box and PointSizeToFontSize.
 */
#include "CommandState.h"

#include "EditingStatus.h"
#include "EditorHost.h"
#include "MenuAvailability.h"
#include "PageDocuments.h"
#include "Platform/ComError.h"
#include "Platform/Html/Document.h"
#include "Platform/Html/HtmlEditor.h"
#include "Platform/Html/HtmlErrors.h"
#include "Platform/Html/Selection.h"
#include "Platform/Html/TextRange.h"
#include "Platform/Ui/CommandBand.h"
#include "Platform/Ui/CommandBar.h"
#include "Platform/Ui/CommandTool.h"
#include "Platform/Ui/FontFamilies.h"
#include "core/BarTools.h"
#include "core/TableCommands.h"
#include "core/ToolIds.h"
#include "cvProj/Project.h"
#include "frmDocument.h"
#include "project/ErrorTrap.h"
#include "project/ProgramObjects.h"
#include "project/ProjectItems.h"

#include <QHash>
#include <QPointer>
#include <QScopedValueRollback>
#include <QStringList>
#include <array>
#include <utility>

namespace TamselEditor {

namespace Tool = TamselCore::Tool;

using Platform::Html::HtmlEditor;
using Platform::Ui::CommandBar;
using Platform::Ui::CommandTool;
namespace Cmd = Platform::Html::Cmd;
namespace CmdStatus = Platform::Html::CmdStatus;

namespace {

// The bar whose boxes were filled: one main window for the program's run.
QPointer<CommandBar> g_filledBar;

// The position carries the meaning: index plus one is the HTML font size, so "8" is size 1, "12"
// size 3 and "36" size 7. Reordering or inserting entries would shift sizeBox and
// PointSizeToFontSize.
const QStringList kPointSizes{QStringLiteral("8"),  QStringLiteral("10"), QStringLiteral("12"),
                              QStringLiteral("14"), QStringLiteral("18"), QStringLiteral("24"),
                              QStringLiteral("36")};

using Row = std::pair<TamselCore::ToolId, qint32>;

// Each row pairs a tool with the editor command whose status drives it. askStatuses and statusRows
// both walk these tables, so a new row is asked for and shown without further code; only the
// array's count must be raised.
constexpr std::array<Row, 10> kFormatRows{{{Tool::Bold, Cmd::Bold},
                                           {Tool::Italic, Cmd::Italic},
                                           {Tool::Underline, Cmd::Underline},
                                           {Tool::AlignLeft, Cmd::JustifyLeft},
                                           {Tool::Center, Cmd::JustifyCenter},
                                           {Tool::AlignRight, Cmd::JustifyRight},
                                           {Tool::BulletedList, Cmd::UnorderList},
                                           {Tool::NumberedList, Cmd::OrderList},
                                           {Tool::Outdent, Cmd::Outdent},
                                           {Tool::Indent, Cmd::Indent}}};
constexpr std::array<Row, 8> kLayeringRows{{{Tool::AbsolutePositioning, Cmd::MakeAbsolute},
                                            {Tool::LockPosition, Cmd::LockElement},
                                            {Tool::BringToFront, Cmd::BringToFront},
                                            {Tool::SendToBack, Cmd::SendToBack},
                                            {Tool::BringForward, Cmd::BringForward},
                                            {Tool::SendBackward, Cmd::SendBackward},
                                            {Tool::BehindText, Cmd::SendBelowText},
                                            {Tool::FrontOfText, Cmd::BringAboveText}}};
// Returns a reference, so it is used for tools the band is expected to have. Where a tool may be
// absent the code calls FindTool and tests the pointer.
CommandTool& toolOf(CommandBar& bar, const char* band, TamselCore::ToolId id) {
    return TamselCore::ToolOf(bar.band(QString::fromLatin1(band)), id);
}

// Throws when the page has no window, so callers can use the result without a test.
frmDocument& documentOf(const QString& key) {
    frmDocument* window = FindDocument(key);
    if (!window)
        throw Platform::ComError(Platform::ErrorNumbers::SubscriptOutOfRange,
                                 QStringLiteral("UpdateDocumentUI"),
                                 QStringLiteral("no editor window is open for the page"));
    return *window;
}

// The editor window's editing control as the refresh asks it. The statuses, the values of the
// read commands and the selection come in one answer of the page, asked with the statuses.
class EditorStatus : public EditingStatus {
public:
    // Keeps only a reference: the editor must outlive this object, which serves a single refresh.
    explicit EditorStatus(HtmlEditor& editor) : m_editor(editor) {}

    qint32 QueryStatus(qint32 command) override { return m_editor.QueryStatus(command); }
    QList<qint32> QueryStatuses(const QList<qint32>& commands) override {
        const Platform::Html::CommandStates states = m_editor.QueryCommandStates(commands, kReads);
        // Values are matched to kReads by position. If the answer holds fewer values, the rest are
        // not stored and ReadCommand asks the editor for them one at a time.
        for (qsizetype i = 0; i < kReads.size() && i < states.values.size(); ++i)
            m_values.insert(kReads.at(i), states.values.at(i));
        m_selectionType = states.selectionType;
        m_selectionHasHtml = states.selectionHasHtml;
        // A flag of its own is needed because an empty selection type is also a valid answer and
        // must not cause another question.
        m_selectionKnown = true;
        return states.statuses;
    }
    QVariant ReadCommand(qint32 command) override {
        // Tests for the key and not for the value, so an empty value that came with the statuses
        // still counts as the answer.
        if (m_values.contains(command))
            return m_values.value(command);
        return m_editor.ExecCommand(command, Platform::Html::ExecOption::DontPromptUser);
    }
    QString SelectionType() override {
        if (m_selectionKnown)
            return m_selectionType;
        const Platform::Html::SelectionPtr selection = this->selection();
        return selection ? selection->type() : QString();
    }
    QString SelectionHtml() override {
        // A selection whose range is not a text range, as with a selected control, fails the cast
        // and gives an empty text, just as having no selection does.
        const Platform::Html::SelectionPtr selection = this->selection();
        const auto range =
            selection ? std::dynamic_pointer_cast<Platform::Html::TextRange>(selection->createRange())
                      : nullptr;
        return range ? range->htmlText() : QString();
    }
    bool SelectionHasHtml() override {
        // After QueryStatuses the answer is already here. Before it, the base class works it out
        // by fetching the selection's whole HTML.
        return m_selectionKnown ? m_selectionHasHtml : EditingStatus::SelectionHasHtml();
    }
    bool SnapToGrid() override { return m_editor.SnapToGrid(); }
    bool ShowBorders() override { return m_editor.ShowBorders(); }
    bool ShowDetails() override { return m_editor.ShowDetails(); }

private:
    // The read commands whose values come with the statuses.
    inline static const QList<qint32> kReads{Cmd::GetBlockFmt, Cmd::GetFontName, Cmd::GetFontSize};

    // The selection of the document shown when the refresh first asks, for the whole refresh.
    Platform::Html::SelectionPtr selection() {
        // The flag, not the pointer, records that the document was asked, so a document without a
        // selection is not asked again.
        if (!m_selectionTaken) {
            const Platform::Html::DocumentPtr document = m_editor.DOM();
            m_selection = document ? document->selection() : nullptr;
            m_selectionTaken = true;
        }
        return m_selection;
    }

    HtmlEditor& m_editor;
    Platform::Html::SelectionPtr m_selection;
    bool m_selectionTaken = false;
    QHash<qint32, QVariant> m_values;
    QString m_selectionType;
    bool m_selectionHasHtml = false;
    bool m_selectionKnown = false;
};

// One refresh: the editor asked, the bar set.
class Refresh {
public:
    Refresh(EditingStatus& editor, CommandBar& bar) : m_editor(editor), m_bar(bar) {}

    // askStatuses must come first, as the later steps read m_statuses. The Format rows precede
    // followBold, which reads the Bold button they set, and the Table rows precede tableMenu,
    // which copies their buttons.
    void run() {
        askStatuses();
        fileNew();
        editMenu();
        nameBox(Tool::BlockFormat, Cmd::GetBlockFmt);
        nameBox(Tool::FontName, Cmd::GetFontName, true);
        sizeBox();
        statusRows("Format", kFormatRows, true);
        followBold();
        linkAndBookmark();
        statusRows("Layering", kLayeringRows, true);
        statusRows("Table", TamselCore::kTableCommands, false);
        tableMenu();
        toolOf(m_bar, "mnuTools", Tool::SnapToGrid).setChecked(m_editor.SnapToGrid());
        toolOf(m_bar, "mnuView", Tool::ShowBorders).setChecked(m_editor.ShowBorders());
        toolOf(m_bar, "mnuView", Tool::ShowTags).setChecked(m_editor.ShowDetails());
    }

private:
    // Every status the refresh needs, asked at once.
    void askStatuses() {
        // These are the commands that no table lists; the rows of the three tables are added
        // below. A command left out here would read as not supported in status().
        QList<qint32> commands{Cmd::Undo,        Cmd::Redo,        Cmd::GetBlockFmt,
                               Cmd::GetFontName, Cmd::GetFontSize, Cmd::Hyperlink};
        for (const Row& row : kFormatRows)
            commands.append(row.second);
        for (const Row& row : kLayeringRows)
            commands.append(row.second);
        for (const TamselCore::TableCommand& row : TamselCore::kTableCommands)
            commands.append(row.command);
        const QList<qint32> statuses = m_editor.QueryStatuses(commands);
        // Answers belong to commands by position. If fewer come back, the remaining commands get
        // no entry.
        for (qsizetype i = 0; i < commands.size() && i < statuses.size(); ++i)
            m_statuses.insert(commands.at(i), statuses.at(i));
    }

    // A command without an entry counts as not supported, so its tool ends up disabled.
    qint32 status(qint32 command) const { return m_statuses.value(command, CmdStatus::NotSupported); }

    void fileNew() {
        // New Page and New Folder are hidden as well as disabled until a project has been created;
        // New Project can always be chosen.
        const bool created = TamselProject::TheProject().IsCreated();
        CommandTool& page = toolOf(m_bar, "mnuFileNew", Tool::NewPage);
        page.setEnabled(created);
        page.setVisible(created);
        CommandTool& folder = toolOf(m_bar, "mnuFileNew", Tool::NewFolder);
        folder.setEnabled(page.enabled());
        folder.setVisible(page.visible());
        toolOf(m_bar, "mnuFileNew", Tool::NewProject).setEnabled(true);
    }

    // The Edit entries, and their buttons on the Standard toolbar alike: entry and button are one
    // command to the user.
    void editMenu() {
        // Undo and Redo follow the editor's statuses, while Cut, Copy, Paste and Delete depend on
        // the pane that edit commands currently go to.
        setEditCommand(Tool::Undo, status(Cmd::Undo) == CmdStatus::Enabled);
        setEditCommand(Tool::Redo, status(Cmd::Redo) == CmdStatus::Enabled);
        const quint8 pane = editorHost().GetEditCommandPane();
        for (const TamselCore::ToolId id : {Tool::Cut, Tool::Copy, Tool::Paste, Tool::Delete})
            setEditCommand(id, IsEditPossible(id, pane));
    }

    void setEditCommand(TamselCore::ToolId id, bool enabled) {
        toolOf(m_bar, "mnuEdit", id).setEnabled(enabled);
        // The Standard toolbar need not have a button for each Edit entry, so a missing one is
        // passed over.
        if (CommandTool* button = TamselCore::FindTool(m_bar.band(QStringLiteral("Standard")), id))
            button->setEnabled(enabled);
    }

    // A name the editor reports is selected in the box when the box's list holds it exactly. The
    // font box lists the fonts of this system; a font the page names that the system lacks is
    // shown by the page's name all the same, not as the font shown before.
    void nameBox(TamselCore::ToolId id, qint32 command, bool showUnlisted = false) {
        // If the command is not enabled the box keeps what it shows, since there is no current
        // value to read.
        if (status(command) != CmdStatus::Enabled)
            return;
        const QString name = m_editor.ReadCommand(command).toString();
        CommandTool& box = toolOf(m_bar, "Format", id);
        // An empty name leaves the box alone, and so does a name it already shows, which avoids
        // setting it again at each refresh.
        if (name.isEmpty() || name == box.text())
            return;
        const qsizetype index = box.items().indexOf(name);
        // A block format missing from the list leaves the box unchanged, as showUnlisted is set
        // for the font box only.
        if (index >= 0)
            box.setListIndex(static_cast<int>(index));
        else if (showUnlisted)
            box.setText(name);
    }

    void sizeBox() {
        if (status(Cmd::GetFontSize) != CmdStatus::Enabled)
            return;
        const qint32 size = m_editor.ReadCommand(Cmd::GetFontSize).toInt();
        CommandTool& box = toolOf(m_bar, "Format", Tool::FontSize);
        // Size 3 selects index 2, the entry "12". A value that is not a number converts to 0 and
        // leaves the box as it was.
        if (size > 0 && box.listIndex() != size - 1)
            box.setListIndex(size - 1);
    }

    // Each tool of the rows (pairs of a tool and its command) enabled, and checked, by its command's status.
    template <typename Rows> void statusRows(const char* band, const Rows& rows, bool checks) {
        // Works for any table whose rows unpack into a tool and a command, which covers the pairs
        // above as well as the table commands.
        for (const auto& [id, command] : rows) {
            const qint32 answer = status(command);
            CommandTool& tool = toolOf(m_bar, band, id);
            // The status values are ordered: Latched lies above Enabled, so a tool that is
            // switched on is enabled too. Checks are skipped for the Table band, whose commands
            // are actions and not states.
            tool.setEnabled(answer >= CmdStatus::Enabled);
            if (checks)
                tool.setChecked(answer >= CmdStatus::Latched);
        }
    }

    // The Table menu's entries follow the Table toolbar's buttons: entry and button are one command
    // to the user, and the menu is where most users find them.
    void tableMenu() {
        Platform::Ui::CommandBand& menu = m_bar.band(QStringLiteral("mnuTable"));
        // Walks the same table that set the toolbar, so every button read here has been updated in
        // this refresh. Entries the menu does not have are skipped.
        for (const TamselCore::TableCommand& row : TamselCore::kTableCommands)
            if (CommandTool* entry = TamselCore::FindTool(menu, row.tool))
                entry->setEnabled(toolOf(m_bar, "Table", row.tool).enabled());
    }

    // The boxes, the colours and the insert commands can be used where Bold can.
    void followBold() {
        // Reads the button and not the status, so it is right only after the Format rows have been
        // set.
        const bool bold = toolOf(m_bar, "Format", Tool::Bold).enabled();
        for (const TamselCore::ToolId id : {Tool::BlockFormat, Tool::FontName, Tool::FontSize,
                                            Tool::ForegroundColor, Tool::BackgroundColor})
            toolOf(m_bar, "Format", id).setEnabled(bold);
        for (const char* name : {"mnuInsert", "Insert", "Insert Advanced", "Forms"}) {
            Platform::Ui::CommandBand& band = m_bar.band(QString::fromLatin1(name));
            for (int i = 0; i < band.toolCount(); ++i) {
                CommandTool& tool = band.tool(i);
                // The link and bookmark tools are left out because they depend on the selection;
                // linkAndBookmark sets their menu entries.
                if (const TamselCore::ToolId id = TamselCore::IdOf(tool);
                    id != Tool::InsertBookmark && id != Tool::InsertLink)
                    tool.setEnabled(bold);
            }
        }
    }

    void linkAndBookmark() {
        bool link = false;
        bool bookmark = false;
        // Both stay off when the editor does not offer the hyperlink command. Selected text must
        // contain some HTML, a selected control is enough by itself, and any other selection type,
        // such as a bare caret, turns both off.
        if (status(Cmd::Hyperlink) >= CmdStatus::Enabled) {
            const QString type = m_editor.SelectionType();
            if (type.compare(QLatin1String("Text"), Qt::CaseInsensitive) == 0) {
                link = m_editor.SelectionHasHtml();
                bookmark = link;
            } else if (type.compare(QLatin1String("Control"), Qt::CaseInsensitive) == 0) {
                link = true;
                bookmark = true;
            }
        }
        toolOf(m_bar, "mnuInsert", Tool::InsertLink).setEnabled(link);
        toolOf(m_bar, "mnuInsert", Tool::InsertBookmark).setEnabled(bookmark);
    }

    EditingStatus& m_editor;
    CommandBar& m_bar;
    QHash<qint32, qint32> m_statuses;
};

} // namespace

EditingStatus::~EditingStatus() = default;

// The general way, which builds the whole HTML of the selection just to see whether there is any.
// EditorStatus overrides it to use the answer that came with the statuses.
bool EditingStatus::SelectionHasHtml() {
    return !SelectionHtml().isEmpty();
}

// Asks one command after another and returns one status for each, in the order given. An override
// must keep that order, because askStatuses matches the answers by position.
QList<qint32> EditingStatus::QueryStatuses(const QList<qint32>& commands) {
    QList<qint32> statuses;
    for (const qint32 command : commands)
        statuses.append(QueryStatus(command));
    return statuses;
}

// Needs only the EditingStatus interface and a bar, so it can run against something other than a
// live editor. Both references are used just for the length of the call.
void RefreshCommandStates(EditingStatus& editor, CommandBar& bar) {
    Refresh(editor, bar).run();
}

void UpdateDocumentUI(const QString& szPageKey) {
    // The editor's answers are awaited in an event loop; a display change reported meanwhile
    // finds this refresh running and is left to it.
    static bool running = false;
    if (running)
        return;
    // Resets the flag on every way out, including the early returns and an error; otherwise one
    // failed refresh would block all later ones.
    const QScopedValueRollback<bool> guard(running, true);
    const UIUpdateHold hold;
    TamselProject::trapErrors(QStringLiteral("AppMain.UpdateDocumentUI"), [&] {
        EditorHost& host = editorHost();
        // Goes on only while edit commands belong to pane 0.
        if (host.GetEditCommandPane() != 0)
            return;
        // The view state is tested on the current page, while the refresh below runs for the page
        // whose key was passed. documentOf throws if either has no window.
        if (documentOf(TamselProject::GetCurrentPageKey()).CurrentViewState() != 1)
            return;
        if (szPageKey.isEmpty())
            return;
        frmDocument& window = documentOf(szPageKey);
        CommandBar* bar = host.CommandBar();
        if (!bar)
            return;
        // Declared before the known selection type, whose function refers to it. Locals are
        // destroyed in reverse order, so that function never outlives the status object.
        EditorStatus status(*window.docDHTMLEditor);
        // The Edit entries ask for the selection the refresh has read with the statuses.
        const KnownSelectionType known(window.docDHTMLEditor, [&status] { return status.SelectionType(); });
        try {
            RefreshCommandStates(status, *bar);
        } catch (const Platform::ComError& error) {
            // The page's process ended, or its document was replaced, while the refresh asked:
            // the lost page's window tells the user, a new document refreshes again.
            if (!Platform::Html::Errors::pageMovedOn(error.number()))
                throw;
            return;
        }
        // Reached only after a complete refresh: the early returns and a page that has moved on
        // skip this notice.
        host.ToolStatesChanged();
    });
}

void InitDHTMLFormats(frmDocument& window) {
    TamselProject::trapErrors(QStringLiteral("AppMain.InitDHTMLFormats"), [&] {
        CommandBar* bar = editorHost().CommandBar();
        // With no bar, or while the editor is busy, nothing is filled and g_filledBar stays as it
        // was, so DHTMLFormatsLoaded still tells the caller whether the filling has to be tried
        // again.
        if (!bar || window.docDHTMLEditor->Busy())
            return;
        const QStringList names =
            window.docDHTMLEditor->ExecCommand(Cmd::GetBlockFmtNames, Platform::Html::ExecOption::DoDefault)
                .toStringList();
        // Entries are added to whatever the boxes hold, and this function does not check for an
        // earlier filling. Callers should ask DHTMLFormatsLoaded first, or the entries appear
        // twice.
        CommandTool& blocks = toolOf(*bar, "Format", Tool::BlockFormat);
        CommandTool& fonts = toolOf(*bar, "Format", Tool::FontName);
        CommandTool& sizes = toolOf(*bar, "Format", Tool::FontSize);
        for (const QString& name : names)
            blocks.addItem(name);
        for (const QString& family : Platform::Ui::ScreenFontFamilies())
            fonts.addItem(family);
        // Added in list order, because sizeBox selects an entry by its position.
        for (const QString& size : kPointSizes)
            sizes.addItem(size);
        // Set last, so an error on the way does not mark the bar as filled.
        g_filledBar = bar;
    });
}

bool DHTMLFormatsLoaded() {
    // The QPointer turns null when its bar is destroyed, so a vanished bar, or a different one
    // from the host, counts as not filled.
    return g_filledBar && g_filledBar == editorHost().CommandBar();
}

qint32 PointSizeToFontSize(const QString& szPointSize) {
    // "12" stands at index 2 and gives 3. The text must match an entry exactly; for anything else
    // indexOf returns -1, so the result is 0, which is no HTML font size.
    return static_cast<qint32>(kPointSizes.indexOf(szPointSize) + 1);
}

} // namespace TamselEditor
