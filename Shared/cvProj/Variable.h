#pragma once

#include <QString>

namespace cvFile {
class File;
}

namespace cvProj {

class RecordReader;

// A merge variable: "S" for the built-in ones the program rebuilds, "C" for the user's own.
class Variable {
public:
    static constexpr qint64 MinRecordBytes = 4 * 4;

    QString ID() const { return m_id; }
    void setID(const QString& value) { m_id = value; }
    QString Category() const { return m_category; }
    void setCategory(const QString& value) { m_category = value; }
    QString Name() const { return m_name; }
    void setName(const QString& value) { m_name = value; }
    QString Value() const { return m_value; }
    void setValue(const QString& value) { m_value = value; }

    void WriteRecord(cvFile::File& file) const;
    void ReadRecord(RecordReader& in);

private:
    QString m_id;
    QString m_category;
    QString m_name;
    QString m_value;
};

} // namespace cvProj
