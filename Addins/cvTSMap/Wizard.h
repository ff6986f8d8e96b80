#pragma once

#include "cvTSShared/AddInWizard.h"

#include <QObject>
#include <QPixmap>
#include <QString>
#include <memory>

namespace cvTSMap {

class frmMain;

// The add-in's class as the host sees it: what it is, who made it, and Display, which runs the
// map wizard modally. Ready is true once a map went into the project during the last Display;
// IsCancelled is its negation.
class Wizard : public cvTSShared::AddInWizard {
    Q_OBJECT
    Q_PROPERTY(qint32 AddinStyle READ AddinStyle)
    Q_PROPERTY(bool IsCancelled READ IsCancelled)
    Q_PROPERTY(QString MenuText READ MenuText)
    Q_PROPERTY(QString Description READ Description)
    Q_PROPERTY(bool Ready READ Ready)
    Q_PROPERTY(QString Name READ Name)
    Q_PROPERTY(QPixmap Icon READ Icon)

public:
    Wizard();
    ~Wizard() override;

    // Shows the wizard modally, centred on the owner window when one is given; returns when the
    // user closed it.
    Q_INVOKABLE void Display(QObject* frm = nullptr);
    Q_INVOKABLE void Init(QObject* objAddIn);

    qint32 AddinStyle() const { return 0x145; }
    bool IsCancelled() const { return !m_ready; }
    QString MenuText() const { return QStringLiteral("MapQuest Wizard"); }
    QString Description() const { return QStringLiteral("Create a road map using an address"); }
    bool Ready() const { return m_ready; }
    QString Name() const { return QStringLiteral("MapQuest eService Wizard "); }
    // The wizard window's icon; reading it loads the window, which the next Display then shows.
    QPixmap Icon();

private:
    frmMain& form();

    std::unique_ptr<frmMain> m_form;
    bool m_ready = false;
};

} // namespace cvTSMap
