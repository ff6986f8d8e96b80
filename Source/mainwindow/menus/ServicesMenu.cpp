#include "ServicesMenu.h"

#include "FunctionLibrary/FileFunctions.h"
#include "FunctionLibrary/PathFunctions.h"
#include "FunctionLibrary/RegistryFunctions.h"
#include "Platform/Ui/CommandBar.h"
#include "Platform/Ui/WaitCursor.h"
#include "core/ServiceCategories.h"
#include "core/Settings.h"
#include "core/ToolIds.h"
#include "core/WebPages.h"
#include "mainwindow/ApplicationServices.h"

#include <QIcon>

namespace TamselMainWindow {

namespace Tool = TamselCore::Tool;

namespace SettingsKey = TamselCore::SettingsKey;
using Platform::Ui::CommandBand;
using Platform::Ui::CommandTool;
using TamselCore::MakerWebPage;
using namespace FunctionLibrary;

void ServicesMenu::SetServicesMenu(qint32 lCategory, bool bFillItems) {
    CommandBand& items = m_bar.band(QStringLiteral("mnuServicesItems"));
    items.removeAllTools();
    const QString category = TamselCore::ServiceCategoryKey(lCategory);
    // Before the pointer entered any category there is none to fill.
    if (category.isEmpty())
        return;
    CommandTool& entry = m_bar.band(QStringLiteral("mnuServices")).toolById(lCategory);
    entry.setEnabled(false);
    entry.setSubBand(QString());

    RegKey key =
        RegOpenKeyPath(HKEY_CURRENT_USER, SettingsKey::AddIns + QStringLiteral("\\Services\\") + category);
    qint32 nextId = Tool::ServiceItems.first - 1;
    for (qint32 index = 0;; ++index) {
        const QString name = RegEnumSubKey(key, index);
        if (name.isEmpty())
            break;
        entry.setEnabled(true);
        entry.setSubBand(QStringLiteral("mnuServicesItems"));
        if (!bFillItems || nextId >= Tool::ServiceItems.last)
            continue;
        const QString path = key.path + QLatin1Char('\\') + name;
        const QString object = RegReadValue(HKEY_CURRENT_USER, path, QStringLiteral("Object")).toString();
        const QString caption = RegReadValue(HKEY_CURRENT_USER, path, QStringLiteral("Caption")).toString();
        if (object.isEmpty() || caption.isEmpty())
            continue;
        const QString folder = GetParentFolderName(GetCOMServerPath(object));
        const QString iconFile =
            FolderExists(folder) ? BuildPath(folder, QStringLiteral("icon.ico")) : QString();
        CommandTool& item = items.addTool(++nextId);
        item.setCaption(caption);
        item.setTag(object);
        if (!iconFile.isEmpty() && FileExists(iconFile))
            item.setPicture(QIcon(iconFile));
    }
    RegCloseKey(key);
}

void ServicesMenu::MenuServices(qint32 lToolID) {
    Platform::Ui::WaitCursor wait;
    if (lToolID == Tool::GetMoreServices) {
        m_services.OpenWebPage(MakerWebPage(QStringLiteral("/tamsel/client/center/services.asp")), true,
                               false);
        return;
    }
    const CommandTool* item = m_bar.band(QStringLiteral("mnuServicesItems")).findTool(lToolID);
    if (item && !item->tag().isEmpty())
        m_services.LoadAddIn(item->tag(), QString());
}

} // namespace TamselMainWindow
