/*
 * Stores a user as eight values without field names, so WriteRecord and ReadRecord must keep the
 * same order.
 */
#include "User.h"

#include "RecordReader.h"
#include "cvFile/File.h"

using cvFile::File;

namespace cvProj {

void User::WriteRecord(File& file) const {
    file.WriteStr(m_id);
    file.WriteStr(m_comments);
    file.WriteStr(m_email);
    file.WriteStr(m_fullName);
    file.WriteStr(m_password);
    // The one number in the record: read as a string, it would put the fields after it out of
    // step.
    file.WriteLong(m_rights);
    file.WriteStr(m_userName);
    file.WriteStr(m_workgroup);
}

void User::ReadRecord(RecordReader& in) {
    m_id = in.Str("ID");
    m_comments = in.Str("Comments");
    m_email = in.Str("Email");
    m_fullName = in.Str("FullName");
    m_password = in.Str("Password");
    m_rights = in.Long("Rights");
    m_userName = in.Str("UserName");
    m_workgroup = in.Str("Workgroup");
}

} // namespace cvProj
