#pragma once

#include "ProjectConstants.h"

#include <QString>

namespace cvFile {
class File;
}

namespace cvProj {

class RecordReader;

// One field of a page form: its name, data type, size and required flag.
class Field {
public:
    // Name, Size, DataType and Required.
    static constexpr qint64 MinRecordBytes = 4 + 2 + 2 + 1;

    bool Required() const { return m_required; }
    void setRequired(bool value) { m_required = value; }
    QString Name() const { return m_name; }
    void setName(const QString& value) { m_name = value; }
    qint16 Size() const { return m_size; }
    void setSize(qint16 value) { m_size = value; }
    // FieldDataTypeConstants, held in 16 bits: a value outside that range raises the overflow error.
    qint32 DataType() const { return m_dataType; }
    void setDataType(qint32 value);

    void WriteRecord(cvFile::File& file) const;
    void ReadRecord(RecordReader& in);

private:
    QString m_name;
    qint16 m_size = 0;
    qint16 m_dataType = 0;
    bool m_required = false;
};

} // namespace cvProj
