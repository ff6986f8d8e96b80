#pragma once

#include "core/HelpTopics.h"
#include "dialogs/common/ElementDialog.h"

#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace Platform {
class TreeView;
}
namespace cvProj {
class WebSites;
}

namespace TamselDialogs {

// The hyperlink dialog ("Link Properties"): what a link points to (a page of the project,
// optionally at one of its bookmarks; an address typed with its protocol; a page's attachment)
// and where it opens (no target, a standard window target or a frame of the project's frames
// pages). It changes nothing in the page: OK hands back the address and the target as two
// values, which Insert > Link applies.
class frmLink : public ElementDialog {
    Q_OBJECT
public:
    enum LinkType { ProjectPage = 0, ExternalSite = 1, Attachment = 2 };
    static constexpr qint16 PageHelpContext = TamselCore::HelpTopic::LinkPage;
    static constexpr qint16 ExternalHelpContext = TamselCore::HelpTopic::LinkExternal;
    static constexpr qint16 AttachmentHelpContext = TamselCore::HelpTopic::LinkAttachment;

    // Fills the target tree with the frames of the web sites' frames pages (a frame's node has the
    // tag 1), below a node for each web site. Installed by the frames pages' code; nothing is
    // added while none is installed.
    using TargetsListBuilder =
        std::function<void(const std::shared_ptr<cvProj::WebSites>&, Platform::TreeView&)>;
    static void SetBuildTargetsList(TargetsListBuilder builder);

    // Writes the open pages back into the project and fills the trees and lists.
    explicit frmLink(QWidget* parent = nullptr);
    ~frmLink() override;

    // Presets the dialog from the address of the link being edited: a known protocol at its start
    // (any letter case, the last matching entry wins) chooses "External site" with the whole
    // address; anything else chooses "Page in this project" with no page chosen.
    void PresetFromAddress(const QString& address);

    // After OK: the address (with "#" and the bookmark) and the target frame ("" for none).
    // Nothing after Cancel, and nothing when the chosen page or attachment has no file.
    const std::optional<QString>& ResultAddress() const { return m_address; }
    const QString& ResultTarget() const { return m_target; }

    QTabWidget* tabMain;
    QComboBox* cboLinkType;
    std::array<QWidget*, 3> fraLink{};
    QTreeWidget* tvwProject;
    QGroupBox* fraBookmark;
    QComboBox* cboBookmark;
    QComboBox* cboURL;
    QLineEdit* txtURL;
    QTreeWidget* tvwAttachments;
    QLabel* lblSource;
    QLabel* lblTarget;
    QTabWidget* tabTargets;
    QTreeWidget* tvwTargets;
    QLabel* lblNoTargets;
    QListWidget* lstCommonTargets;

    // The event handlers, as the controls run them.
    void cboLinkType_Click();
    void cboURL_Click();
    void tvwProject_NodeClick(QTreeWidgetItem* node);
    void tvwAttachments_NodeClick(QTreeWidgetItem* node);
    void tvwTargets_NodeClick(QTreeWidgetItem* node);

protected:
    bool Commit() override;

private:
    void buildLayout();
    QWidget* buildGeneralPage();
    QWidget* buildFramesPage();
    void connectHandlers();
    void fillLists();
    void fillTargets();
    void allowOK(bool allowed);
    void focusDefaultButton();
    void fillBookmarks(const QString& pageKey, const QString& file);
    QString targetName() const;
    std::optional<QString> sourceAddress() const;

    void chooseByKeyboard(QTreeWidget* tree, QTreeWidgetItem* node);

    std::optional<QString> m_address;
    QString m_target;
    QTreeWidgetItem* m_chosen = nullptr; // the node whose page or attachment is the source
};

// Runs the link dialog over the main window, preset from the existing link's address ("" for a
// new link). True with the address and the target when the user confirmed one; false after
// Cancel.
bool RunLinkDialog(const QString& existingAddress, QString& address, QString& target);

} // namespace TamselDialogs
