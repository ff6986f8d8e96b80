#pragma once

#include "ExplorerHost.h"
#include "MainWindowHost.h"
#include "PageEditorHost.h"
#include "ProjectProceduresHost.h"
#include "StatusBarHost.h"

namespace TamselProject {

// What project management uses of the rest of the program, one interface a concern: the main
// window's frame, its panes, its status bar, the page editor, and the procedures that open
// windows of other libraries. Every member does nothing by default, so project management runs
// (and is tested) without a main window; start-up installs the real one. A caller reaches only
// the concern it uses, through mainWindowHost(), explorerHost(), statusBarHost(),
// pageEditorHost() or projectProceduresHost().
//
// The concerns are virtual bases, so a host may be joined from classes that each implement one
// of them (start-up's is).
class ProjectHost : public virtual MainWindowHost,
                    public virtual ExplorerHost,
                    public virtual StatusBarHost,
                    public virtual PageEditorHost,
                    public virtual ProjectProceduresHost {
public:
    ~ProjectHost() override;
};

// The host in use; one that does nothing until setProjectHost installs another.
ProjectHost& projectHost();
// Installs the host (nullptr restores the one that does nothing); the caller keeps ownership.
void setProjectHost(ProjectHost* host);

} // namespace TamselProject
