/*
 * Holds one user as plain values, with setters that only assign, and declares the methods that
 * store the record. Its least size is 7 * 4 + 4 = 32 bytes, so a new stored field must be added
 * there as well as in both methods.
 */
#pragma once

#include <QString>

namespace cvFile {
class File;
}

namespace cvProj {

class RecordReader;

// A user of a folder. The password is a string field like the others: enciphered in the file.
class User {
public:
    // Seven strings and the rights.
    static constexpr qint64 MinRecordBytes = 7 * 4 + 4;

    QString Email() const { return m_email; }
    void setEmail(const QString& value) { m_email = value; }
    QString FullName() const { return m_fullName; }
    void setFullName(const QString& value) { m_fullName = value; }
    QString ID() const { return m_id; }
    void setID(const QString& value) { m_id = value; }
    QString Comments() const { return m_comments; }
    void setComments(const QString& value) { m_comments = value; }
    QString Password() const { return m_password; }
    void setPassword(const QString& value) { m_password = value; }
    QString UserName() const { return m_userName; }
    void setUserName(const QString& value) { m_userName = value; }
    QString Workgroup() const { return m_workgroup; }
    void setWorkgroup(const QString& value) { m_workgroup = value; }
    qint32 Rights() const { return m_rights; }
    // Stored as given; no range is checked here.
    void setRights(qint32 value) { m_rights = value; }

    void WriteRecord(cvFile::File& file) const;
    // Replaces all eight fields, the ID and password included.
    void ReadRecord(RecordReader& in);

private:
    QString m_id;
    QString m_comments;
    QString m_email;
    QString m_fullName;
    QString m_password;
    // Needs the explicit 0, since a plain number would otherwise start undefined.
    qint32 m_rights = 0;
    QString m_userName;
    QString m_workgroup;
};

} // namespace cvProj
