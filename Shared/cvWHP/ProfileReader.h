#pragma once

#include "cvFile/File.h"

#include <QString>
#include <QStringList>

namespace cvWHP {

// Reads the fields of profile records through the file store and treats the file as untrusted:
// the first read that fails, a negative count, a count larger than the bytes left could hold,
// or lists nested deeper than any real profile raises a Platform::ComError that says what was
// wrong and where, so that the whole read stops.
class ProfileReader {
public:
    // Lists nested deeper than this (keywords within keywords) are refused.
    static constexpr int MaxNesting = 64;

    explicit ProfileReader(cvFile::File& file) : m_file(file) {}

    cvFile::File& file() { return m_file; }

    void text(QString& value);
    void flag(bool& value);
    void byte(quint8& value);
    void int16(qint16& value);
    void int32(qint32& value);
    void single(float& value);
    void real(double& value);

    // A list: a 16-bit count, then that many records, each appended as a new item without a key.
    template <typename List> void list(const QString& itemName, List& items) {
        // The count is 16-bit; the loop runs wider so that a full list of 32767 items ends.
        const int count = readCount(itemName);
        for (int i = 1; i <= count; ++i) {
            m_where.append(QStringLiteral("%1 %2").arg(itemName).arg(i));
            items.Add()->ReadFileData(*this);
            m_where.removeLast();
        }
        --m_nesting;
    }

    // Sets what the next failure names as its place ("header", "logo").
    void setPlace(const QString& place) { m_place = place; }

    // Raises the damaged-file error with this description, prefixed with the place.
    [[noreturn]] void fail(const QString& what) const;

private:
    // Reads a list count and checks it; counts the list's nesting level.
    qint16 readCount(const QString& itemName);
    // Raises the store's recorded failure, if any, naming where it happened.
    void check() const;
    QString where() const;

    cvFile::File& m_file;
    QStringList m_where;
    QString m_place;
    int m_nesting = 0;
};

} // namespace cvWHP
