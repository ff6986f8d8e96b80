#pragma once

#include <QDialog>
#include <QString>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace TamselDialogs {

class MediaSourceTarget;

// The media source dialog: the file behind an image (mode 0), a video (1), a page's background
// image (3) or background sound (4), or a table's background image (5). The user picks a source
// that the open pages already use, browses for a file or types an address; OK hands the choice
// to the dialog that opened it (its MediaSourceTarget) and closes. The mode is kept as text in
// the property "Tag".
class frmSource : public QDialog {
    Q_OBJECT
public:
    frmSource(MediaSourceTarget* target, QWidget* parent = nullptr);

    // Sets the captions, the file dialog's title and filter for the mode and lists the sources
    // the open pages use (modes 0, 1, 3 and 4).
    void SetupDialog(quint8 mode);
    // The current source of the opener: its full path in txtURL's Tag, shown shortened.
    void PresetSource(const QString& path);

    QString mode() const;
    QString FileDialogTitle() const { return m_title; }
    QString FileDialogFilter() const { return m_filter; }

    QLabel* lblCaption;
    QTreeWidget* lvwURL;
    QLabel* lblURL;
    QLineEdit* txtURL;
    std::array<QToolButton*, 2> cmdBrowse;
    std::array<QPushButton*, 2> cmdOK; // 0 OK, 1 Cancel
    QPushButton* cmdHelp;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fillList(quint8 mode);
    void addSource(const QString& source, const QString& pageName, const QString& folderName, int icon);
    void lvwURL_ItemClick(QTreeWidgetItem* item);
    void lvwURL_ColumnClick(int column);
    void txtURL_Change();
    void txtURL_Edited();
    void cmdBrowse_Click(int index);
    void cmdOK_Click(int index);
    QString fittedText(const QString& path);

    MediaSourceTarget* m_target;
    QString m_title;
    QString m_filter;
    bool m_columnsPlaced = false;
    qint16 m_sortColumn = 0; // from 1; 0 before the first click
};

} // namespace TamselDialogs
