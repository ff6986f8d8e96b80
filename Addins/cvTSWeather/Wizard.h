#pragma once

#include <QObject>
#include <QPixmap>
#include <QString>

namespace cvTSWeather {

// The add-in's class as the host sees it: what it is, who made it, and Display, which runs the
// weather wizard modally. Ready is true once a forecast went into the project during the last
// Display; IsCancelled is set to its negation when Display ends, and may also be written.
class Wizard : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool IsCancelled READ IsCancelled WRITE setIsCancelled)
    Q_PROPERTY(QPixmap Icon READ Icon)
    Q_PROPERTY(qint32 AddinStyle READ AddinStyle)
    Q_PROPERTY(QString IDGuid READ IDGuid)
    Q_PROPERTY(QString AuthorName READ AuthorName)
    Q_PROPERTY(qint32 FormatVersion READ FormatVersion)
    Q_PROPERTY(QString AuthorEmail READ AuthorEmail)
    Q_PROPERTY(bool NotifyAuthor READ NotifyAuthor)
    Q_PROPERTY(QString Company READ Company)
    Q_PROPERTY(qint32 AddInVersion READ AddInVersion)
    Q_PROPERTY(QString MenuText READ MenuText)
    Q_PROPERTY(QString Description READ Description)
    Q_PROPERTY(bool Ready READ Ready)
    Q_PROPERTY(QString Name READ Name)

public:
    Q_INVOKABLE void Init(QObject* objAddIn);
    // Shows the wizard modally, centred on the owner window when one is given; returns when the
    // user closed it.
    Q_INVOKABLE void Display(QObject* frmOwner = nullptr);

    bool IsCancelled() const { return m_cancelled; }
    void setIsCancelled(bool value) { m_cancelled = value; }
    // A 16 by 16 picture.
    QPixmap Icon() const;
    qint32 AddinStyle() const { return 0x140; }
    QString IDGuid() const { return QStringLiteral("AD1A4D02848044edB363E5917ECC54DB"); }
    QString AuthorName() const { return QStringLiteral("Corvana Technologies Corp."); }
    qint32 FormatVersion() const { return 4; }
    QString AuthorEmail() const { return QString(QLatin1String("")); }
    bool NotifyAuthor() const { return false; }
    QString Company() const { return QStringLiteral("Corvana Technologies Corp."); }
    qint32 AddInVersion() const;
    QString MenuText() const { return QStringLiteral("WeatherSite Wizard"); }
    QString Description() const { return QStringLiteral("Create a Weather Magnet for a city"); }
    bool Ready() const { return m_ready; }
    QString Name() const { return QStringLiteral("WeatherSite eService Wizard "); }

private:
    bool m_cancelled = false;
    bool m_ready = false;
};

} // namespace cvTSWeather
