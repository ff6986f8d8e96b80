#pragma once

#include "rAzedazevLibrary.h"

#include <QDialog>
#include <QHash>
#include <QString>
#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QTabWidget;

namespace Platform::Html {
class Browser;
}

namespace cvTSShared {
class SkinForm;
class SkinObject;
} // namespace cvTSShared

namespace cvTSWeather {

// The weather wizard: accept the service's terms, sign up or log in, give the Web site and its
// category, choose region, country, state and city, preview the forecast and insert it. Each
// step's data comes from the service's pages. Drawn on a skinned face whose buttons are "Back",
// "Forward", "Insert", "Close", "Help", "PartnerWeb" and "AuthorWeb".
class frmMain : public QDialog {
    Q_OBJECT
public:
    static constexpr qint32 NoTerms = static_cast<qint32>(0x800403EBu);
    static constexpr qint32 SignUpRefused = static_cast<qint32>(0x800403EDu);
    static constexpr qint32 LoginRefused = static_cast<qint32>(0x800403EEu);
    static constexpr qint32 EmptyList = static_cast<qint32>(0x800403EAu);
    static constexpr qint32 NoForecast = static_cast<qint32>(0x800403F4u);
    // The topic of the program's help that F1 and the Help button show.
    static constexpr qint16 HelpContextID = 11230;

    explicit frmMain(QWidget* parent = nullptr);

    cvTSShared::SkinForm& skin() const { return *m_skin; }
    void ChangeStep(int iButton, int iShowStep);
    qint32 RequestStepData(int request);
    void InsertOrClose(bool bClose);
    int visibleStep() const;

signals:
    // A forecast went into the project.
    void forecastInserted();

protected:
    void reject() override;

private:
    struct Failure {
        qint32 number;
        QString text;
    };

    QWidget* buildTermsPanel();
    QWidget* buildLoginPanel();
    QWidget* buildSitePanel();
    QWidget* buildRegionPanel();
    QWidget* buildCityPanel();
    QWidget* buildPreviewPanel();
    QWidget* panel(int index, const QString& step);
    QLineEdit* addBox(QWidget* tab, const QString& name, const QString& caption, bool required);
    ListPair makeList(const QString& name);
    void Form_Load();
    bool validate(int step);
    void loadStep(int step);
    void request(int number);
    QString boxText(const char* name) const;
    QString query(const QString& text) const;
    void requestTerms();
    void requestSignUp();
    void requestLogin();
    void requestList(int number);
    void requestForecast();
    void optLogIn_Click(int index);
    void lstLocationRegion_Click();
    void lstLocationCountry_Click();
    void lstLocationState_Click();
    void sknMain_Click(cvTSShared::SkinObject* object);
    void GetSkinScripts();
    void SetSkinScripts();
    void EnableLists(bool enabled);
    void setStatusText(const QString& text);
    void showMessage(const QString& text, int style);
    void openWeb(const QString& address);
    void showPreview(const QString& html);

    cvTSShared::SkinForm* m_skin = nullptr;
    std::array<QWidget*, 6> picStep{};
    std::array<QLabel*, 6> lblStep{};
    QPlainTextEdit* txtAgreement = nullptr;
    QCheckBox* chkAcceptLicense = nullptr;
    std::array<QRadioButton*, 2> optLogIn{};
    QTabWidget* tabLogin = nullptr;
    QHash<QString, QLineEdit*> m_boxes;
    QStringList m_required;
    QLineEdit* txtWebURL = nullptr;
    ListPair lstCategory;
    ListPair lstLocationRegion;
    ListPair lstLocationCountry;
    ListPair lstLocationState;
    ListPair lstLocationCity;
    QLabel* lblState = nullptr;
    QLabel* lblPreview = nullptr;
    Platform::Html::Browser* dhtmlWeather = nullptr;
    QString m_previewTag;
    QString m_forecast;
    WeatherSettings m_settings;
    QHash<QString, QString> m_savedScripts; // "<button>|<event>"
    bool m_back = false;
    bool m_forward = false;
    bool m_insert = false;
    bool m_hasStates = false;
};

} // namespace cvTSWeather
