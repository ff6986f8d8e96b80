/*
 * Holds one to-do item as plain values and declares the two methods that store it in a project
 * file. The setters only assign: changing the name, for example, leaves Modified and ModifiedBy as
 * they were, so the caller sets those too. A record takes at least 28 + 4 + 4 + 1 + 24 = 61 bytes,
 * counting four for each string.
 */
#pragma once

#include "ProjectConstants.h"

#include <QString>

namespace cvFile {
class File;
}

namespace cvProj {

class RecordReader;

// A to-do item of the project.
class Task {
public:
    // Seven strings, priority, status, the flag and three dates.
    static constexpr qint64 MinRecordBytes = 7 * 4 + 4 + 4 + 1 + 3 * 8;

    QString ID() const { return m_id; }
    void setID(const QString& value) { m_id = value; }
    bool PublishingDependent() const { return m_publishingDependent; }
    void setPublishingDependent(bool value) { m_publishingDependent = value; }
    QString ModifiedBy() const { return m_modifiedBy; }
    void setModifiedBy(const QString& value) { m_modifiedBy = value; }
    double Modified() const { return m_modified; }
    void setModified(double value) { m_modified = value; }
    double CompleteBy() const { return m_completeBy; }
    void setCompleteBy(double value) { m_completeBy = value; }
    double Created() const { return m_created; }
    void setCreated(double value) { m_created = value; }
    QString Name() const { return m_name; }
    void setName(const QString& value) { m_name = value; }
    QString AssignedTo() const { return m_assignedTo; }
    void setAssignedTo(const QString& value) { m_assignedTo = value; }
    QString CreatedBy() const { return m_createdBy; }
    void setCreatedBy(const QString& value) { m_createdBy = value; }
    QString Description() const { return m_description; }
    void setDescription(const QString& value) { m_description = value; }
    QString AssociatedWith() const { return m_associatedWith; }
    void setAssociatedWith(const QString& value) { m_associatedWith = value; }
    // TaskStatusConstants.
    qint32 Status() const { return m_status; }
    // Any number is taken; nothing here compares it with the constants.
    void setStatus(qint32 value) { m_status = value; }
    // TaskPriorityConstants.
    qint32 Priority() const { return m_priority; }
    void setPriority(qint32 value) { m_priority = value; }

    void WriteRecord(cvFile::File& file) const;
    // Replaces every field, the ID included, so nothing set earlier survives a complete read.
    void ReadRecord(RecordReader& in);

private:
    // The fields stand in record order, but the file's order comes from WriteRecord, not from
    // here.
    QString m_id;
    QString m_name;
    QString m_assignedTo;
    QString m_associatedWith;
    QString m_description;
    // Numbers and the flag need their starting values; a QString starts empty without one.
    qint32 m_priority = 0;
    qint32 m_status = 0;
    bool m_publishingDependent = false;
    double m_completeBy = 0;
    QString m_createdBy;
    double m_created = 0;
    QString m_modifiedBy;
    double m_modified = 0;
};

} // namespace cvProj
