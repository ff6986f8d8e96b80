#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QScrollBar;
class QTabBar;

namespace cvColor {

class Colors;
class OutlineShape;
class Swatch;

// The modal colour picker: three pages of swatches (safety, named and custom colours) on a
// tab strip. A click on a swatch selects its colour; on the named page the colour's name can
// be taken along; on the custom page a mixer of three scroll bars composes a colour that Apply
// stores into the selected custom swatch. OK keeps the selection, Cancel (and Escape) empties
// it. The pages are built by ColorPicker from the palette files.
class frmColorPicker : public QDialog {
    Q_OBJECT
public:
    enum Page { Safety = 0, Named = 1, Custom = 2 };
    static constexpr qint16 HelpContextID = 10230;

    explicit frmColorPicker(QWidget* parent = nullptr);
    ~frmColorPicker() override;

    // The help file of the whole colour library, which Help opens at the dialog's topic.
    static QString HelpFile();
    static void setHelpFile(const QString& helpFile);

    // Page building: pages 1 and 2 are moved onto page 0 and hidden; then each page is built
    // from its palette (the file is remembered as the page's file).
    void PreparePages();
    void BuildPage(Page page, const Colors& palette, const QString& file);
    // Gives the swatch the colour, tool tip and code of its palette entry (position index + 1).
    void FillSwatch(Swatch* swatch, const Colors& palette);

    // Selects swatch index of the page exactly as a click on it does.
    void SelectSwatch(Page page, int index);

    // The text between the first "(" and the first ")"; empty when there is no "(" or the
    // first ")" does not come after it.
    static QString GetTextBetween(const QString& text);

    // "#" and the selected swatch's code; empty after Cancel and when created.
    QString SelectionValue() const { return m_selectionValue; }
    // The selected named colour's name, or empty.
    QString SelectionName() const { return m_selectionName; }
    int SelectedIndex(Page page) const { return m_selectedIndex[page]; }
    QString PageFile(Page page) const { return m_pageFile[page]; }
    // Set by the first Apply, never cleared while the dialog exists.
    bool ApplyFlag() const { return m_applyFlag; }
    // True once the user closed the window through its frame.
    bool ClosedByFrame() const { return m_closedByFrame; }

    QList<Swatch*>& Swatches(Page page);
    QList<OutlineShape*>& Outlines(Page page);

    QTabBar* tabMain;
    std::array<QWidget*, 3> picSwatch{};
    std::array<QLabel*, 3> lblDesc{};
    QList<Swatch*> lblSwatchSafety;
    QList<Swatch*> lblSwatchNamed;
    QList<Swatch*> lblSwatchCustom;
    QList<OutlineShape*> shpOutlineSafety;
    QList<OutlineShape*> shpOutlineNamed;
    QList<OutlineShape*> shpOutlineCustom;
    std::array<OutlineShape*, 3> shpFocus{};
    QCheckBox* chkColorName;
    QGroupBox* fraColorMixer;
    QLabel* lblCustomColor;
    std::array<QLabel*, 3> lblColorName{};
    std::array<QScrollBar*, 3> scrCustomColor{};
    std::array<QLabel*, 3> lblColor{};
    QLabel* lblColorCode;
    QPushButton* cmdApply;
    std::array<QPushButton*, 2> cmdProcess{}; // 0 OK, 1 Cancel
    QPushButton* cmdHelp;

signals:
    // Apply stored a mixed colour into a custom swatch.
    void CustomColorApplied();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    void createPage(Page page);
    void createMixer();
    Swatch* addSwatch(Page page, int index);
    void placeFocus(Page page, int index);

    void tabMain_Click();
    void swatch_Click(Page page, int index);
    void scrCustomColor_Change(int index);
    void chkColorName_Click();
    void cmdApply_Click();
    void cmdProcess_Click(int index);
    void cmdHelp_Click();

    QString m_selectionValue;
    QString m_selectionName;
    std::array<int, 3> m_selectedIndex{};
    std::array<QString, 3> m_pageFile;
    bool m_applyFlag = false;
    bool m_closedByFrame = false;
};

} // namespace cvColor
