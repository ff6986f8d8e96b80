#pragma once

#include "project/ProjectProceduresHost.h"

namespace TamselStartup {

// The procedures project management has opened by the rest of the program: the New/Open
// project dialog, the quick-start wizard and add-ins.
class AppProjectProceduresHost : public TamselProject::ProjectProceduresHost {
public:
    void RunProjectOpenDialog(qint32 mode) override;
    void RunStartwell() override;
    // Starts the add-in on the program's project.
    void LoadAddIn(const QString& progId, const QString& pageKey) override;
    void LoadAddInForProject(const QString& progId, cvProj::Project* project,
                             const QString& pageKey) override;
};

} // namespace TamselStartup
