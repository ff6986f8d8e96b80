#pragma once

#include "HelpIndex.h"

#include <QList>
#include <QUrl>
#include <QWidget>
#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace Platform::Html {
class Browser;
}

namespace TamselCore {

// The program's help window: the help pages of one folder in a browser view with the pages' own
// scripts off, the contents ("contents.txt" of the folder) and a search of the pages' words on
// the left, Back, Forward and Contents above. A link to another help page shows it here; a web or
// mail address goes to the desktop's browser or mail program (a failure says so). Alt+Left and
// Alt+Right go back and forward; F1 shows how to use the help.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(const QString& folder, QWidget* parent = nullptr);
    ~HelpWindow() override;

    // Shows a page of the help folder (a file name or path, with or without "#part"); a page that
    // is not there is named in a message. The page becomes the newest step of the history.
    void ShowPage(const QString& page);
    // Brings the window up in front of the window that asked for help, usable also while that
    // window is modal.
    void Present(QWidget* requester);

    void Back();
    void Forward();
    // The first page of the contents.
    void Home();
    // Fills the result list with the pages that hold every word typed, best first.
    void Search(const QString& words);

    QString Folder() const { return m_folder; }
    // The page shown or being shown, as a file path (with "#part" when it has one); "" before
    // the first.
    QString CurrentPage() const;
    bool CanGoBack() const { return m_step > 0; }
    bool CanGoForward() const { return m_step + 1 < m_history.size(); }

    QToolButton* cmdBack;
    QToolButton* cmdForward;
    QToolButton* cmdHome;
    QTabWidget* tabNavigation;
    QTreeWidget* tvwContents;
    QLineEdit* txtSearch;
    QPushButton* cmdSearch;
    QListWidget* lstResults;
    Platform::Html::Browser* brwTopic;

signals:
    // A page was asked for (a path, "#part" included); it loads from here on.
    void pageShown(const QString& page);

private:
    void BuildContents();
    void OpenLink(const QUrl& url);
    void GoTo(int step);
    void ShowStep();
    void SelectContentsOf(const QUrl& url);
    // Keeps the whole window, its frame included, on the screen of the window that asks for help:
    // the first time centred over that window, later where the user left it, moved and shrunk
    // only as far as the screen needs.
    void PlaceOnScreen(QWidget* requester);
    // The page's address when it is a page of the folder, else an empty address.
    QUrl PageUrl(const QString& page) const;

    QString m_folder;
    QLabel* lblSearch = nullptr;
    std::unique_ptr<HelpIndex> m_index; // read at the first search
    QList<QUrl> m_history;
    int m_step = -1;
    bool m_placed = false;
};

} // namespace TamselCore
