#pragma once

#include <QDateTime>
#include <functional>

namespace TamselPublishing::Transfer {

// The moment a publication takes as "now" (history records, package names and logs): the local
// clock, unless a clock was installed (nullptr restores the local clock).
QDateTime PublishingNow();
void SetPublishingClock(std::function<QDateTime()> clock);

} // namespace TamselPublishing::Transfer
