// The provider side of the publishing wizard: the provider list, the provider's pages and
// plans, the history, keywords, tasks and options, and the customer account.
#include "frmPublish.h"

#include "ClientVersion.h"
#include "FunctionLibrary/ControlFunctions.h"
#include "FunctionLibrary/FormatFunctions.h"
#include "FunctionLibrary/ShellFunctions.h"
#include "FunctionLibrary/TextFunctions.h"
#include "PlanTerms.h"
#include "Platform/Html/Browser.h"
#include "Platform/OleDate.h"
#include "Platform/Ui/ModalDialogs.h"
#include "Platform/Ui/TreeWidgetView.h"
#include "core/CBrand.h"
#include "core/ProfileFolders.h"
#include "core/Settings.h"
#include "cvProj/Project.h"
#include "cvProj/Task.h"
#include "cvProj/Tasks.h"
#include "cvProj/WHPEvent.h"
#include "cvProj/WHPEvents.h"
#include "cvWHP/Feature.h"
#include "cvWHP/Offering.h"
#include "cvWHP/Plan.h"
#include "cvWHP/Price.h"
#include "cvWHP/WHP.h"
#include "project/ErrorTrap.h"
#include "project/ExplorerHost.h"
#include "project/MainWindowHost.h"
#include "project/ProgramObjects.h"
#include "project/ProviderProfile.h"
#include "project/TaskList.h"
#include "publishing/transfer/OpenFtpSession.h"
#include "publishing/transfer/ProfileUpdate.h"
#include "publishing/web/CCustRequest.h"
#include "publishing/web/CustomerRecord.h"
#include "publishing/web/frmSignUp.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTreeWidget>
#include <QUrl>
#include <algorithm>

using FunctionLibrary::FormatDateByName;
using FunctionLibrary::QuoteText;
using Platform::Ui::msgBox;
using TamselCore::Settings;
using TamselProject::TheProject;
using TamselProject::TheWHP;
using TamselProject::trapErrors;
using TamselPublishing::Transfer::ProgramFtpObject;
using TamselPublishing::Transfer::UpdateWHPProfile;
using TamselPublishing::Web::CCustRequest;
using TamselPublishing::Web::frmSignUp;
using TamselPublishing::Web::GetCustomerGUID;
using TamselPublishing::Web::GetCustomerRecord;
using TamselPublishing::Web::NewerProfileAvailable;

namespace TamselPublishing {

namespace {

using FolderNameAsker = std::function<QString(QWidget*, const QString&, const QString&)>;
// Keeps the wizard in step with the chosen provider. PopulateWHPs fills the box and m_whpGuids,
// ResetWHP decides which provider to start with, and SelectWHP and cboWHP_Click lead to
// SetWHPInfo, which loads the profile into the shared TheWHP object and then shows its pages,
// plans and keywords. Much of the remaining code reads TheWHP, so the profile must be loaded
// first. ActivateCustomer later fetches the account for m_szCustomerGUID and keeps the request in
// m_objCustomer until the provider or customer changes. History, earlier plan and keywords come
// from the project's publication events.
FolderNameAsker& folderNameAsker() {
    static FolderNameAsker asker;
    return asker;
}
// The function object is created empty at the first call and lives until the program ends.
// Returning a reference lets the setter replace it in place.
std::function<void(QWidget*)>& profileMaintenance() {
    static std::function<void(QWidget*)> dialog;
    return dialog;
}
std::function<void(QWidget*)>& domainCheck() {
    static std::function<void(QWidget*)> dialog;
    return dialog;
}

// A missing list gives an empty text, just as an empty list does.
QString offeringList(const std::shared_ptr<cvWHP::Offerings>& offerings) {
    QStringList names;
    if (offerings)
        for (const auto& offering : *offerings)
            names << offering->Name();
    return names.join(QStringLiteral(", "));
}

QString profileVersionText(const cvWHP::WHP& whp) {
    return QStringLiteral("%1.%2.%3")
        .arg(whp.VersionMajor())
        .arg(whp.VersionMinor())
        .arg(whp.VersionRevision());
}

// The full path of a keyword node: its text after its ancestors', joined with "|".
QString keywordPath(const QTreeWidgetItem* node) {
    QStringList parts;
    // The walk goes from the node up to its root, so each text is put in front: "Books" under
    // "Shops" gives "Shops|Books".
    for (; node; node = node->parent())
        parts.prepend(node->text(0));
    return parts.join(QLatin1Char('|'));
}

// The order is depth first, a parent before its children, and includes nodes that are collapsed or
// hidden.
QList<QTreeWidgetItem*> allNodes(QTreeWidget* tree) {
    QList<QTreeWidgetItem*> nodes;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        nodes << *it;
    return nodes;
}

// A row whose columns of dates and numbers sort by their values, not by their texts.
constexpr int SortValueRole = Qt::UserRole + 10;
// ShowHistory stores the values under SortValueRole; a column without them falls back to the usual
// text order.
class ValueSortedRow : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // Compared as texts, "10" would come before "9"; compared as stored numbers, 9 comes first.
    // Both rows need a value for this, otherwise the base class decides.
    bool operator<(const QTreeWidgetItem& other) const override {
        // A row that is not in a tree yet has no sort column, so column 0 is taken.
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        const QVariant mine = data(column, SortValueRole);
        const QVariant theirs = other.data(column, SortValueRole);
        if (mine.isValid() && theirs.isValid())
            return mine.toDouble() < theirs.toDouble();
        return QTreeWidgetItem::operator<(other);
    }
};

// Escaping turns quotes inside the value into entities, so an address or path that contains one
// doesn't end the attribute early.
QString htmlAttribute(const QString& value) {
    return QLatin1Char('"') + value.toHtmlEscaped() + QLatin1Char('"');
}

} // namespace

