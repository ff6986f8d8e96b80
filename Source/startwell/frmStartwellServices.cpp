// The wizard's eServices step: the categories of the main window's eServices menu, the add-ins
// registered for the chosen one with their description and logo, and adding one to a page of
// the wizard's project.
#include "frmStartwell.h"

#include "FunctionLibrary/PathFunctions.h"
#include "FunctionLibrary/RegistryFunctions.h"
#include "FunctionLibrary/TextFunctions.h"
#include "core/ServiceCategories.h"
#include "core/Settings.h"
#include "core/SettingsValues.h"
#include "core/ToolIds.h"
#include "core/WebPages.h"
#include "project/ErrorTrap.h"
#include "project/MainWindowHost.h"
#include "project/ProjectProceduresHost.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

using TamselProject::trapErrors;

namespace TamselStartwell {

namespace Tool = TamselCore::Tool;

// The two combo boxes react to a change of index, which code can cause as well as the user. The
// methods that fill them therefore block their signals and call the handler themselves.
void frmStartwell::connectServices() {
    connect(cboServicesCategories, &QComboBox::currentIndexChanged, this,
            [this] { cboServicesCategories_Click(); });
    connect(cboServices, &QComboBox::currentIndexChanged, this, [this] { cboServices_Click(); });
    connect(cmdAddService, &QPushButton::clicked, this, [this] { cmdAddService_Click(); });
    connect(cmdTemplates, &QPushButton::clicked, this, [this] {
        TamselCore::OpenWebPage(
            this, TamselCore::MakerWebPage(QStringLiteral("/tamsel/client/center/templates.asp")), 1, true,
            false);
    });
}

void frmStartwell::fillServiceCategories() {
    {
        // The first item added to an empty QComboBox becomes current and would run the handler
        // while the list is still being filled. With the signals blocked, the handler runs once,
        // by the call at the end of the method. That call is also made when there are no
        // categories, and then disables the add-in controls.
        const QSignalBlocker blocker(cboServicesCategories);
        for (qint32 place = 0; place < Tool::ServiceCategories.size(); ++place)
            cboServicesCategories->addItem(
                FunctionLibrary::StripPunctuation(TamselProject::mainWindowHost().ToolCaption(
                    QStringLiteral("mnuServices"), Tool::ServiceCategories.at(place))));
        if (cboServicesCategories->count() > 0)
            cboServicesCategories->setCurrentIndex(0);
    }
    cboServicesCategories_Click();
}

void frmStartwell::cboServicesCategories_Click() {
    trapErrors(QStringLiteral("frmStartwell.cboServicesCategories_Click"), [&] {
        {
            // Clearing a filled box changes its index to -1, which would otherwise start
            // cboServices_Click() in the middle of the refill.
            const QSignalBlocker blocker(cboServices);
            cboServices->clear();
        }
        lblServiceDesc->clear();
        picServiceLogo->clear();
        // The box lists the categories in the menu's order.
        const qint32 place = cboServicesCategories->currentIndex();
        // The box's row serves as the index into ServiceCategories, which holds only while
        // fillServiceCategories() adds one entry per category in the same order. No selection is
        // row -1 and gives an empty key, so that no add-ins are listed.
        const QString category =
            place >= 0 ? TamselCore::ServiceCategoryKey(Tool::ServiceCategories.at(place)) : QString();
        if (!category.isEmpty())
            listServices(TamselCore::SettingsKey::AddIns + QStringLiteral("\\Services\\") + category);
        const bool enabled = cboServices->count() > 0;
        for (QWidget* control :
             std::initializer_list<QWidget*>{cboServices, fraService, cboServicePages, cmdAddService})
            control->setEnabled(enabled);
        if (enabled) {
            const QSignalBlocker blocker(cboServices);
            cboServices->setCurrentIndex(0);
        }
        // The handler is called directly because the first entry was made current under a blocker
        // and no signal has told of it.
        if (enabled)
            cboServices_Click();
    });
}

// Takes the sub-keys by number until an empty name marks the end. An add-in needs both an object
// and a caption to be listed, but an incomplete one doesn't stop the search: of three sub-keys
// whose second has no caption, the first and the third appear. The caption is what the user sees,
// and the object goes along as the entry's data for cboServices_Click() and cmdAddService_Click().
void frmStartwell::listServices(const QString& path) {
    using namespace FunctionLibrary;
    const QSignalBlocker blocker(cboServices);
    RegKey key = RegOpenKeyPath(HKEY_CURRENT_USER, path);
    for (qint32 index = 0;; ++index) {
        const QString name = RegEnumSubKey(key, index);
        if (name.isEmpty())
            break;
        const QString sub = key.path + QLatin1Char('\\') + name;
        const QString object = RegReadValue(HKEY_CURRENT_USER, sub, QStringLiteral("Object")).toString();
        const QString caption = RegReadValue(HKEY_CURRENT_USER, sub, QStringLiteral("Caption")).toString();
        if (!object.isEmpty() && !caption.isEmpty())
            cboServices->addItem(caption, object);
    }
    RegCloseKey(key);
}

void frmStartwell::cboServices_Click() {
    trapErrors(QStringLiteral("frmStartwell.cboServices_Click"), [&] {
        // The previous add-in's text and picture go first, so that none of the early returns below
        // leaves them beside another add-in's name.
        lblServiceDesc->clear();
        picServiceLogo->clear();
        picServiceLogo->hide();
        const QString progId = cboServices->currentData().toString();
        if (progId.isEmpty())
            return;
        // The registered object leads to its plug-in file and that file to its folder: a file
        // C:\AddIns\Shop.dll has its description in C:\AddIns\desc.inf. Each of the two files may
        // be missing; the label then stays empty or the picture hidden.
        const QString folder =
            FunctionLibrary::GetParentFolderName(FunctionLibrary::GetCOMServerPath(progId));
        if (folder.isEmpty() || !QFileInfo(folder).isDir())
            return;
        QFile description(QDir(folder).filePath(QStringLiteral("desc.inf")));
        if (description.open(QIODevice::ReadOnly))
            lblServiceDesc->setText(QString::fromLocal8Bit(description.readAll()));
        const QPixmap logo(QDir(folder).filePath(QStringLiteral("logo.jpg")));
        if (!logo.isNull()) {
            picServiceLogo->setPixmap(logo);
            picServiceLogo->show();
        }
    });
}

void frmStartwell::cmdAddService_Click() {
    // Must come first: it creates the project if there is none, and lets the add-in find the texts
    // typed in step 2 so far.
    SetProjectInformation();
    const QString progId = cboServices->currentData().toString();
    const QString pageKey = cboServicePages->currentData().toString();
    // The page key is the page ID that templateDescription() stored with the entry. An empty box
    // gives empty data, and then nothing is started. The add-in gets a plain pointer, while the
    // wizard remains the project's owner.
    if (!progId.isEmpty() && !pageKey.isEmpty())
        TamselProject::projectProceduresHost().LoadAddInForProject(progId, m_objProject.get(), pageKey);
}

} // namespace TamselStartwell
