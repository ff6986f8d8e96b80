#pragma once

#include <QDateTime>

namespace Platform {

// A stored Date is a double of days since 1899-12-30 00:00, the fraction being the time of day
// (for dates before that day the fraction still counts forward from midnight).
namespace OleDate {

double fromDateTime(const QDateTime& when);
QDateTime toDateTime(double days);

} // namespace OleDate
} // namespace Platform
