/*
 * Stores a merge variable as four strings, told apart by position alone, so writing and reading
 * must keep the same order.
 */
#include "Variable.h"

#include "RecordReader.h"
#include "cvFile/File.h"

using cvFile::File;

namespace cvProj {

void Variable::WriteRecord(File& file) const {
    file.WriteStr(m_id);
    file.WriteStr(m_category);
    file.WriteStr(m_name);
    file.WriteStr(m_value);
}

void Variable::ReadRecord(RecordReader& in) {
    m_id = in.Str("ID");
    m_category = in.Str("Category");
    m_name = in.Str("Name");
    m_value = in.Str("Value");
}

} // namespace cvProj
