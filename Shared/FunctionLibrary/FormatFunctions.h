#pragma once

#include <QString>
#include <QVariant>

namespace FunctionLibrary {

// Named number formats by style: 0 "general number", 1 "currency", 2 "fixed", 3 "standard",
// 4 "percent", 5 "scientific", 6 "yes/no", 7 "true/false", 8 "on/off", in the default
// QLocale. The result holds the formatted text; a value that is not a number is returned as
// its text unchanged. A style outside 0 to 8 gives an empty value (an invalid QVariant, not
// an empty text).
QVariant FormatValue(const QVariant& value, qint32 style);

// A date in a named style: 0 general date, 1 long date, 2 medium date, 3 short date,
// 4 "yymmdd", 5 "yyyymmdd", 6 "yymm", 7 "yyyymm", 8 long time, 9 medium time, 10 short time,
// 11 "hh:nn:ss" (24 hours), 12/13/14 the long/medium/short date, one blank and the
// long/medium/short time. The date is a stored Date (a double of days since 1899-12-30), a
// QDateTime, a QDate, a QTime or a text that reads as a date. A style outside 0 to 14, or a
// value that is no date, gives an empty text.
QString FormatDateByName(const QVariant& date, qint32 style);

// A byte count as text in decimal units: below 1000 "512 byte(s)"; below 1000000 thousands
// rounded with thousands separators and "KB" ("1500" gives "2KB"); from 1000000 millions with
// two decimals and "MB" ("1.50MB").
QString FormatByteSize(float size);

} // namespace FunctionLibrary
