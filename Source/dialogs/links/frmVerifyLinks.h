#pragma once

#include "Platform/Net/HttpProbe.h"

#include <QDialog>
#include <QIcon>
#include <QList>
#include <QString>
#include <array>
#include <functional>

class QLabel;
class QPushButton;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace Platform::Html {
class HtmlEditor;
}

namespace TamselDialogs {

// Verify Links: lists the outgoing links of every open page, one checked row a link, and tests
// the checked ones one after another with a GET that reads the reply's head only. A row shows
// "OK", "Confirm", "Broken", "Timed Out" or "Can't Test", and for a working link the size, type
// and date the server gives. The dialog is its own progress display: the row under test is
// selected and shows "Testing...", the status bar names the link. Closing the dialog (Cancel,
// Esc, the close box) ends a run at once; nothing is written after that. The pages and the
// project are not changed.
class frmVerifyLinks : public QDialog {
    Q_OBJECT
    // Seconds of the pause after each row: it ends when the clock, counted in whole seconds, has
    // advanced by this many (so 2 makes a pause of one to two seconds); 0 goes on at once.
    Q_PROPERTY(int PauseSeconds READ PauseSeconds WRITE setPauseSeconds)
public:
    explicit frmVerifyLinks(QWidget* parent = nullptr);
    ~frmVerifyLinks() override;

    QLabel* lblDesc = nullptr;
    QTreeWidget* lvwLinks = nullptr;
    std::array<QPushButton*, 2> cmdProcess{}; // 0 "&Verify", 1 "Cancel" or "&Done"
    QPushButton* cmdHelp = nullptr;
    // The transfer control the requests go through; its time limit is 10 seconds.
    Platform::Net::HttpProbe* icNet = nullptr;
    // Whether the computer has a network connection, asked before each request; tests replace it.
    std::function<bool()> ConnectionProbe;

    int PauseSeconds() const { return m_pauseSeconds; }
    void setPauseSeconds(int seconds) { m_pauseSeconds = qMax(0, seconds); }

    // Tests every checked row, from the first to the last of the rows there are now.
    void VerifyLinks();
    bool IsVerifying() const { return m_state == State::Testing; }

    void done(int result) override;

private:
    enum class State { Ready, Testing, Done, Stopped };

    void Form_Load();
    void CollectLinks();
    void CollectLinksOf(Platform::Html::HtmlEditor* editor);
    void SetReadyButtons();
    void TestRow();
    void RowTested(Platform::Net::HttpProbe::Outcome outcome, const QString& headerText);
    void ShowResult(QTreeWidgetItem* row, int statusClass, const QString& headerText);
    void Pause();
    void NextRow();
    void FinishRun();
    void StopRun();
    void EndRun();
    void lvwLinks_DblClick();
    void lvwLinks_ColumnClick(int section);

    State m_state = State::Ready;
    QList<QTreeWidgetItem*> m_runRows; // the rows as they stood when the run began
    qsizetype m_runIndex = 0;
    QTreeWidgetItem* m_testedRow = nullptr;
    QTimer* m_pause = nullptr;
    int m_pauseSeconds = 2;
    qint16 m_lastSortColumn = 0;
    QList<QIcon> m_images;
};

} // namespace TamselDialogs
