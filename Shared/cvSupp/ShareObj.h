#pragma once

#include <QObject>
#include <QString>

namespace cvSupp {

// A holder of shared settings (version numbers, a mode, the default page name and the page file
// extension) and of the table of HTML tag and form-field type names the editor supports.
class ShareObj : public QObject {
    Q_OBJECT
    Q_PROPERTY(qint16 VerMinor READ VerMinor WRITE setVerMinor)
    Q_PROPERTY(qint16 VerMajor READ VerMajor WRITE setVerMajor)
    Q_PROPERTY(quint8 Mode READ Mode WRITE setMode)
    Q_PROPERTY(QString DefaultPageName READ DefaultPageName WRITE setDefaultPageName)
    Q_PROPERTY(QString HTMLFileExt READ HTMLFileExt WRITE setHTMLFileExt)
public:
    explicit ShareObj(QObject* parent = nullptr);

    qint16 VerMinor() const { return m_verMinor; }
    void setVerMinor(qint16 value) { m_verMinor = value; }
    qint16 VerMajor() const { return m_verMajor; }
    void setVerMajor(qint16 value) { m_verMajor = value; }
    quint8 Mode() const { return m_mode; }
    void setMode(quint8 value) { m_mode = value; }
    QString DefaultPageName() const { return m_defaultPageName; }
    // Keeps the text up to its first zero character.
    void setDefaultPageName(const QString& value);
    QString HTMLFileExt() const { return m_htmlFileExt; }
    void setHTMLFileExt(const QString& value);

    // The tag's code: its length times 100 plus its position among the names of that length,
    // names compared without regard to case; 0 for a name that is not in the table.
    void IsHTMLTagSupported(const QString& bstrTag, qint16& nEnTag) const;

private:
    qint16 m_verMinor = 0;
    qint16 m_verMajor = 0;
    quint8 m_mode = 0;
    QString m_defaultPageName = QStringLiteral("default");
    QString m_htmlFileExt = QStringLiteral("htm");
};

} // namespace cvSupp