// A later call replaces the earlier function, and an empty function takes the dialog away again.
// The same holds for the two setters below.
void frmPublish::SetFolderNameAsker(FolderNameAsker asker) {
    folderNameAsker() = std::move(asker);
}
void frmPublish::SetProfileMaintenance(std::function<void(QWidget*)> dialog) {
    profileMaintenance() = std::move(dialog);
}
void frmPublish::SetDomainCheck(std::function<void(QWidget*)> dialog) {
    domainCheck() = std::move(dialog);
}
// True once a function that isn't empty has been handed over, so a caller can find out beforehand
// whether runDomainCheck would do something.
bool frmPublish::hasDomainCheck() {
    return bool(domainCheck());
}
bool frmPublish::hasProfileMaintenance() {
    return bool(profileMaintenance());
}

// Without a handed-over dialog a plain input box asks for the name. If that box returns no value
// the result is an empty string, so callers can't tell it from an empty name.
QString askFolderName(QWidget* owner, const QString& caption, const QString& name) {
    if (folderNameAsker())
        return folderNameAsker()(owner, caption, name);
    return Platform::Ui::inputBox(QStringLiteral("Name:"), caption, name, owner).value_or(QString());
}

// Does nothing when no dialog was handed over.
void runDomainCheck(QWidget* owner) {
    if (domainCheck())
        domainCheck()(owner);
}

// ---- the provider list ----

void frmPublish::PopulateWHPs() {
    trapErrors(QStringLiteral("Publish.PopulateWHPs"), [this] {
        SetWaitingStatus(QStringLiteral("Initializing loading conditions."));
        cboWHP->clear();
        SetWaitingStatus(QStringLiteral("Sorting web hosting Information."));
        struct Entry {
            QString name;
            QString guid;
        };
        // Names and GUIDs are copied out because forEachUsableProfile loads the next file into the
        // same profile object.
        QList<Entry> entries;
        forEachUsableProfile([&](const QString&, const cvWHP::WHP& profile) {
            entries.append({profile.Name(), profile.Guid()});
        });
        // Without a usable profile the box stays empty, even without "(none)"; ResetWHP takes the
        // empty box as a sign that there is nothing to select.
        if (!entries.isEmpty()) {
            // Letter case is ignored, and profiles with equal names keep the order in which their
            // files were listed.
            std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
                return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
            });
            // Slot 0 holds the empty GUID that belongs to "(none)". The data of each row is its
            // slot in this list, so GetWHPGUID can translate it.
            m_whpGuids = {QString()};
            cboWHP->addItem(QStringLiteral("(none)"), 0);
            for (const Entry& entry : entries) {
                // The size is read before the GUID is appended: the first profile finds a size of
                // 1, gets 1 as its data, and its GUID then lands in slot 1.
                cboWHP->addItem(entry.name, int(m_whpGuids.size()));
                m_whpGuids << entry.guid;
            }
        }
        SetWaitingStatus(QStringLiteral("Web host information successfully entered."));
    });
}

// Fills a list with check boxes instead of the combo box. The check mark shows the default
// provider, and the rows are added in file order, without the sorting done for the box.
void frmPublish::PopulateWHPs(QTreeWidget* list) {
    trapErrors(QStringLiteral("Publish.PopulateWHPs"), [this, list] {
        SetWaitingStatus(QStringLiteral("Initializing loading conditions."));
        list->clear();
        SetWaitingStatus(QStringLiteral("Sorting web hosting Information."));
        const QString defaultGuid = Settings::instance().DefaultWHPGUID;
        forEachUsableProfile([&](const QString& file, const cvWHP::WHP& profile) {
            auto* item = new QTreeWidgetItem(list);
            SetProfileListItem(item, file, profile);
            item->setCheckState(0, profile.Guid().compare(defaultGuid, Qt::CaseInsensitive) == 0
                                       ? Qt::Checked
                                       : Qt::Unchecked);
        });
        SetWaitingStatus(QStringLiteral("Web host information successfully entered."));
    });
}

// The position of a text in this list is its column, so the order must match the headers of the
// list that receives the row.
void frmPublish::SetProfileListItem(QTreeWidgetItem* item, const QString& file, const cvWHP::WHP& profile) {
    const QStringList texts{QFileInfo(file).fileName(),
                            profile.Name(),
                            profile.Community(),
                            profile.City(),
                            profile.State(),
                            profile.Country(),
                            profile.PublishingWebURL(),
                            profile.UpdateFTPURL(),
                            FormatDateByName(profile.Updated(), 0)};
    for (int column = 0; column < texts.size(); ++column)
        item->setText(column, texts.at(column));
    // Column 0 shows just the file name. The GUID and the full path are therefore kept as data on
    // the row, where other code can read them back.
    item->setData(0, Qt::UserRole, profile.Guid());
    item->setData(0, ProfileFileRole, file);
}

