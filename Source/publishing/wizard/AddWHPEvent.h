#pragma once

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>

namespace cvProj {
class WHPEvent;
}

namespace TamselPublishing {

// Appends a publishing history record to the program's project and fills what comes from the
// provider profile, the stored customer account, the project, the computer and the clock; the
// publication fills the rest. Raises what a read raises, after taking the half-filled record
// out again, so that a failed call leaves the history as it was.
std::shared_ptr<cvProj::WHPEvent> AddWHPEvent();

// Where the customer GUID of a provider (by profile GUID) comes from: the stored customer record
// (GetCustomerGUID) unless a test gives another source; null gives the stored record back.
void SetCustomerGuidSource(std::function<QString(const QString&)> source);

// The time zone's standard bias in minutes at a moment (universal time = local time + bias),
// without the daylight part; 0 when the time zone is unknown.
qint32 StandardBiasAt(const QDateTime& when);

} // namespace TamselPublishing
