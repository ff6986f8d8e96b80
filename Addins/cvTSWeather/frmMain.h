#pragma once

#include <QDialog>

namespace cvTSShared {
class SkinForm;
class SkinObject;
} // namespace cvTSShared

namespace cvTSWeather {

// The weather wizard's window: a skinned face whose "Close" ends the wizard.
class frmMain : public QDialog {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);

    cvTSShared::SkinForm& skin() const { return *m_skin; }
    void InsertOrClose(bool bClose);

signals:
    // A forecast went into the project.
    void forecastInserted();

protected:
    void reject() override;

private:
    void sknMain_Click(cvTSShared::SkinObject* object);

    cvTSShared::SkinForm* m_skin = nullptr;
};

} // namespace cvTSWeather