// Calls take once for each profile that the settings allow and that loads properly. The profile
// passed is reused for the next file, so take must copy whatever it wants to keep and not hold on
// to the reference.
void frmPublish::forEachUsableProfile(const std::function<void(const QString&, const cvWHP::WHP&)>& take) {
    const Settings& settings = Settings::instance();
    cvWHP::WHP profile;
    for (const QString& file : TamselCore::ProfileFolders::ListProfileFiles()) {
        const QFileInfo info(file);
        if (info.suffix().compare(QLatin1String("cwh"), Qt::CaseInsensitive) != 0)
            continue;
        const QString base = info.completeBaseName();
        // With a client type other than 0 just the default provider's file passes, and here letter
        // case counts.
        if (settings.ClientType != 0 && base != settings.DefaultWHPGUID)
            continue;
        // A support value of 0 lets the files through, 1 lets only the default provider's file
        // through, and other values refuse every file.
        if (settings.WHPSupport == 1) {
            if (base.compare(settings.DefaultWHPGUID, Qt::CaseInsensitive) != 0)
                continue;
        } else if (settings.WHPSupport != 0) {
            continue;
        }
        // Load returns 0 on success. The GUID inside must also equal the file name without its
        // extension, so a copy of a profile saved under another name is skipped and a provider
        // isn't listed twice because of it.
        if (profile.Load(file) != 0 || profile.Guid().compare(base, Qt::CaseInsensitive) != 0)
            continue;
        SetWaitingStatus(QStringLiteral("Loading... ") + profile.Name() + QStringLiteral("."));
        take(file, profile);
    }
}

// An index outside the list gives an empty GUID. A box without a current row has no data, which
// reads as 0 and so leads to the empty GUID of "(none)".
QString frmPublish::GetWHPGUID(int index) const {
    return index >= 0 && index < m_whpGuids.size() ? m_whpGuids.at(index) : QString();
}

// The result says whether the box has a current row, not whether the GUID was found: with an
// unknown GUID the old row stays and the result is still true. ResetWHP therefore compares the
// GUIDs once more.
bool frmPublish::SelectWHP(const QString& guid) {
    if (!guid.isEmpty()) {
        for (int i = 0; i < cboWHP->count(); ++i) {
            if (GetWHPGUID(cboWHP->itemData(i).toInt()) == guid) {
                cboWHP->setCurrentIndex(i);
                // The handler is called directly because the profile must be loaded before this
                // method returns.
                cboWHP_Click();
                break;
            }
        }
    }
    return cboWHP->currentIndex() >= 0;
}

// Drops what belongs to the former provider before loading the new one: the folder state, the
// description, the logo and the customer record.
void frmPublish::cboWHP_Click() {
    trapErrors(QStringLiteral("Publish.cboWHP_Click"), [this] {
        tabWHP->setCurrentIndex(0);
        m_bFoldersLoaded = false;
        tvwFoldersTag.clear();
        txtDesc->clear();
        dhtmlLogo->setDocumentHTML(QStringLiteral(" "));
        // Must be read before SetWHPInfo, which loads the new profile over the shared object.
        const QString previous = TheWHP().Guid();
        // Without this reset ActivateCustomer would take the former provider's account as already
        // loaded and make no request.
        m_objCustomer.reset();
        if (providerChosen()) {
            SetWHPInfo();
            // Choosing the same provider again keeps the folder tree's nodes; a different
            // provider's folders would be wrong here.
            if (TheWHP().Guid() != previous)
                tvwFolders->clear();
            m_szCustomerGUID = GetCustomerGUID(TheWHP().Guid());
        } else {
            // With "(none)" the shared provider is emptied too, so code that tests its GUID, such
            // as ActivateCustomer, sees that no provider is chosen.
            TheWHP().Clear();
            cboPlan->setCurrentIndex(-1);
            m_szCustomerGUID.clear();
        }
        cmdPublish[0]->setEnabled(providerChosen());
        picStep_Click(1);
    });
}

// Maintenance may have added, changed or removed profiles, so the box is rebuilt from the files.
// That loses the selection, and ResetWHP makes a new one from the project's history or the
// default.
void frmPublish::cmdWHP_Click() {
    if (profileMaintenance())
        profileMaintenance()(this);
    // Handles waiting events, such as repainting where the dialog was, before the files are read.
    QCoreApplication::processEvents();
    PopulateWHPs();
    ResetWHP();
}

