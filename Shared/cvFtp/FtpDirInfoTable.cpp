/*
 * Tallies files by extension for a table the caller supplies. load copies the extensions out,
 * addFile counts in memory and store writes the totals back, so the order is load, one addFile per
 * file, then store. store relies on load having accepted the same table and does no checks of its
 * own.
 */
#include "FtpDirInfoTable.h"

#include "FtpNameRules.h"

namespace cvFtp {

namespace {

constexpr int ColumnCount = 5;

bool isRow(const QVariant& row) {
    return row.canConvert<QVariantList>() && row.toList().size() >= ColumnCount;
}

} // namespace

bool FtpDirInfoTable::load(const QVariant& table) {
    if (!table.canConvert<QVariantList>())
        return false;
    const QVariantList rows = table.toList();
    // The first row is checked even when the loop below reads none, as with one or two rows,
    // because store may still write to cell 4 of row 0.
    if (rows.isEmpty() || !isRow(rows.first()))
        return false;
    m_rows.clear();
    m_others.clear();
    // The last two rows of the caller's table are never read.
    for (qsizetype r = 0; r < rows.size() - 2; ++r) {
        if (!isRow(rows.at(r)))
            return false;
        m_rows.append({rows.at(r).toList().first().toString(), 0, 0});
    }
    return true;
}

void FtpDirInfoTable::addFile(const QString& name, qint64 size) {
    const QString extension = FtpNameRules::extensionOf(name);
    const double megabytes = static_cast<double>(static_cast<quint64>(size)) / (1024.0 * 1024.0);
    for (Count& row : m_rows) {
        if (!row.extension.isEmpty() && row.extension.compare(extension, Qt::CaseInsensitive) == 0) {
            ++row.files;
            row.megabytes += megabytes;
            return;
        }
    }
    // A file whose extension has no row is added to row 0 and also, under its own extension, to
    // m_others: without a "zip" row, "a.zip" raises both.
    if (!m_rows.isEmpty()) {
        ++m_rows.first().files;
        m_rows.first().megabytes += megabytes;
    }
    for (Count& other : m_others) {
        if (other.extension.compare(extension, Qt::CaseInsensitive) == 0) {
            ++other.files;
            other.megabytes += megabytes;
            return;
        }
    }
    m_others.append({extension, 1, megabytes});
}

void FtpDirInfoTable::store(QVariant& table) const {
    QVariantList rows = table.toList();
    for (qsizetype n = 0; n < m_rows.size(); ++n) {
        QVariantList cells = rows.at(n).toList();
        cells[1] = QVariant(m_rows.at(n).files);
        cells[2] = QVariant(m_rows.at(n).megabytes);
        cells[3] = QVariant(qint32(-1));
        rows[n] = cells;
    }
    QString others;
    // One zip file of 1.5 megabytes becomes "zip,1,1.500000|"; each item ends with a bar, the last
    // one included.
    for (const Count& other : m_others)
        if (other.files > 0)
            others += QStringLiteral("%1,%2,%3|")
                          .arg(other.extension)
                          .arg(other.files)
                          .arg(other.megabytes, 0, 'f', 6);
    if (!others.isEmpty()) {
        QVariantList first = rows.first().toList();
        first[4] = others;
        rows.first() = first;
    }
    table = rows;
}

} // namespace cvFtp
