/*
 * Converts between QDateTime and a day count whose whole part picks the date and whose fraction,
 * taken without its sign, gives the time of day.
 */
#include "OleDate.h"

#include <cmath>

namespace Platform::OleDate {
namespace {

const QDate kEpoch(1899, 12, 30);
constexpr double kMsPerDay = 86400000.0;

} // namespace

double fromDateTime(const QDateTime& when) {
    if (!when.isValid())
        return 0.0;
    const qint64 days = kEpoch.daysTo(when.date());
    const double fraction = when.time().msecsSinceStartOfDay() / kMsPerDay;
    // Before the epoch the fraction is subtracted: 1899-12-29 06:00 is day -1 and becomes -1.25,
    // which toDateTime splits into -1 and 0.25.
    return days >= 0 ? days + fraction : days - fraction;
}

QDateTime toDateTime(double days) {
    const double whole = std::trunc(days);
    const double fraction = std::fabs(days - whole);
    qint64 ms = std::llround(fraction * kMsPerDay);
    qint64 dayCount = static_cast<qint64>(whole);
    if (ms >= static_cast<qint64>(kMsPerDay)) {
        ms -= static_cast<qint64>(kMsPerDay);
        dayCount += days >= 0 ? 1 : -1;
    }
    return QDateTime(kEpoch.addDays(dayCount), QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
}

} // namespace Platform::OleDate