// Also called by ActivateCustomer after a profile update, to read the same provider's file again.
// It relies on the box's current row and not on the GUID now in TheWHP.
void frmPublish::SetWHPInfo() {
    trapErrors(QStringLiteral("Publish.SetWHPInfo"), [this] {
        // Cleared before the checks, so a missing choice or a profile that fails to load leaves no
        // plans of another provider in the box.
        cboPlan->clear();
        if (cboWHP->currentIndex() < 0)
            return;
        const QString guid = GetWHPGUID(cboWHP->currentData().toInt());
        if (guid.isEmpty() || TamselProject::LoadWHPProfile(guid) != 0)
            return;
        cvWHP::WHP& whp = TheWHP();
        // Without a logo file the pane is left alone; cboWHP_Click has already blanked it when a
        // provider is chosen.
        if (QFileInfo(whp.LogoFilename()).isFile()) {
            const QString link = QStringLiteral("<A href=") + htmlAttribute(whp.WebURL()) + QLatin1Char('>');
            dhtmlLogo->setDocumentHTML(
                QStringLiteral("<BODY topMargin=0 leftMargin=0>") + link +
                QStringLiteral("<IMG border=0 src=") +
                htmlAttribute(QUrl::fromLocalFile(whp.LogoFilename()).toString()) +
                QStringLiteral(" width=150 height=150></A><P align=center><FONT size=1 "
                               "face=Verdana>") +
                link + QStringLiteral("More info...</A></FONT></P></BODY>"));
        }
        txtDesc->setPlainText(whp.Description());
        lvwInfo->clear();
        // The array size has to follow the number of rows: too small doesn't compile, and too
        // large adds blank rows at the end.
        const std::array<std::pair<const char*, QString>, 22> rows{{
            {"Community", whp.Community()},
            {"General Web Address", whp.WebURL()},
            {"Payment Methods", offeringList(whp.PaymentMethods())},
            {"Technologies Supported", offeringList(whp.Technologies())},
            {"Services Offered", offeringList(whp.Services())},
            {"Industries Served", offeringList(whp.Industries())},
            {"Languages Spoken", offeringList(whp.Languages())},
            {"City", whp.City()},
            {"State", whp.State()},
            {"Country", whp.Country()},
            {"Sales E-mail", whp.SalesEmail()},
            {"Sales Web Address", whp.SalesWebURL()},
            {"Sales Toll Free Phone", whp.SalesTollFreePhone()},
            {"Sales Phone", whp.SalesPhone()},
            {"Sales FAX", whp.SalesFax()},
            {"Support E-mail", whp.SupportEmail()},
            {"Support Web Address", whp.SupportWebURL()},
            {"Support Toll Free Phone", whp.SupportTollFreePhone()},
            {"Support Phone", whp.SupportPhone()},
            {"Support FAX", whp.SupportFax()},
            {"Version", profileVersionText(whp)},
            {"Updated", FormatDateByName(whp.Updated(), 0)},
        }};
        for (const auto& [name, value] : rows) {
            auto* row = new QTreeWidgetItem(lvwInfo, {QString::fromLatin1(name), value});
            row->setIcon(0, TamselProject::mainWindowHost().MainWindowImage(68));
        }
        txtTerms->setPlainText(whp.Terms());
        // Keep the profile's order here, since LoadHostingPlan uses the row number to find the
        // plan; sorting the names would show the wrong prices.
        for (const auto& plan : *whp.Plans())
            cboPlan->addItem(plan->Name());
        // ResetPlan selects a row and shows its plan, so it has to wait until the names are in the
        // box.
        if (cboPlan->count() > 0)
            ResetPlan();
        tvwKeywords->clear();
        Platform::Ui::TreeWidgetView keywords(tvwKeywords);
        // The check marks are the user's choice of keywords: ResetKeywords sets them and
        // GetSearchKeywords reads them.
        keywords.setCheckboxes(true);
        whp.DisplayKeywords(keywords);
        if (tvwKeywords->topLevelItemCount() > 0)
            ResetKeywords();
    });
}

// Runs each time a profile with plans is loaded, so a choice the user made in the box is replaced
// by the one worked out here.
void frmPublish::ResetPlan() {
    int defaultPlan = 0;
    int position = 1;
    for (const auto& plan : *TheWHP().Plans()) {
        if (plan->DefaultPlan()) {
            defaultPlan = position;
            break;
        }
        ++position;
    }
    // No default leaves 0 and chooses row 0; a default at position 2 chooses row 1.
    int index = defaultPlan > 0 ? defaultPlan - 1 : 0;
    const auto events = TheProject().WHPEvents();
    if (events->Count() > 0) {
        // The most recent event is the last item, and since items count from 1 its number equals
        // the count.
        const int match = cboPlan->findText(events->Item(events->Count())->Plan(), Qt::MatchExactly);
        if (match >= 0)
            index = match;
    }
    cboPlan->setCurrentIndex(index);
    LoadHostingPlan();
}

// The three views are emptied first, so they show nothing of the former plan if the method returns
// early.
void frmPublish::LoadHostingPlan() {
    trapErrors(QStringLiteral("Publish.LoadHostingPlan"), [this] {
        txtPlanDesc->clear();
        lvwPrices->clear();
        lvwFeatures->clear();
        const int selected = cboPlan->currentIndex();
        if (selected < 0)
            return;
        const auto plans = TheWHP().Plans();
        // Item(selected + 1) bridges the row numbers from 0 and the plan numbers from 1. The
        // comparison with the count keeps a row without a plan from asking for an item past the
        // end.
        m_objPlan = selected < plans->Count() ? plans->Item(selected + 1) : nullptr;
        if (!m_objPlan) {
            msgBox(QStringLiteral("The ") + QuoteText(cboPlan->currentText()) +
                       QStringLiteral(" hosting plan could not be accessed.\r\n\r\nPlease update the ") +
                       QuoteText(TheWHP().Name()) +
                       QStringLiteral(" Web Hosting Provider profile and try again."),
                   Platform::Ui::vbCritical, lblStep[2]->text(), this);
            // Without a plan there is no Web page for the button to open.
            cmdPlan->setEnabled(false);
            return;
        }
        txtPlanDesc->setPlainText(m_objPlan->Description());
        for (const auto& price : *m_objPlan->Prices()) {
            const qint32 format = price->CurrencyFormat().toInt();
            const QString amount = FunctionLibrary::FormatValue(price->PriceValue(), format).toString();
            const QString setup = FunctionLibrary::FormatValue(price->Setup(), format).toString();
            auto* row = new QTreeWidgetItem(lvwPrices, {price->CurrencyName() + QLatin1Char(' ') + amount,
                                                        GetPeriodName(qint32(price->Term())).toString(),
                                                        price->CurrencyName() + QLatin1Char(' ') + setup,
                                                        price->Description()});
            row->setIcon(0, TamselProject::mainWindowHost().MainWindowImage(69));
        }
        cmdPlan->setEnabled(!m_objPlan->WebURL().isEmpty());
        const auto quantity = [](qint32 value) {
            return value == -1 ? QStringLiteral("unlimited") : QString::number(value);
        };
        for (const auto& feature : *m_objPlan->Features())
            new QTreeWidgetItem(lvwFeatures, {feature->Name(), quantity(feature->StandardQuantity()),
                                              quantity(feature->OptionalQuantity()), QString()});
    });
}

