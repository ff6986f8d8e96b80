#pragma once

#include <QVariant>

namespace TamselPublishing {

// The billing period name of a price's term ("One time", "Year", "Quarter", "Month", "Week",
// "Day" for 0 to 5); an empty value for any other term.
QVariant GetPeriodName(qint32 term);

} // namespace TamselPublishing
