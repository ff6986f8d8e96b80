#pragma once

#include "frames/FramesetModel.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

namespace TamselDialogs {
class UpDown;
}

namespace TamselFrames {

class FramesPreview;

// "Frame Properties": designs the frameset of a frames page as one of the ten frame styles and
// the properties of each of its frames. Each change is stored in the current frame at once; a
// number box takes digits only, and a value beyond its range (or none) is refused when it is
// committed (Return, or the focus moving on), the frame keeping its last value.
class frmFrames : public QDialog {
    Q_OBJECT
public:
    explicit frmFrames(QWidget* parent = nullptr);
    ~frmFrames() override;

    // 1 after OK, 0 otherwise.
    int ExitMode() const { return m_exitMode; }
    int FrameStyle() const { return m_model.FrameStyle(); }
    // The frame block of the style for the records as they stand.
    QString GetHtml(int style) const { return m_model.GetHtml(style); }
    // Reads a frame block into the dialog. What could not be read is told when it is shown.
    void SetHTML(const QString& text);
    // The key of the frames page being designed.
    QString Tag() const { return m_tag; }
    void setTag(const QString& key) { m_tag = key; }

    const FramesetModel& Model() const { return m_model; }
    int CurrentFrame() const { return m_model.CurrentFrame(); }
    FramesPreview* Preview() const { return Picture1; }
    // The frame under a point of the preview scale.
    int HitTestFramesPreview(int x, int y) const;
    // What the reader could not read; empty when all was read.
    const QStringList& Problems() const { return m_problems; }

    QTabWidget* tabMain;
    QGroupBox* Frame2;
    QLabel* Label8;
    QListWidget* lstStyles;
    QLabel* Label10;
    FramesPreview* Picture1;
    QGroupBox* fraProperties;
    QLabel* Label1;
    QLineEdit* txtPage;
    QPushButton* cmdFrameSource;
    QLabel* Label2;
    QLineEdit* txtSize;
    TamselDialogs::UpDown* udSize;
    QComboBox* cboSize;
    QLabel* Label3;
    QLineEdit* txtName;
    QLabel* Label4;
    QComboBox* cboScrolling;
    QCheckBox* chkResize;
    QLabel* Label5;
    QLineEdit* txtMarginHeight;
    TamselDialogs::UpDown* udMarginHeight;
    QLabel* Label6;
    QLineEdit* txtMarginWidth;
    TamselDialogs::UpDown* udMarginWidth;
    QLabel* Label7;
    QLineEdit* txtBorders;
    TamselDialogs::UpDown* udBorders;
    std::array<QPushButton*, 2> cmdOK{};
    QPushButton* cmdHelp;

    void cmdFrameSource_Click();
    void cmdOK_Click(int index);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void Form_Load();
    void lstStyles_Click();
    void propertyChanged();
    void Picture1_MouseDown(QPoint point);
    void ShowFrameProperties(int frame);
    void StoreFrameProperty(int frame);
    void RefreshFramesPreview();
    // The property controls and OK take part only while a style is chosen.
    void EnableForStyle();
    void ShowProblems();
    // Shows the project anew in the project explorer, keeping its selected node.
    void RefreshExplorer();

    // The up-downs of the four number boxes: size, margin height, margin width, borders.
    std::array<TamselDialogs::UpDown*, 4> NumberBoxes() const;
    void SetUpNumberBox(TamselDialogs::UpDown* arrows);
    QString RangeText(const TamselDialogs::UpDown* arrows);
    // The field of the record the number box edits.
    qint16& RecordValue(FrameRecord& record, const QLineEdit* box) const;
    bool MayStand(const TamselDialogs::UpDown* arrows);
    // Checks the box's value as it is committed; a value that may not stand is replaced by the
    // current frame's value, and a message names the field and its range (once the focus has
    // settled, when it moved on; else the box keeps the focus). Whether the value stood.
    bool CommitNumberBox(TamselDialogs::UpDown* arrows, bool focusMovedOn);

    FramesetModel m_model;
    int m_exitMode = 0;
    QString m_tag;
    QStringList m_problems;
    bool m_problemsShown = false;
};

// Runs the designer modally over the owner for the page of the key, started from its frame
// block ("" for the first style's defaults): the new frame block after OK, nothing otherwise.
std::optional<QString> RunFramesetDesigner(QWidget* owner, const QString& pageKey, const QString& frameBlock,
                                           qint32 pageStyle);

} // namespace TamselFrames