// ---- the initial provider ----

// Where the project was published last: the provider or server, the moment and the folder.
QString frmPublish::lastPublishedText() const {
    const auto events = TheProject().WHPEvents();
    if (events->Count() == 0)
        return QStringLiteral("(never published)");
    const auto latest = events->Item(events->Count());
    // With a folder the text reads like: Host A on (date) to Web site folder "shop". Without one
    // it ends after the date and has no full stop.
    return latest->WHPName() + QStringLiteral(" on ") + FormatDateByName(latest->Published(), 12) +
           (latest->CustomerFolder().isEmpty()
                ? QString()
                : QStringLiteral(" to Web site folder ") + QuoteText(latest->CustomerFolder()) +
                      QStringLiteral("."));
}

// Picks the starting provider in this order: the one of the project's latest publication, if the
// client type allows it, then the default from the settings, then "(none)". A message follows if
// the wanted profile isn't in the box.
void frmPublish::ResetWHP() {
    trapErrors(QStringLiteral("Publish.ResetWHP"), [this] {
        const Settings& settings = Settings::instance();
        lblLastPublished[1]->setText(lastPublishedText());
        QString guid = settings.DefaultWHPGUID;
        QString name = settings.DefaultWHPName;
        bool found = false;
        if (cboWHP->count() > 0) {
            const auto events = TheProject().WHPEvents();
            std::shared_ptr<cvProj::WHPEvent> last;
            // Goes back from the newest event and skips those without a provider GUID, because
            // they name no profile that could be selected.
            for (int i = events->Count(); i >= 1 && !last; --i)
                if (!events->Item(i)->WHPGUID().isEmpty())
                    last = events->Item(i);
            if (last) {
                // Client types other than 0 stay with the default provider from the settings, but
                // still take over the customer folder of the last publication.
                if (settings.ClientType == 0) {
                    guid = last->WHPGUID();
                    name = last->WHPName();
                }
                m_szCustomerFolder = last->CustomerFolder();
                // A project last published with the trial profile starts with the default provider
                // instead.
                if (guid == TamselCore::ProfileFolders::TrialProfileGuid) {
                    guid = settings.DefaultWHPGUID;
                    name = settings.DefaultWHPName;
                }
            }
            if (!guid.isEmpty()) {
                found = SelectWHP(guid);
                // ActivateCustomer sets this flag when a profile update fails. The fallback and
                // the messages below are then left out.
                if (m_bProfileUpdateFailed)
                    return;
                if (!found) {
                    cboWHP->setCurrentIndex(0);
                    cboWHP_Click();
                }
            } else if (settings.ClientType == 0) {
                // Client type 0 may work without a default provider, so "(none)" counts as a valid
                // result here and no message appears.
                cboWHP->setCurrentIndex(0);
                cboWHP_Click();
                found = true;
            }
            // Catches the case in which SelectWHP kept an old row. If the wanted GUID isn't listed
            // and the box stands on "(none)", SelectWHP returns true, but the row's GUID is empty
            // and differs, so found becomes false.
            if (found && GetWHPGUID(cboWHP->currentData().toInt()) != guid && !guid.isEmpty())
                found = false;
        }
        if (found)
            return;
        const QString q = name.isEmpty() ? QStringLiteral("unknown") : QuoteText(name);
        // Client type 1 is tied to its one provider, so the text says that publishing is disabled;
        // the others are sent to the provider's site.
        if (settings.ClientType == 1)
            msgBox(QStringLiteral("The Web Hosting Provider profile required to publish to ") + q +
                       QStringLiteral(
                           " is not available. Publishing has been disabled.\r\n\r\nPlease re-install ") +
                       TamselCore::CBrand::instance().FormCaption() +
                       QStringLiteral(" to restore the profile and enable publishing."),
                   Platform::Ui::vbCritical, QStringLiteral("Publish"), this);
        else
            msgBox(QStringLiteral("The default ") + q +
                       QStringLiteral(
                           " Web Hosting Provider profile is not available.\r\n\r\nPlease visit the ") +
                       q + QStringLiteral(" Web site for instructions on re-installing this profile."),
                   Platform::Ui::vbExclamation, QStringLiteral("Publish"), this);
    });
}

// ---- history, keywords, tasks, options ----

