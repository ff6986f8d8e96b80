#pragma once

#include <QIcon>
#include <QString>

class QMdiArea;

namespace Platform::Ui {
class CommandBar;
}

namespace TamselEditor {

// What the page editor uses of the main window beyond what project management uses of it
// (TamselProject::ProjectHost): the work area its windows live in, the small pictures, the pane
// state, the context menu, the help and the download estimate. Every member does nothing by
// default, so the editor runs (and is measured) without a main window; start-up installs the
// real one.
class EditorHost {
public:
    virtual ~EditorHost();

    // The main window's work area for the editor windows; nullptr without one (the windows are
    // then windows of their own).
    virtual QMdiArea* DocumentArea() { return nullptr; }
    // A picture of the main window's list of 16-pixel pictures (1-based), or none.
    virtual QIcon SmallImage(int /*number*/) { return {}; }
    // The pane the user worked in last and the pane Edit commands act on: 0 page editor,
    // 1 project explorer, 2 page explorer, 3 task list.
    virtual quint8 GetFocusPane() { return 0; }
    virtual void SetFocusPane(quint8 /*pane*/) {}
    virtual void SetEditCommandPane(quint8 /*pane*/) {}
    // Fills the context menu for the focus pane and the selected element; shows it when asked.
    virtual void SetContextMenu(bool /*bShow*/) {}
    // Opens the help at a context id (below 1: the help's first topic).
    virtual void ShowHelp(qint16 /*contextId*/) {}
    // Recomputes the current page's download estimate in the status bar.
    virtual void UpdateDownloadTime() {}
    // Whether a window of exactly that name is loaded (the New/Open project dialog: "frmProjectOpen").
    virtual bool IsFormLoaded(const QString& /*szFormName*/) { return false; }

    // ---- Command state ----
    // The main window's menus and toolbars; nullptr without one.
    virtual Platform::Ui::CommandBar* CommandBar() { return nullptr; }
    virtual quint8 GetEditCommandPane() { return 0; }
    // The program-wide UI-updating flag: raised from BeginUIUpdate to the matching EndUIUpdate,
    // while the tool states are recomputed (see UIUpdateHold).
    virtual void BeginUIUpdate() {}
    virtual void EndUIUpdate() {}
    // The key of the task list's selected row; "" when none is selected.
    virtual QString SelectedTaskKey() { return {}; }
    // The picture of the Standard toolbar's New button: New Project or New Page.
    virtual QIcon NewButtonPicture(bool /*bNewProject*/) { return {}; }
    // The tool states were recomputed; the host may hold back the commands it cannot carry out.
    virtual void ToolStatesChanged() {}
};

// Holds the host's UI-updating flag for as long as it lives, so that every way out of a refresh
// lowers it again.
class UIUpdateHold {
public:
    UIUpdateHold();
    ~UIUpdateHold();
    UIUpdateHold(const UIUpdateHold&) = delete;
    UIUpdateHold& operator=(const UIUpdateHold&) = delete;
};

// The host in use; one that does nothing until setEditorHost installs another.
EditorHost& editorHost();
// Installs the host (nullptr restores the one that does nothing); the caller keeps ownership.
void setEditorHost(EditorHost* host);

} // namespace TamselEditor
