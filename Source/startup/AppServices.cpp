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

AppServices::AppServices() {
    frmLink::SetBuildTargetsList(&TamselEditor::BuildTargetsList);
    // Properties on a link runs Insert > Link, which fills the link dialog from the link.
    SetPropertiesHandler(PropertiesEntry::Link, [this](const PropertiesRequest&) {
        if (m_window)
            m_window->MenuInsert(Tool::InsertLink);
    });
    SetPropertiesHandler(PropertiesEntry::MergeVariable,
                         [this](const PropertiesRequest&) { ShowVariables(); });
    SetPropertiesHandler(PropertiesEntry::Bookmark,
                         [this](const PropertiesRequest& request) { ShowBookmarkDialog(request.name); });
    SetPropertiesHandler(PropertiesEntry::Page, [this](const PropertiesRequest&) { ShowPageProperties(); });
    SetPropertiesHandler(PropertiesEntry::Form, [this](const PropertiesRequest&) { ShowElementForm(); });
    SetPropertiesHandler(PropertiesEntry::Image, [this](const PropertiesRequest& request) {
        ShowImageProperties(request.element, m_window);
    });
    const auto pickColor = [this](const QString& title, QString& name, QString& value) {
        PickColor(title, name, value);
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
        dialog.ShowFormItem(request.tool);
        dialog.FillFrom(request.element);
        dialog.ShowModal();
    });
}

AppServices::~AppServices() {
    frmLink::SetBuildTargetsList({});
    for (const PropertiesEntry entry :
         {PropertiesEntry::Link, PropertiesEntry::MergeVariable, PropertiesEntry::Bookmark,
          PropertiesEntry::Page, PropertiesEntry::Form, PropertiesEntry::Image, PropertiesEntry::Line,
          PropertiesEntry::Marquee, PropertiesEntry::Table, PropertiesEntry::Applet, PropertiesEntry::ActiveX,
          PropertiesEntry::FormField})
        SetPropertiesHandler(entry, {});
}

AppServices::operator TamselMainWindow::MainWindowServices() {
    return TamselMainWindow::MainWindowServices::Of(*this);
}

void InstallWizardDialogs() {
    TamselPublishing::frmPublish::SetDomainCheck(&TamselPublishing::frmWhoIs::ShowModal);
    TamselPublishing::frmPublish::SetProfileMaintenance(&TamselPublishing::frmWHPMaintain::ShowModal);
}

} // namespace TamselStartup
