#pragma once

#include <QString>
#include <optional>

namespace cvFile {
class File;
}

namespace cvColor {

// One palette entry: an identifier nothing interprets, the colour as six hexadecimal digits
// (red, green, blue; no "#") and an optional name.
class Color {
public:
    QString ID() const { return m_id; }
    void setID(const QString& szText) { m_id = szText; }
    QString Value() const { return m_value; }
    void setValue(const QString& szText) { m_value = szText; }
    QString Name() const { return m_name; }
    void setName(const QString& szText) { m_name = szText; }

    // The entry record: ID, Value, Name as three strings.
    void WriteFileData(cvFile::File& objFile) const;
    void ReadFileData(cvFile::File& objFile);

    // The colour number of a value of exactly six hexadecimal digits (red in the lowest byte,
    // then green, then blue); nothing for any other text.
    static std::optional<qint32> ColorNumber(const QString& szValue);

private:
    QString m_id;
    QString m_value;
    QString m_name;
};

} // namespace cvColor