// The publications, newest first; each column as wide as its widest text.
void frmPublish::ShowHistory() {
    trapErrors(QStringLiteral("Publish.ShowHistory"), [this] {
        lvwHistory->clear();
        // The event's code 0, 1 or 2 is the index into these texts; another code leaves the cell
        // blank.
        static const std::array<const char*, 3> contents{"All", "Changed", "Selected"};
        for (const auto& event : *TheProject().WHPEvents()) {
            const qint32 content = event->ContentPublished();
            auto* row = new ValueSortedRow(
                lvwHistory,
                QStringList{FormatDateByName(event->Published(), 0), event->WHPName(), event->Plan(),
                            event->PublishedWebURL(),
                            content >= 0 && content <= 2 ? QString::fromLatin1(contents[size_t(content)])
                                                         : QString(),
                            QString::number(event->ProjectPages()),
                            FunctionLibrary::FormatByteSize(float(event->ProjectSize())),
                            event->PublishOn() <= 0 ? QStringLiteral("no")
                                                    : FormatDateByName(double(event->PublishOn()), 3)});
            // Columns 0, 5, 6 and 7 show formatted texts, so their numbers are stored beside them
            // for ValueSortedRow. A new date or number column needs its value here too, or it
            // sorts by its text.
            row->setData(0, SortValueRole, event->Published());
            row->setData(5, SortValueRole, event->ProjectPages());
            row->setData(6, SortValueRole, event->ProjectSize());
            // Values of 0 or less are shown as "no" and stored as 0, so these rows sort together,
            // before the real dates in ascending order.
            row->setData(7, SortValueRole, std::max(0.0, double(event->PublishOn())));
            row->setIcon(0, TamselProject::mainWindowHost().MainWindowImage(1));
        }
        // Sorting comes after the values are stored, because the comparison reads them; the first
        // row is then the newest publication and is selected.
        lvwHistory->sortItems(0, Qt::DescendingOrder);
        if (lvwHistory->topLevelItemCount() > 0)
            lvwHistory->setCurrentItem(lvwHistory->topLevelItem(0));
        // Client type 1 publishes to one provider, so the provider column would repeat the same
        // name.
        lvwHistory->setColumnHidden(1, Settings::instance().ClientType == 1);
        // Widths are measured last, when the rows are filled.
        for (int column = 0; column < lvwHistory->columnCount(); ++column)
            lvwHistory->resizeColumnToContents(column);
    });
}

// Compares with m_szPlan, which copyAccount takes from the customer's record, so the answer has
// meaning only after ActivateCustomer has loaded the account.
bool frmPublish::IsPlanChanged(QString& plan, float& published) const {
    // Only this provider's latest publication counts: the question is about a change since then.
    const auto events = TheProject().WHPEvents();
    for (int i = events->Count(); i >= 1; --i) {
        const auto event = events->Item(i);
        // Events of other providers are passed over; the first one that fits ends the search,
        // whichever way the comparison goes.
        if (event->WHPGUID() != TheWHP().Guid())
            continue;
        if (event->Plan().compare(m_szPlan, Qt::CaseInsensitive) == 0)
            return false;
        plan = event->Plan();
        published = float(event->Published());
        return true;
    }
    return false;
}

// Puts back the check marks of the latest publication. It adds marks and removes none, so it
// expects the freshly built tree that SetWHPInfo provides.
void frmPublish::ResetKeywords() {
    const auto events = TheProject().WHPEvents();
    if (events->Count() == 0)
        return;
    // Reads the format that GetSearchKeywords writes: "Shops|Books*Travel*" splits into
    // "Shops|Books", "Travel" and an empty part after the last star, which the loop skips.
    const QStringList parts = events->Item(events->Count())->SearchCategories().split(QLatin1Char('*'));
    const QList<QTreeWidgetItem*> nodes = allNodes(tvwKeywords);
    // Keeps the tree from reporting these check marks as if the user had made them.
    const QSignalBlocker block(tvwKeywords);
    for (const QString& part : parts) {
        if (part.isEmpty())
            continue;
        for (QTreeWidgetItem* node : nodes) {
            // The whole path must match, so equal words under different parents stay apart. A
            // keyword that the profile no longer has finds no node and is dropped.
            if (keywordPath(node) != part)
                continue;
            node->setCheckState(0, Qt::Checked);
            node->setExpanded(true);
            if (part.contains(QLatin1Char('|')) && node->parent())
                node->parent()->setExpanded(true);
            break;
        }
    }
    // Brings the top of the tree back into view after the branches were opened.
    if (!nodes.isEmpty())
        tvwKeywords->scrollToItem(nodes.first());
}

// Writes the path of every checked node with a star after it, the last one included. Nodes that
// are partly checked don't count.
QString frmPublish::GetSearchKeywords() const {
    QString keywords;
    for (QTreeWidgetItem* node : allNodes(tvwKeywords))
        if (node->checkState(0) == Qt::Checked)
            keywords += keywordPath(node) + QLatin1Char('*');
    return keywords;
}

