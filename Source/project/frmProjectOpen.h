#pragma once

#include "core/HelpTopics.h"

#include <QDialog>
#include <QIcon>
#include <QString>
#include <QStringList>
#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QListView;
class QModelIndex;
class QPushButton;
class QStackedLayout;
class QStandardItemModel;
class QTabBar;
class QToolButton;
class QTreeView;

namespace TamselProject {

// The New/Open project dialog: a list of blank project, project wizards, project files, page
// templates, blank page and the project's default page template, with a preview of the chosen
// item, in one of four modes (0 new or open after the quick-start wizard, 2 add a page, 3 new
// project, 6 open project). Confirm does what the chosen item's kind asks: a blank project, a
// wizard, a page added from a template or file, a project file opened (or used as the template
// of a new project). Confirm and Cancel end alike: the task list, the menus and the status bar
// are brought up to date and the dialog closes.
class frmProjectOpen : public QDialog {
    Q_OBJECT
public:
    static constexpr qint16 HelpNewProject = TamselCore::HelpTopic::NewProject;
    static constexpr qint16 HelpOpenProject = TamselCore::HelpTopic::OpenProject;
    static constexpr qint16 HelpAddPage = TamselCore::HelpTopic::AddPage;

    // Item text, tag and pictures are held in the list's first column under these roles.
    static constexpr int TagRole = Qt::UserRole + 1;
    static constexpr int LargeImageRole = Qt::UserRole + 2;
    static constexpr int SmallImageRole = Qt::UserRole + 3;

    explicit frmProjectOpen(QWidget* parent = nullptr);
    ~frmProjectOpen() override;

    // Opens the dialog for a mode as its openers do (help topic, tabs), modal over the main
    // window; once it is gone, the page explorer lists the current page. Mode 2 does nothing
    // while a dialog of this kind is open already.
    static void ShowForMode(qint32 mode);

    // Fills the dialog for the mode; any mode other than 0, 2, 3 and 6 adds no items.
    void PopulateItems(qint32 lMode);
    // Adds the items of one source: 0 the project files of the projects folder, 1 the
    // registered project wizards, 2 the page templates.
    void GetFiles(qint32 n);

    qint16 HelpContextID() const { return m_helpContextId; }
    void setHelpContextID(qint16 id) { m_helpContextId = id; }
    qint32 Mode() const { return m_mode; }

    // The list in its sorted order: item count, texts, tags; the selected row (-1 for none).
    int ItemCount() const;
    QString ItemText(int row) const;
    QString ItemTag(int row) const;
    QString ItemColumn(int row, int column) const;
    int SelectedRow() const;
    // Selects a row as a click on it does, previewing it.
    void ClickItem(int row);
    // Whether the picture area shows a picture.
    bool HasPicture() const;

    QTabBar* tabMain;
    QListView* lvwIcons;    // large icons and list views
    QTreeView* lvwProjects; // report view with the columns
    std::array<QToolButton*, 3> optView;
    QGroupBox* fraPreview;
    QLabel* picThumbnail;
    QLabel* txtThumbnail;
    QGroupBox* fraDesc;
    QLabel* lblDesc;
    QCheckBox* chkUseAsTemplate;
    std::array<QPushButton*, 2> cmdOK; // 0 Open (OK), 1 Cancel
    QPushButton* cmdBrowse;
    QPushButton* cmdHelp;

    void tabMain_Click(int index);
    void optView_Click(int index);
    void cmdBrowse_Click();
    void cmdOK_Click(int index);

public slots:
    // Closing the window or Escape acts as Cancel.
    void reject() override;

private:
    static void showDialog(qint32 mode);
    void Form_Load();
    void addItem(const QString& text, int largeImage, int smallImage, const QString& tag);
    void selectRow(int row);
    void lvwProjects_ItemClick(int row);
    void previewProjectFile(const QString& file);
    void showPicture(const QString& file);
    void fillDetails();
    void setOpenEnabled(bool enabled);
    void Confirm();
    void confirmBlankProject();
    void confirmPage(const QString& file);
    void confirmProjectFile(const QString& file);
    void CommonEnd();

    QStandardItemModel* m_items;
    QStackedLayout* m_listArea;
    qint32 m_mode = 0;
    qint16 m_helpContextId = HelpNewProject;
    int m_view = 0;
    // While set, a change of the selected item previews nothing (it is being filled or chosen).
    bool m_populating = false;
    bool m_ended = false;
};

} // namespace TamselProject
