#pragma once

#include "ProjectConstants.h"

#include <QString>
#include <memory>

namespace cvFile {
class File;
}

namespace cvProj {

class Fields;
class RecordReader;

// How the hosting provider's server handles the submissions of one form of a page.
class HtmlForm {
public:
    // Name, Action, three strings, six flags and the field count.
    static constexpr qint64 MinRecordBytes = 4 + 2 + 3 * 4 + 6 + 2;

    HtmlForm();
    ~HtmlForm();

    // Created empty on first use.
    std::shared_ptr<cvProj::Fields> Fields();

    QString Name() const { return m_name; }
    void setName(const QString& value) { m_name = value; }
    QString DatabaseName() const { return m_databaseName; }
    void setDatabaseName(const QString& value) { m_databaseName = value; }
    QString CompletedMessage() const { return m_completedMessage; }
    void setCompletedMessage(const QString& value) { m_completedMessage = value; }
    QString IncompleteMessage() const { return m_incompleteMessage; }
    void setIncompleteMessage(const QString& value) { m_incompleteMessage = value; }
    bool EchoData() const { return m_echoData; }
    void setEchoData(bool value) { m_echoData = value; }
    bool Datestamp() const { return m_datestamp; }
    void setDatestamp(bool value) { m_datestamp = value; }
    bool QueryRecords() const { return m_queryRecords; }
    void setQueryRecords(bool value) { m_queryRecords = value; }
    bool AddRecords() const { return m_addRecords; }
    void setAddRecords(bool value) { m_addRecords = value; }
    bool EditRecords() const { return m_editRecords; }
    void setEditRecords(bool value) { m_editRecords = value; }
    bool DeleteRecords() const { return m_deleteRecords; }
    void setDeleteRecords(bool value) { m_deleteRecords = value; }
    // HTMLFormActionConstants, held in 16 bits: a value outside that range raises the overflow error.
    qint32 Action() const { return m_action; }
    void setAction(qint32 value);

    void WriteRecord(cvFile::File& file);
    void ReadRecord(RecordReader& in);

private:
    QString m_name;
    qint16 m_action = 0;
    QString m_databaseName;
    QString m_completedMessage;
    QString m_incompleteMessage;
    bool m_datestamp = false;
    bool m_echoData = false;
    bool m_queryRecords = false;
    bool m_addRecords = false;
    bool m_editRecords = false;
    bool m_deleteRecords = false;
    std::shared_ptr<cvProj::Fields> m_fields;
};

} // namespace cvProj