// The wizard's task list has the columns of the main window's task list: their texts, widths
// and alignments.
void frmPublish::copyTaskListLayout() {
    const QTreeWidget* main = TamselProject::explorerHost().TaskList();
    // Without the main list the columns stay as they are; the tasks can still be added.
    if (!main)
        return;
    const QTreeWidgetItem* header = main->headerItem();
    lvwTasks->setColumnCount(main->columnCount());
    QTreeWidgetItem* copy = lvwTasks->headerItem();
    for (int column = 0; column < main->columnCount(); ++column) {
        copy->setText(column, header->text(column));
        copy->setTextAlignment(column, Qt::Alignment(header->textAlignment(column)));
        lvwTasks->setColumnWidth(column, main->columnWidth(column));
    }
}

void frmPublish::LoadPublishingTasks() {
    trapErrors(QStringLiteral("Publish.LoadPublishingTasks"), [this] {
        lvwTasks->clear();
        copyTaskListLayout();
        // A task is listed if it depends on publishing and its status isn't 3.
        for (const auto& task : *TheProject().Tasks())
            if (task->PublishingDependent() && task->Status() != 3)
                TamselProject::AddTaskListItem(task, true, lvwTasks);
        // With no such task both the list and its label disappear, so the page shows no empty box.
        const bool any = lvwTasks->topLevelItemCount() > 0;
        lvwTasks->setVisible(any);
        lblTasks->setVisible(any);
    });
}

// Clearing the box by hand warns what the user gives up; the address box is usable only while
// the box is checked.
void frmPublish::chkEmailStatus_Click() {
    // The warning needs an enabled box. chkSaveToDisk_Click disables the box before it clears it,
    // so that change brings no warning.
    if (!chkEmailStatus->isChecked() && chkEmailStatus->isEnabled())
        msgBox(QStringLiteral("If you choose not to have the publishing status e-mailed to you, you will not "
                              "be notified of your published Web site address and other relevant "
                              "information."),
               Platform::Ui::vbExclamation, caption(), this);
    FunctionLibrary::EnableControl(txtEmail, chkEmailStatus->isChecked() && chkEmailStatus->isEnabled());
}

// A box that is checked and enabled means publishing to disk, which rules out the e-mail. If the
// box is disabled, neither the folder nor the e-mail is available.
void frmPublish::chkSaveToDisk_Click() {
    const bool toDisk = chkSaveToDisk->isChecked() && chkSaveToDisk->isEnabled();
    const bool emailPossible = !toDisk && chkSaveToDisk->isEnabled();
    // The box is checked again when it becomes usable and cleared when it stops being so; a
    // choice the user made in between stays.
    if (emailPossible != chkEmailStatus->isEnabled()) {
        // Enable or disable first, then set the check mark: in the other order, clearing a box
        // that is still enabled could bring up the warning of chkEmailStatus_Click.
        chkEmailStatus->setEnabled(emailPossible);
        chkEmailStatus->setChecked(emailPossible);
    }
    // Called even if nothing changed above, so that the address box follows the current state.
    chkEmailStatus_Click();
    lblPublishFolder->setEnabled(toDisk);
    FunctionLibrary::EnableControl(txtPublishFolder, toDisk);
    cmdBrowse->setEnabled(toDisk);
}

void frmPublish::cmdBrowse_Click() {
    const QString folder = FunctionLibrary::BrowseForFolder(
        this, QStringLiteral("Select publishing folder..."), txtPublishFolderTag);
    // An empty result means that no folder was chosen, and the former one stays.
    if (folder.isEmpty())
        return;
    // The tag has to be set before fitPathBoxes runs, so that the boxes are fitted to the new
    // folder.
    txtPublishFolderTag = folder;
    fitPathBoxes();
}

// Takes the date as a parameter and doesn't read the calendar, so it can also be called directly
// to set the label and tag.
void frmPublish::dtpPostDated_DateClick(const QDate& date) {
    const QString longDate = FormatDateByName(Platform::OleDate::fromDateTime(date.startOfDay()), 1);
    lblPostDated[2]->setText(date == QDate::currentDate() ? QStringLiteral("Today: ") + longDate : longDate);
    // Ten significant digits keep the day number free of an exponent: day 45658 is stored as
    // "45658".
    dtpPostDatedTag =
        QString::number(double(float(Platform::OleDate::fromDateTime(date.startOfDay()))), 'g', 10);
}

// ---- the customer account ----

qint32 frmPublish::GetCustomerInfo() {
    trapErrors(QStringLiteral("Publish.GetCustomerInfo"), [this] {
        m_szCustomerGUID = GetCustomerGUID(TheWHP().Guid());
        if (m_szCustomerGUID.isEmpty()) {
            const qint32 result = CustomerSignUp();
            // The news of a newer profile also counts as a completed sign-up, so the stored GUID
            // is read again in both cases.
            if (result == 0 || result == NewerProfileAvailable)
                m_szCustomerGUID = GetCustomerGUID(TheWHP().Guid());
        }
        // A record fetched earlier may belong to another customer, so the next ActivateCustomer
        // has to request it again.
        m_objCustomer.reset();
    });
    return 0;
}

