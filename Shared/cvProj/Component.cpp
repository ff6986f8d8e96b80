/*
 * Stores a component as a plain run of values without tags, so both methods must go through the
 * fields in the same order and with the same types.
 */
#include "Component.h"

#include "RecordReader.h"
#include "cvFile/File.h"

using cvFile::File;

namespace cvProj {

void Component::WriteRecord(File& file) const {
    file.WriteStr(m_guid);
    file.WriteStr(m_name);
    file.WriteStr(m_version);
    file.WriteLong(m_style);
    file.WriteStr(m_author);
    file.WriteStr(m_email);
    file.WriteBoolean(m_notify);
    file.WriteDouble(m_applied);
}

// The quoted labels go to the reader only; WriteRecord puts none in the record.
void Component::ReadRecord(RecordReader& in) {
    m_guid = in.Str("Guid");
    m_name = in.Str("Name");
    m_version = in.Str("Version");
    m_style = in.Long("Style");
    m_author = in.Str("Author");
    m_email = in.Str("Email");
    m_notify = in.Boolean("Notify");
    m_applied = in.Double("Applied");
}

} // namespace cvProj
