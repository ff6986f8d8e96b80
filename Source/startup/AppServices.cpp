/*
 * Owns the service parts behind the main window and the project code, and links them to one
 * another. The constructor creates the parts it was not given, wires the forwarding between them
 * and installs the properties handlers. The main window is built from these services, so it
 * arrives later through setWindow. mainWindowServices and projectHosts hand out the same parts in
 * two groupings. The destructor takes the handlers out again, since they refer to this object.
 */
#include "AppServices.h"

#include "core/ToolIds.h"
#include "dialogs/common/ElementProperties.h"
#include "dialogs/element/frmElementActiveX.h"
#include "dialogs/element/frmElementJava.h"
#include "dialogs/element/frmElementLine.h"
#include "dialogs/element/frmElementMarquee.h"
#include "dialogs/element/frmElementTable.h"
#include "dialogs/element/frmLink.h"
#include "dialogs/forms/frmElementFormItems.h"
#include "dialogs/media/ImageDialog.h"
#include "editor/FrameTargets.h"
#include "mainwindow/frmMDIMain.h"
#include "publishing/wizard/frmPublish.h"
#include "publishing/wizard/frmWHPMaintain.h"
#include "publishing/wizard/frmWhoIs.h"

namespace TamselStartup {

namespace Tool = TamselCore::Tool;

using namespace TamselDialogs;

namespace {

// The part given, or the program's own.
template <typename Part> void fill(std::unique_ptr<Part>& part) {
    // A part passed in by the caller is kept. With just dialogs given, for example, the other
    // eleven are created here.
    if (!part)
        part = std::make_unique<Part>();
}

} // namespace

AppServices::AppServices(Parts parts) : m_parts(std::move(parts)) {
    fill(m_parts.models);
    fill(m_parts.project);
    fill(m_parts.tasks);
    fill(m_parts.pages);
    fill(m_parts.editing);
    fill(m_parts.dialogs);
    fill(m_parts.application);
    fill(m_parts.mainWindow);
    fill(m_parts.explorer);
    fill(m_parts.statusBar);
    fill(m_parts.pageEditor);
    fill(m_parts.procedures);
    // The forwarding is wired after every part has been filled, because each call passes on parts
    // that must already exist.
    m_parts.application->forwardTo(procedures());
    m_parts.project->forwardTo(procedures(), pageEditor());
    m_parts.pages->forwardTo(mainWindow(), pageEditor());
    installPropertiesHandlers();
}

void AppServices::setWindow(TamselMainWindow::frmMDIMain* window) {
    // The handlers read m_window when they run, not when they are installed, so setting it here is
    // enough for them.
    m_window = window;
    // The list type is written out because the parts have different classes and share only the
    // ServicesWindow base; a plain braced list could not be deduced. A new part that needs the
    // window must be added here.
    for (ServicesWindow* part : std::initializer_list<ServicesWindow*>{
             &project(), &pages(), &dialogs(), &application(), &mainWindow(), &explorer(), &statusBar()})
        part->setWindow(window);
}

TamselMainWindow::MainWindowServices AppServices::mainWindowServices() {
    // The values are matched by position, so their order has to follow the declaration of
    // MainWindowServices.
    return {models(), project(), tasks(), pages(), editing(), dialogs(), application()};
}

TamselProject::ProjectHosts AppServices::projectHosts() {
    return {mainWindow(), explorer(), statusBar(), pageEditor(), procedures()};
}

void AppServices::installPropertiesHandlers() {
    frmLink::SetBuildTargetsList(&TamselEditor::BuildTargetsList);
    // Properties on a link runs Insert > Link, which fills the link dialog from the link.
    SetPropertiesHandler(PropertiesEntry::Link, [this](const PropertiesRequest&) {
        // The handlers are installed before the window exists; until setWindow has run, Properties
        // on a link does nothing.
        if (m_window)
            m_window->MenuInsert(Tool::InsertLink);
    });
    SetPropertiesHandler(PropertiesEntry::MergeVariable,
                         [this](const PropertiesRequest&) { dialogs().ShowVariables(); });
    SetPropertiesHandler(PropertiesEntry::Bookmark, [this](const PropertiesRequest& request) {
        dialogs().ShowBookmarkDialog(request.name);
    });
    SetPropertiesHandler(PropertiesEntry::Page,
                         [this](const PropertiesRequest&) { pageEditor().ShowPageProperties(); });
    SetPropertiesHandler(PropertiesEntry::Form,
                         [this](const PropertiesRequest&) { dialogs().ShowElementForm(); });
    SetPropertiesHandler(PropertiesEntry::Image, [this](const PropertiesRequest& request) {
        ShowImageProperties(request.element, m_window);
    });
    // The dialogs that choose colours get this callback instead of the dialogs part itself.
    // Handlers capture it by value, as this local is gone by the time they run.
    const auto pickColor = [this](const QString& title, QString& name, QString& value) {
        dialogs().PickColor(title, name, value);
    };
    SetPropertiesHandler(PropertiesEntry::Line, [pickColor](const PropertiesRequest& request) {
        frmElementLine dialog(pickColor);
        dialog.FillFrom(request.element);
        dialog.ShowModal();
    });
    SetPropertiesHandler(PropertiesEntry::Marquee, [](const PropertiesRequest& request) {
        frmElementMarquee dialog;
        dialog.FillFrom(request.element);
        dialog.ShowModal();
    });
    SetPropertiesHandler(PropertiesEntry::Table, [pickColor](const PropertiesRequest& request) {
        frmElementTable dialog(pickColor);
        dialog.FillFrom(request.element, request.mediaFolder);
        dialog.ShowModal();
    });
    SetPropertiesHandler(PropertiesEntry::Applet, [](const PropertiesRequest& request) {
        frmElementJava dialog;
        dialog.FillFrom(request.element);
        dialog.ShowModal();
    });
    SetPropertiesHandler(PropertiesEntry::ActiveX, [](const PropertiesRequest& request) {
        frmElementActiveX dialog;
        dialog.FillFrom(request.element);
        dialog.ShowModal();
    });
    SetPropertiesHandler(PropertiesEntry::FormField, [](const PropertiesRequest& request) {
        frmElementFormItems dialog;
        // The kind of form field comes from the request's tool and is set before the element's
        // values are filled in.
        dialog.ShowFormItem(request.tool);
        dialog.FillFrom(request.element);
        dialog.ShowModal();
    });
}

// Handlers that capture this object would be left pointing at freed memory, so each of the twelve
// entries is set back to an empty handler. An entry added to installPropertiesHandlers must be
// added to this list as well.
AppServices::~AppServices() {
    frmLink::SetBuildTargetsList({});
    for (const PropertiesEntry entry :
         {PropertiesEntry::Link, PropertiesEntry::MergeVariable, PropertiesEntry::Bookmark,
          PropertiesEntry::Page, PropertiesEntry::Form, PropertiesEntry::Image, PropertiesEntry::Line,
          PropertiesEntry::Marquee, PropertiesEntry::Table, PropertiesEntry::Applet, PropertiesEntry::ActiveX,
          PropertiesEntry::FormField})
        SetPropertiesHandler(entry, {});
}

// Gives the publishing wizard its domain check and profile maintenance dialogs. Unlike the
// properties handlers, these depend on no AppServices object, so the destructor leaves them in
// place.
void InstallWizardDialogs() {
    TamselPublishing::frmPublish::SetDomainCheck(&TamselPublishing::frmWhoIs::ShowModal);
    TamselPublishing::frmPublish::SetProfileMaintenance(&TamselPublishing::frmWHPMaintain::ShowModal);
}

} // namespace TamselStartup
