// The dialogs of other parts of the program that the publishing wizard opens: the folder name
// asker, provider profile maintenance and the domain name check, handed over at start-up.
#include "frmPublish.h"

#include "Platform/Ui/ModalDialogs.h"

namespace TamselPublishing {

namespace {

using FolderNameAsker = std::function<QString(QWidget*, const QString&, const QString&)>;
FolderNameAsker& folderNameAsker() {
    static FolderNameAsker asker;
    return asker;
}
std::function<void(QWidget*)>& profileMaintenance() {
    static std::function<void(QWidget*)> dialog;
    return dialog;
}
std::function<void(QWidget*)>& domainCheck() {
    static std::function<void(QWidget*)> dialog;
    return dialog;
}

} // namespace

void frmPublish::SetFolderNameAsker(FolderNameAsker asker) {
    folderNameAsker() = std::move(asker);
}

void frmPublish::SetProfileMaintenance(std::function<void(QWidget*)> dialog) {
    profileMaintenance() = std::move(dialog);
}

void frmPublish::SetDomainCheck(std::function<void(QWidget*)> dialog) {
    domainCheck() = std::move(dialog);
}

bool frmPublish::hasDomainCheck() {
    return bool(domainCheck());
}

bool frmPublish::hasProfileMaintenance() {
    return bool(profileMaintenance());
}

QString frmPublish::askFolderName(QWidget* owner, const QString& caption, const QString& name) {
    if (folderNameAsker())
        return folderNameAsker()(owner, caption, name);
    return Platform::Ui::inputBox(QStringLiteral("Name:"), caption, name, owner).value_or(QString());
}

void frmPublish::runDomainCheck(QWidget* owner) {
    if (domainCheck())
        domainCheck()(owner);
}

void frmPublish::runProfileMaintenance(QWidget* owner) {
    if (profileMaintenance())
        profileMaintenance()(owner);
}

} // namespace TamselPublishing
