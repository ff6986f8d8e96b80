#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace cvFtp {

// The caller's table of GetFtpDirInfo and GetDirInfo: a list of rows, each a list of at least
// five cells; column 0 of a row names an extension (without the dot). The scan fills the file
// count, the megabytes and -1 into columns 1 to 3 of the rows it read, and the counts of the
// extensions it met outside the table into cell (0, 4) as "name,count,megabytes|...".
class FtpDirInfoTable {
public:
    // Reads the extensions of the rows 0 .. rowCount-3; false when the value is no such table.
    bool load(const QVariant& table);
    void addFile(const QString& name, qint64 size);
    // Writes the results into the table the scan was loaded from.
    void store(QVariant& table) const;

private:
    struct Count {
        QString extension;
        qint32 files = 0;
        double megabytes = 0;
    };
    QList<Count> m_rows;
    QList<Count> m_others;
};

} // namespace cvFtp
