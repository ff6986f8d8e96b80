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
// (and is tested) without a main window; start-up installs the real ones. A caller reaches only
// the concern it uses, through mainWindowHost(), explorerHost(), statusBarHost(),
// pageEditorHost() or projectProceduresHost().
//
// Start-up implements each concern in an object of its own (ProjectHosts); a test may implement
// them all in one object of this class.
class ProjectHost : public virtual MainWindowHost,
                    public virtual ExplorerHost,
                    public virtual StatusBarHost,
                    public virtual PageEditorHost,
                    public virtual ProjectProceduresHost {
public:
    ~ProjectHost() override;
};

// The concerns of a host, each an object of its own.
struct ProjectHosts {
    MainWindowHost& mainWindow;
    ExplorerHost& explorer;
    StatusBarHost& statusBar;
    PageEditorHost& pageEditor;
    ProjectProceduresHost& procedures;
};

// Installs the host (nullptr restores the one that does nothing); the caller keeps ownership.
// Until then every concern is one that does nothing.
void setProjectHost(ProjectHost* host);
void setProjectHost(const ProjectHosts& hosts);

} // namespace TamselProject
