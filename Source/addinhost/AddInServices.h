#pragma once

#include <QString>

class QWidget;

namespace cvProj {
class Project;
}

namespace TamselAddInHost {

// What the add-in host uses of parts of the program that other parts provide: the script
// insertion of the page commands, the upkeep of merge variables and the quick-start wizard.
// Every member does nothing by default (the script insertion then inserts nothing); the parts
// that build them install the program's own with setAddInServices.
class AddInServices {
public:
    virtual ~AddInServices();

    // Creates a SCRIPT element and inserts it into the page of the key: into the page's file for a
    // project the quick-start wizard builds, otherwise into the open editor (before the BODY when
    // bInHead, else after the element at the caret). 0 when inserted, -1 when nothing was, else
    // the error number (logged as "AppMain.InsertScript").
    virtual qint32 InsertScript(const QString& /*szPageKey*/, bool /*bInHead*/, const QString& /*szUrl*/,
                                const QString& /*szText*/, const QString& /*szType*/, bool /*bDefer*/,
                                const QString& /*szScriptID*/, cvProj::Project& /*objProject*/) {
        return -1;
    }
    // Rebuilds the built-in merge variables (category "S") of the project.
    virtual void UpdateProjectMergeVariables(cvProj::Project& /*objProject*/) {}
    // Updates the merge-variable elements of every open editor's document.
    virtual void UpdateMergeVariablesInOpenPages() {}
    // The same in the stored HTML of the pages that are not open.
    virtual void UpdateMergeVariablesInClosedPages(cvProj::Project& /*objProject*/, bool /*bFlag*/) {}
    // The quick-start wizard's window while it runs (owner of an add-in started on its project).
    virtual QWidget* StartwellWizard() { return nullptr; }
};

AddInServices& addInServices();
// Installs the services (nullptr restores those that do nothing); the caller keeps ownership.
void setAddInServices(AddInServices* services);

} // namespace TamselAddInHost
