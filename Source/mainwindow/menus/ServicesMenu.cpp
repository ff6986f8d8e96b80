/*
 * Lists the add-ins registered under the current user's registry for one service category as menu
 * tools, and starts the one that is chosen. SetServicesMenu puts each add-in's Object value in its
 * tool's tag, and MenuServices takes it from there to load the add-in, so a click needs no second
 * look at the registry. The categories share one sub-menu band, which therefore holds only the
 * add-ins of the category it was last filled for.
 */
#include "ServicesMenu.h"

#include "FunctionLibrary/FileFunctions.h"
#include "FunctionLibrary/PathFunctions.h"
#include "FunctionLibrary/RegistryFunctions.h"
#include "Platform/Ui/CommandBar.h"
#include "Platform/Ui/WaitCursor.h"
#include "core/BarTools.h"
#include "core/ServiceCategories.h"
#include "core/Settings.h"
#include "core/ToolIds.h"
#include "core/WebPages.h"
#include "mainwindow/ApplicationServices.h"

#include <QIcon>

namespace TamselMainWindow {

namespace Tool = TamselCore::Tool;
using TamselCore::AddTool;
using TamselCore::FindTool;
using TamselCore::ToolOf;

namespace SettingsKey = TamselCore::SettingsKey;
using Platform::Ui::CommandBand;
using Platform::Ui::CommandTool;
using TamselCore::MakerWebPage;
using namespace FunctionLibrary;

void ServicesMenu::SetServicesMenu(std::optional<TamselCore::ToolId> category, bool bFillItems) {
    CommandBand& items = m_bar.band(QStringLiteral("mnuServicesItems"));
    // Emptied before the early return below, so that entries of the category shown before cannot
    // stay behind.
    items.removeAllTools();
    // Before the pointer entered any category there is none to fill.
    const QString subkey = category ? TamselCore::ServiceCategoryKey(*category) : QString();
    if (subkey.isEmpty())
        return;
    CommandTool& entry = ToolOf(m_bar.band(QStringLiteral("mnuServices")), *category);
    // The entry starts disabled and without a sub-menu; the first subkey the loop finds turns both
    // on.
    entry.setEnabled(false);
    entry.setSubBand(QString());

    RegKey key =
        RegOpenKeyPath(HKEY_CURRENT_USER, SettingsKey::AddIns + QStringLiteral("\\Services\\") + subkey);
    qint32 filled = 0;
    // Subkeys are numbered from 0, and an empty name marks the end of the list.
    for (qint32 index = 0;; ++index) {
        const QString name = RegEnumSubKey(key, index);
        if (name.isEmpty())
            break;
        entry.setEnabled(true);
        entry.setSubBand(QStringLiteral("mnuServicesItems"));
        // Tool::ServiceItems sets the upper limit of the sub-menu; add-ins beyond it get no entry.
        if (!bFillItems || filled >= Tool::ServiceItems.size())
            continue;
        const QString path = key.path + QLatin1Char('\\') + name;
        const QString object = RegReadValue(HKEY_CURRENT_USER, path, QStringLiteral("Object")).toString();
        const QString caption = RegReadValue(HKEY_CURRENT_USER, path, QStringLiteral("Caption")).toString();
        // Such a subkey uses up no tool, because filled rises only when one is added: with three
        // subkeys and no caption in the second, the first and third take places 0 and 1.
        if (object.isEmpty() || caption.isEmpty())
            continue;
        // The picture comes from an icon.ico beside the add-in's COM server file; without one the
        // entry shows its caption alone.
        const QString folder = GetParentFolderName(GetCOMServerPath(object));
        const QString iconFile =
            FolderExists(folder) ? BuildPath(folder, QStringLiteral("icon.ico")) : QString();
        CommandTool& item = AddTool(items, Tool::ServiceItems.at(filled++));
        item.setCaption(caption);
        item.setTag(object);
        if (!iconFile.isEmpty() && FileExists(iconFile))
            item.setPicture(QIcon(iconFile));
    }
    RegCloseKey(key);
}

void ServicesMenu::MenuServices(TamselCore::ToolId tool) {
    Platform::Ui::WaitCursor wait;
    if (tool == Tool::GetMoreServices) {
        m_services.OpenWebPage(MakerWebPage(QStringLiteral("/tamsel/client/center/services.asp")), true,
                               false);
        return;
    }
    const CommandTool* item = FindTool(m_bar.band(QStringLiteral("mnuServicesItems")), tool);
    if (item && !item->tag().isEmpty())
        m_services.LoadAddIn(item->tag(), QString());
}

} // namespace TamselMainWindow
