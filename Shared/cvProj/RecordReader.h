#pragma once

#include <QString>
#include <QStringList>

namespace cvFile {
class File;
}

namespace cvProj {

// Reads the fields of a project file through the file store and stops at the first thing that
// is wrong. The store itself never fails a read; it records what went wrong in the current
// error record and carries on. This reader looks at that record after every field and raises a
// Platform::ComError naming the place ("web site 1, page 2: Name: EOF"), so that a damaged file
// never yields a half-filled project. Counts are checked against the bytes left before any item
// is made.
class RecordReader {
public:
    explicit RecordReader(cvFile::File& file);

    cvFile::File& file() { return m_file; }

    QString Str(const char* field);
    qint16 Int(const char* field);
    quint8 Byte(const char* field);
    bool Boolean(const char* field);
    qint32 Long(const char* field);
    float Single(const char* field);
    double Double(const char* field);

    // A stored count of records that take at least minRecordBytes each: 0 for a count of 0 or
    // less; a count whose records cannot fit in the bytes left raises.
    int Count(const char* what, qint64 minRecordBytes);

    // Reads the size bytes of an embedded file stored under storedName and puts them into folder;
    // returns the file's full path (the bare name when there is no folder and nothing to write).
    // A name that is not one plain part, or that leads outside folder, raises; so does a file that
    // cannot be written. An empty name with a positive size skips the bytes and returns "".
    QString Extract(const QString& folder, const QString& storedName, qint32 size);

    // Skips n bytes.
    void Skip(qint64 n);

    // Raises the damaged-file error with the current place and a detail.
    [[noreturn]] void fail(const QString& detail) const;
    [[noreturn]] void failPath(const QString& detail) const;

    // Names the record being read while it lives ("page 3"); places nest.
    class Place {
    public:
        Place(RecordReader& reader, const QString& name);
        ~Place();
        Place(const Place&) = delete;
        Place& operator=(const Place&) = delete;

    private:
        RecordReader& m_reader;
    };

private:
    void check(const char* field) const;
    QString where() const;

    cvFile::File& m_file;
    QStringList m_places;
};

} // namespace cvProj
