/*
 * Holds what the project keeps about one applied component. The setters store their values
 * unchecked, and the two record methods move all eight fields between the object and the project
 * file.
 */
#pragma once

#include "ProjectConstants.h"

#include <QString>

namespace cvFile {
class File;
}

namespace cvProj {

class RecordReader;

// An add-in that has been applied to the project.
class Component {
public:
    // Three strings, the style, two strings, the flag and the date.
    static constexpr qint64 MinRecordBytes = 3 * 4 + 4 + 2 * 4 + 1 + 8;

    QString Guid() const { return m_guid; }
    void setGuid(const QString& value) { m_guid = value; }
    QString Version() const { return m_version; }
    void setVersion(const QString& value) { m_version = value; }
    QString Author() const { return m_author; }
    void setAuthor(const QString& value) { m_author = value; }
    QString Email() const { return m_email; }
    void setEmail(const QString& value) { m_email = value; }
    bool Notify() const { return m_notify; }
    void setNotify(bool value) { m_notify = value; }
    double Applied() const { return m_applied; }
    void setApplied(double value) { m_applied = value; }
    // ComponentStyleConstants.
    qint32 Style() const { return m_style; }
    // Kept in 32 bits and written with WriteLong, so unlike a form field's data type no value is
    // refused for its range.
    void setStyle(qint32 value) { m_style = value; }
    QString Name() const { return m_name; }
    void setName(const QString& value) { m_name = value; }

    // With empty strings the record takes the minimum of 12 + 4 + 8 + 1 + 8 = 33 bytes; a new
    // stored member changes that sum, WriteRecord and ReadRecord together.
    void WriteRecord(cvFile::File& file) const;
    void ReadRecord(RecordReader& in);

private:
    QString m_guid;
    QString m_name;
    QString m_version;
    qint32 m_style = 0;
    QString m_author;
    QString m_email;
    bool m_notify = false;
    double m_applied = 0;
};

} // namespace cvProj
