#pragma once

#include "core/ToolIds.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

namespace Platform::Html {
class HtmlEditor;
}

namespace TamselEditor {

// Which commands of the main window's menus and toolbars can be used in the program's state.

// Sets whole groups of tools from whether a project exists, how many editor windows are open,
// the current window's view and the pane Edit commands act on, and makes the Standard toolbar's
// New button New Project or New Page. The UI-updating flag is held throughout; a failure ends the
// pass (logged as "AppMain.ResetUI") and leaves the tools not yet set as they were.
void ResetUI();

// Whether Cut, Copy, Paste or Delete, of the Edit menu or of the context menu, can act in the
// pane (0 page editor, 1 project explorer, 2 page explorer, 3 task list). Any other tool or pane,
// and any failure (logged as "AppMain.IsEditPossible"), gives false. In the project explorer
// Paste needs a waiting page whose file still exists.
bool IsEditPossible(TamselCore::ToolId tool, qint32 lPane);

// While it lives, IsEditPossible takes the editor's selection type from the function instead of
// asking the page: a command-state refresh that has the type already asks the page once.
class KnownSelectionType {
public:
    KnownSelectionType(const Platform::Html::HtmlEditor* editor, std::function<QString()> type);
    ~KnownSelectionType();
    KnownSelectionType(const KnownSelectionType&) = delete;
    KnownSelectionType& operator=(const KnownSelectionType&) = delete;

    // The type for the editor, when one is known for it.
    static std::optional<QString> of(const Platform::Html::HtmlEditor* editor);

private:
    const Platform::Html::HtmlEditor* m_editor;
    std::function<QString()> m_type;
    KnownSelectionType* m_outer;
};

} // namespace TamselEditor
