#pragma once

#include <QObject>
#include <QString>

namespace cvTSShared {

// What the host reads alike from both add-ins' wizard classes: who made the add-in, the format
// of its class and its version. Each wizard class adds what it is and how it runs.
class AddInWizard : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString IDGuid READ IDGuid)
    Q_PROPERTY(QString AuthorName READ AuthorName)
    Q_PROPERTY(qint32 FormatVersion READ FormatVersion)
    Q_PROPERTY(QString AuthorEmail READ AuthorEmail)
    Q_PROPERTY(bool NotifyAuthor READ NotifyAuthor)
    Q_PROPERTY(QString Company READ Company)
    Q_PROPERTY(qint32 AddInVersion READ AddInVersion)

public:
    // The add-in's version, packed into AddInVersion as PackAddInVersion does.
    AddInWizard(qint32 major, qint32 minor, qint32 revision);

    QString IDGuid() const { return QStringLiteral("AD1A4D02848044edB363E5917ECC54DB"); }
    QString AuthorName() const { return QStringLiteral("Corvana Technologies Corp."); }
    qint32 FormatVersion() const { return 4; }
    QString AuthorEmail() const { return QString(QLatin1String("")); }
    bool NotifyAuthor() const { return false; }
    QString Company() const { return QStringLiteral("Corvana Technologies Corp."); }
    qint32 AddInVersion() const { return m_addInVersion; }

private:
    qint32 m_addInVersion;
};

} // namespace cvTSShared
