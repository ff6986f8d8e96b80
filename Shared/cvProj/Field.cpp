/*
 * Range-checks a form field's data type and moves the field to and from its project file record.
 */
#include "Field.h"

#include "ProjectErrors.h"
#include "RecordReader.h"
#include "cvFile/File.h"

using cvFile::File;

namespace cvProj {

// 32767 is stored, while 32768 raises the overflow error and leaves the old type in place.
void Field::setDataType(qint32 value) {
    m_dataType = ProjectErrors::toInt16(value, QStringLiteral("cvProj.Field.DataType"));
}

void Field::WriteRecord(File& file) const {
    file.WriteStr(m_name);
    file.WriteInt(m_size);
    file.WriteInt(m_dataType);
    file.WriteBoolean(m_required);
}

void Field::ReadRecord(RecordReader& in) {
    m_name = in.Str("Name");
    m_size = in.Int("Size");
    m_dataType = in.Int("DataType");
    m_required = in.Boolean("Required");
}

} // namespace cvProj