// An error caught while the dialog is set up or open takes precedence over the dialog's own
// result.
qint32 frmPublish::CustomerSignUp() {
    qint32 result = 0;
    const qint32 error = trapErrors(QStringLiteral("Publish.CustomerSignUp"), [this, &result] {
        frmSignUp dialog(this);
        const QString q = QuoteText(TheWHP().Name());
        dialog.lblMessage->setText(
            QStringLiteral("Your customer information is not available, and is required to publish to ") + q +
            QStringLiteral(". You can sign up as a new customer, or if you have previously signed up with ") +
            q + QStringLiteral(" you can activate your customer information."));
        dialog.lblAction[0]->setText(
            QStringLiteral("Click this button to sign up with ") + q +
            QStringLiteral(". Click only if you have not previously signed up as a "
                           "customer with ") +
            q +
            QStringLiteral(". Once you have signed up, you will have to activate  your "
                           "customer information so that you may publish."));
        dialog.lblAction[1]->setText(
            QStringLiteral("Click this button to activate your customer information only "
                           "if you have previously signed up as a customer with ") +
            q + QStringLiteral(".This will allow you to browse and publish your Web site."));
        dialog.exec();
        // The dialog leaves its result as a number in its Tag, which must be read before the
        // dialog goes out of scope.
        result = dialog.Tag.toInt();
    });
    return error != 0 ? error : result;
}

// A new customer record request, broken off by the waiting panel's Cancel.
void frmPublish::newCustomerRequest() {
    // Assigning a new request destroys the former one, and its connections go with it.
    m_objCustomer = std::make_unique<CCustRequest>();
    // The request passes a reference and expects the answer at once, so the handler must run
    // directly within the emit, as it does when both objects live in the same thread.
    connect(m_objCustomer.get(), &CCustRequest::AbortCheck, this,
            [this](bool& cancel) { cancel = m_bCancelNet; });
    connect(m_objCustomer.get(), &CCustRequest::Waiting, this, &frmPublish::SetWaitingFor);
}

// The address is put together anew at each call from the provider now in TheWHP and the current
// customer GUID. The returned code tells about the request itself, while status carries the
// server's answer.
qint32 frmPublish::requestCustomerRecord(CCustRequest& request, qint32& status) {
    const QString address = TheWHP().CustomerActivationURL() +
                            QStringLiteral("?WI=wiGetCustomerRecord&GUID=") + m_szCustomerGUID +
                            QStringLiteral("&WHP=") + TheWHP().Guid() + QStringLiteral(".cwh");
    return GetCustomerRecord(address, status, request);
}

// Takes over the account fields together, so that host, user, folders and plan come from the same
// record. m_szPlan is what IsPlanChanged later compares.
void frmPublish::copyAccount(const CCustRequest& record) {
    m_szFTPHostName = record.FtpHostName();
    m_szUserID = record.UserId();
    m_szPassword = record.Password();
    m_szUserRoot = record.UserRoot();
    m_szUserWebRoot = record.UserWebRoot();
    m_szWebHostName = record.WebHostName();
    m_szPlan = record.Plan();
    SetNewestClientVersion(record.AppVersion());
}

// A result of 0 doesn't prove that an account was loaded: it is also returned when there is no
// provider or customer, in which case the account fields have been cleared.
qint32 frmPublish::ActivateCustomer() {
    qint32 rc = 0;
    trapErrors(QStringLiteral("Publish.ActivateCustomer"), [this, &rc] {
        // The sign-up dialog is offered only while the wizard is on screen; otherwise a missing
        // customer just clears the fields.
        if (!TheWHP().Guid().isEmpty() && m_szCustomerGUID.isEmpty() && isVisible())
            GetCustomerInfo();
        if (TheWHP().Guid().isEmpty() || m_szCustomerGUID.isEmpty()) {
            for (QString* field : {&m_szFTPHostName, &m_szUserID, &m_szPassword, &m_szUserRoot,
                                   &m_szUserWebRoot, &m_szWebHostName, &m_szPlan})
                field->clear();
            return;
        }
        // A kept request means that the fields were already filled from it, so repeated calls cost
        // no further request. cboWHP_Click and GetCustomerInfo drop it to force a new one.
        if (m_objCustomer)
            return;
        SetWaitingStatus(QStringLiteral("Initializing request information."));
        newCustomerRequest();
        SetWaitingStatus(QStringLiteral("Building account information."));
        qint32 status = 0;
        rc = requestCustomerRecord(*m_objCustomer, status);
        // The request worked, but the server knows a newer provider profile. It is fetched first,
        // since the account is to be read with the current profile.
        if (rc == 0 && status == NewerProfileAvailable) {
            SetWaitingStatus(QStringLiteral("Updating WHP profile."));
            if (!UpdateWHPProfile(TheWHP().Guid(), isVisible(), ProgramFtpObject())) {
                // ResetWHP reads this flag and then stops without its own messages.
                m_bProfileUpdateFailed = true;
                rc = ProfileUpdateFailed;
                // The waiting panel is taken away before the wizard changes to the other step; if
                // the wizard is already there, nothing moves.
                if (m_iStep != 1) {
                    HideWaiting();
                    picStep_Click(1);
                }
            } else {
                // Loads the updated file into TheWHP before the second request, whose address is
                // built from it.
                SetWHPInfo();
                SetWaitingStatus(QStringLiteral("Building account information."));
                // The second status is not looked at, so the profile is updated at most once per
                // call and the method can't go round in circles.
                qint32 ignored = 0;
                rc = requestCustomerRecord(*m_objCustomer, ignored);
            }
        }
        // The fields are replaced only after success. After a failure the request is dropped, so
        // the next call tries again instead of taking the account as loaded.
        if (rc == 0)
            copyAccount(*m_objCustomer);
        else
            m_objCustomer.reset();
    });
    return rc;
}

} // namespace TamselPublishing
