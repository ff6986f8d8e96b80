/*
 * Stores a task as a flat run of thirteen values and reads it back. WriteRecord passes no field
 * names, so both methods must keep the same order and types.
 */
#include "Task.h"

#include "RecordReader.h"
#include "cvFile/File.h"

using cvFile::File;

namespace cvProj {

void Task::WriteRecord(File& file) const {
    file.WriteStr(m_id);
    file.WriteStr(m_name);
    file.WriteStr(m_assignedTo);
    file.WriteStr(m_associatedWith);
    file.WriteStr(m_description);
    file.WriteLong(m_priority);
    file.WriteLong(m_status);
    file.WriteBoolean(m_publishingDependent);
    file.WriteDouble(m_completeBy);
    file.WriteStr(m_createdBy);
    file.WriteDouble(m_created);
    file.WriteStr(m_modifiedBy);
    file.WriteDouble(m_modified);
}

// A field added here needs its write at the same place, and MinRecordBytes in Task.h must grow by
// the least that field can take.
void Task::ReadRecord(RecordReader& in) {
    m_id = in.Str("ID");
    m_name = in.Str("Name");
    m_assignedTo = in.Str("AssignedTo");
    m_associatedWith = in.Str("AssociatedWith");
    m_description = in.Str("Description");
    m_priority = in.Long("Priority");
    m_status = in.Long("Status");
    m_publishingDependent = in.Boolean("PublishingDependent");
    m_completeBy = in.Double("CompleteBy");
    m_createdBy = in.Str("CreatedBy");
    m_created = in.Double("Created");
    m_modifiedBy = in.Str("ModifiedBy");
    m_modified = in.Double("Modified");
}

} // namespace cvProj
