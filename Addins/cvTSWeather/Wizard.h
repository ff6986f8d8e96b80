#pragma once

#include "cvTSShared/AddInWizard.h"

#include <QObject>
#include <QPixmap>
#include <QString>

namespace cvTSWeather {

// The add-in's class as the host sees it: what it is, who made it, and Display, which runs the
// weather wizard modally. Ready is true once a forecast went into the project during the last
// Display; IsCancelled is set to its negation when Display ends, and may also be written.
class Wizard : public cvTSShared::AddInWizard {
    Q_OBJECT
    Q_PROPERTY(bool IsCancelled READ IsCancelled WRITE setIsCancelled)
    Q_PROPERTY(QPixmap Icon READ Icon)
    Q_PROPERTY(qint32 AddinStyle READ AddinStyle)
    Q_PROPERTY(QString MenuText READ MenuText)
    Q_PROPERTY(QString Description READ Description)
    Q_PROPERTY(bool Ready READ Ready)
    Q_PROPERTY(QString Name READ Name)

public:
    Wizard();

    Q_INVOKABLE void Init(QObject* objAddIn);
    // Shows the wizard modally, centred on the owner window when one is given; returns when the
    // user closed it.
    Q_INVOKABLE void Display(QObject* frmOwner = nullptr);

    bool IsCancelled() const { return m_cancelled; }
    void setIsCancelled(bool value) { m_cancelled = value; }
    // A 16 by 16 picture.
    QPixmap Icon() const;
    qint32 AddinStyle() const { return 0x140; }
    QString MenuText() const { return QStringLiteral("WeatherSite Wizard"); }
    QString Description() const { return QStringLiteral("Create a Weather Magnet for a city"); }
    bool Ready() const { return m_ready; }
    QString Name() const { return QStringLiteral("WeatherSite eService Wizard "); }

private:
    bool m_cancelled = false;
    bool m_ready = false;
};

} // namespace cvTSWeather
