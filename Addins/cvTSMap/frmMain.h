#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>
#include <array>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QWidget;

namespace Platform::Html {
class Browser;
}

namespace cvTSShared {
class CHttpWI;
class SkinForm;
class SkinObject;
} // namespace cvTSShared

namespace cvTSMap {

// The map wizard: step 1 takes an address, step 2 fetches and previews its road map, step 3
// inserts it into the page in one of three layouts. Drawn on a skinned face whose buttons are
// "Back", "Next", "GetMap", "Insert" and "Close".
class frmMain : public QDialog {
    Q_OBJECT
public:
    static constexpr qint32 AddressIncomplete = static_cast<qint32>(0x800403E9u);
    static constexpr qint32 MapNotRetrieved = static_cast<qint32>(0x800403EAu);
    // The topic of the program's help that F1 shows.
    static constexpr qint16 HelpContextID = 11220;

    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // iButton 0 backwards, 1 forwards; iShowStep the panel to show, -1 the next one that way.
    void NextButtons(int iButton, int iShowStep);
    void GetMap();
    void InsertButton();
    void CloseButton();

    // The panel shown (-1 on the face alone), and the path of the map image of the preview.
    int visibleStep() const;
    QString mapImagePath() const { return m_mapImagePath; }
    cvTSShared::SkinForm& skin() const { return *m_skin; }

signals:
    // A map went into the project.
    void mapInserted();

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildPanels();
    QWidget* buildAddressPanel();
    QWidget* buildPreviewPanel();
    QWidget* buildInsertPanel();
    void Form_Load();
    void txtAddress_Change();
    void cboLayout_Click(int index);
    void m_HTTP_Status();
    void sknMain_Click(cvTSShared::SkinObject* object);
    void runButton(const QString& name);
    void sknMain_MouseIn(cvTSShared::SkinObject* object);
    void sknMain_MouseOut(cvTSShared::SkinObject* object);
    void sknMain_LButtonDown(cvTSShared::SkinObject* object);
    void SetButtonState(const QString& button, bool enabled);
    void SetButtonScript(const QString& button, const QString& event, quint32 flags);
    bool* buttonFlag(const QString& button);
    void setInsertFlag(bool on);
    void fetchMap();
    void failMap(qint32 number, const QString& missing);
    void deleteMapImage();
    void showPreview(const QString& html);

    cvTSShared::SkinForm* m_skin = nullptr;
    std::array<QWidget*, 3> picStep{};
    std::array<QLabel*, 6> lblAddress{};
    std::array<QLineEdit*, 5> txtAddress{};
    QPlainTextEdit* txtDirections = nullptr;
    QLabel* lblStatus = nullptr;
    Platform::Html::Browser* dhtmlMap = nullptr;
    QString m_previewTag;
    std::array<QRadioButton*, 2> optInsertion{};
    QComboBox* cboLayout = nullptr;
    std::array<QLabel*, 3> imgLayout{};
    std::unique_ptr<cvTSShared::CHttpWI> m_HTTP;
    QString m_mapImagePath;
    bool m_mapNeeded = true;
    bool m_back = false;
    bool m_next = true;
    bool m_insert = false;
    bool m_closing = false;
    bool m_fetching = false;
};

} // namespace cvTSMap
