/*
 * Fills the parts of the Help menu that depend on hosting providers and carries out the menu's
 * commands. SetHelpMenu does the rebuild: by client type it either updates the single provider
 * entry or lists the installed profiles, and then builds the current provider's own entries.
 * Run-time entries keep their web address in the tag, where MenuHelp finds it by tool ID when one
 * is chosen. Addresses from provider profiles have to pass IsWebAddress before they are opened.
 */
#include "HelpMenu.h"

#include "FunctionLibrary/FileFunctions.h"
#include "FunctionLibrary/PathFunctions.h"
#include "FunctionLibrary/RegistryFunctions.h"
#include "Platform/Ui/CommandBar.h"
#include "core/BarTools.h"
#include "core/ProfileFolders.h"
#include "core/Settings.h"
#include "core/ToolIds.h"
#include "core/WebPages.h"
#include "cvWHP/WHP.h"
#include "mainwindow/ApplicationServices.h"
#include "mainwindow/ProgramModels.h"

#include <QDir>
#include <QUrl>

namespace TamselMainWindow {

namespace Tool = TamselCore::Tool;
using TamselCore::AddTool;
using TamselCore::FindTool;
using TamselCore::ToolOf;

namespace SettingsKey = TamselCore::SettingsKey;
using Platform::Ui::CommandBand;
using Platform::Ui::CommandTool;
using TamselCore::MakerWebPage;
using TamselCore::Settings;

namespace {

// An ID outside these five gives an empty string. MenuHelp calls this for the same five, so both
// lists of cases have to change together.
QString makerPage(TamselCore::ToolId tool) {
    switch (tool) {
    case Tool::MakerGallery:
        return MakerWebPage(QStringLiteral("/tamsel/client/center/gallery.asp"));
    case Tool::MakerNews:
        return MakerWebPage(QStringLiteral("/news/news.asp"));
    case Tool::MakerQuestions:
        return MakerWebPage(QStringLiteral("/tamsel/client/center/faq.asp"));
    case Tool::MakerFeedback:
        return MakerWebPage(QStringLiteral("/tamsel/client/support/feedback.asp"));
    case Tool::MakerHomePage:
        return MakerWebPage(QStringLiteral("/index.asp"));
    default:
        return QString();
    }
}

// Removes every tool after the first and empties the first (caption and address).
void resetBand(CommandBand& band) {
    // Goes from the end because removing a tool moves the later ones down, and counting up would
    // skip some: with three tools it removes 2, then 1. The band must have a first tool, whose
    // other settings, such as visibility, are left to the caller.
    for (int i = band.toolCount() - 1; i >= 1; --i)
        band.removeTool(i);
    band.tool(0).setCaption(QString());
    band.tool(0).setTag(QString());
}

} // namespace

// Spaces around the address do not count, and an empty one is refused. An address that begins with
// "mailto:" or "file:" gives false; a bare host name has no scheme and gives true.
bool HelpMenu::IsWebAddress(const QString& address) {
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty())
        return false;
    const QString scheme = QUrl(trimmed).scheme().toLower();
    return scheme.isEmpty() || scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

void HelpMenu::SetHelpMenu() {
    const Settings& settings = Settings::instance();
    QString defaultAddress;
    if (settings.ClientType == 1) {
        CommandBand& help = m_bar.band(QStringLiteral("mnuHelp"));
        CommandTool& provider = ToolOf(help, Tool::ProviderOnTheWeb);
        provider.setEnabled(m_models.ProgramWHP().MenuItems()->Count() > 0);
        // When the provider entry is hidden, the maker's entry starts the group in its place.
        ToolOf(help, Tool::MakerOnTheWebMenu).setBeginGroup(!provider.visible());
    } else {
        defaultAddress = BuildProviderList();
    }
    // Must come last, because it reads enabled states set above: that of the provider entry for
    // client type 1, otherwise those of the Help band's entries.
    SetHelpWHPMenuSubItems(defaultAddress);
}

// One entry per installed profile: the default provider first, then the others in the
// folder's order. Returns the default provider's address.
QString HelpMenu::BuildProviderList() {
    CommandBand& list = m_bar.band(QStringLiteral("mnuHelpWHP"));
    resetBand(list);
    QString defaultAddress;
    const QString defaultGuid =
        FunctionLibrary::RegReadValue(FunctionLibrary::HKEY_CURRENT_USER, SettingsKey::WHP,
                                      QStringLiteral("Default GUID"))
            .toString();
    {
        qint32 place = 0; // the default provider's entry, the first
        cvWHP::WHP scan;
        // The user's profiles and the shipped ones, a user copy in place of the shipped one.
        const QStringList files = TamselCore::ProfileFolders::ListProfileFiles();
        for (const QString& file : files) {
            // One object reads the profiles in turn, so the previous one's data is cleared first.
            scan.Clear();
            scan.setSaveLogo(false);
            if (scan.Load(file) != 0)
                continue;
            CommandTool* entry = nullptr;
            if (scan.Guid() == defaultGuid) {
                entry = &list.tool(0);
                defaultAddress = scan.WebURL();
            } else if (place + 1 < Tool::ProviderSites.size()) {
                // Raised before use, so the other providers start at index 1. With a range of 3
                // IDs, two of them get 1 and 2, and a third is skipped.
                ++place;
                entry = &AddTool(list, Tool::ProviderSites.at(place));
                entry->setCaption(scan.Name());
            } else {
                // The loop goes on instead of ending, since the default provider may still follow
                // and needs no new ID.
                continue; // no ID of the provider range left
            }
            entry->setCaption(scan.Name());
            entry->setTag(scan.WebURL());
            entry->setDescription(QStringLiteral("Visit ") + entry->caption() +
                                  QStringLiteral(" on the Web"));
            // The default provider's entry is enabled even without an address; the others need
            // one.
            entry->setEnabled(entry == &list.tool(0) || !entry->tag().isEmpty());
        }
    }
    CommandTool& first = list.tool(0);
    // resetBand keeps this tool, so it is hidden when no loaded profile matched the default GUID
    // and its caption is still empty.
    first.setVisible(!first.caption().isEmpty());
    ToolOf(m_bar.band(QStringLiteral("mnuHelp")), Tool::ProvidersOnTheWeb)
        .setEnabled(list.toolCount() > 1 || first.visible());
    if (list.toolCount() >= 2 && first.visible())
        list.tool(1).setBeginGroup(true);
    return defaultAddress;
}

void HelpMenu::SetHelpWHPMenuSubItems(const QString& szDefaultURL) {
    CommandBand& entries = m_bar.band(QStringLiteral("mnuHelpWHPMaintain"));
    resetBand(entries);
    entries.tool(0).setVisible(false);
    const auto items = m_models.ProgramWHP().MenuItems();
    if (items->Count() != 0) {
        CommandBand& help = m_bar.band(QStringLiteral("mnuHelp"));
        bool show = false;
        if (Settings::instance().ClientType == 1) {
            show = ToolOf(help, Tool::ProviderOnTheWeb).enabled();
        } else {
            // One enabled entry is enough; the entry at index 0 is not considered.
            for (int i = 1; i < help.toolCount() && !show; ++i)
                show = help.tool(i).enabled();
        }
        if (show) {
            qint32 n = 0;
            for (const auto& item : *items) {
                ++n;
                // The first item reuses the tool kept by resetBand and needs no new ID. Later
                // items take the ID at their own number: with a range of 4, items 2 and 3 get the
                // IDs at 2 and 3, and item 4 ends the loop.
                if (n >= 2 && n >= Tool::ProviderEntries.size())
                    break; // no ID of the entries' range left
                CommandTool& entry = n == 1 ? entries.tool(0) : AddTool(entries, Tool::ProviderEntries.at(n));
                entry.setCaption(item->Caption());
                entry.setTag(item->URL());
                entry.setDescription(item->Description());
                entry.setBeginGroup(item->SeparatorBar());
                entry.setEnabled(!entry.tag().isEmpty());
            }
        }
        // If show was false, the caption is still empty from resetBand and the tool stays hidden.
        entries.tool(0).setVisible(!entries.tool(0).caption().isEmpty());
    } else {
        // The kept first tool stays hidden here, and the single entry is a new tool. It is
        // disabled for client type 1, where SetHelpMenu passes an empty address.
        CommandTool& ours = AddTool(entries, Tool::ProviderEntries.at(1));
        ours.setCaption(QStringLiteral("Our Web Site"));
        ours.setTag(szDefaultURL);
        ours.setDescription(QStringLiteral("Visit Our Web Site"));
        ours.setEnabled(!szDefaultURL.isEmpty());
    }
}

void HelpMenu::MenuHelp(TamselCore::ToolId tool, QWidget*) {
    switch (tool) {
    case Tool::HelpContents:
        m_services.ShowHelp(0);
        return;
    case Tool::TipOfTheDay:
        m_services.ShowTip();
        return;
    case Tool::ProviderOnTheWeb:
        OpenProviderAddress(m_models.ProgramWHP().WebURL(), false);
        return;
    case Tool::MakerGallery:
    case Tool::MakerNews:
    case Tool::MakerQuestions:
    case Tool::MakerFeedback:
    case Tool::MakerHomePage:
        m_services.OpenWebPage(makerPage(tool), true, false);
        return;
    case Tool::About:
        m_services.ShowAbout();
        return;
    default:
        break;
    }
    // The provider entries: each range belongs to its own band.
    const bool provider = Tool::ProviderSites.contains(tool);
    const bool entry = Tool::ProviderEntries.contains(tool);
    if (!provider && !entry)
        return;
    CommandBand& band =
        m_bar.band(provider ? QStringLiteral("mnuHelpWHP") : QStringLiteral("mnuHelpWHPMaintain"));
    // The address is the one stored at the last rebuild, and an ID without an entry does nothing.
    // Provider sites pass true for the query, the current provider's own entries false.
    if (const CommandTool* found = FindTool(band, tool))
        OpenProviderAddress(found->tag(), provider);
}

// Addresses from provider profiles open only as web pages.
void HelpMenu::OpenProviderAddress(const QString& address, bool withQuery) {
    if (IsWebAddress(address))
        m_services.OpenWebPage(address.trimmed(), withQuery, false);
}

} // namespace TamselMainWindow
