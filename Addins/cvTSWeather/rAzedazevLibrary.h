#pragma once

#include <QObject>
#include <QPointer>

namespace cvTSWeather {

// The host object that Wizard.Init hands over, kept for the library's lifetime; it becomes null
// when the host releases it, and the wizard then works as one that was never given a host.
QPointer<QObject>& HostObject();

} // namespace cvTSWeather
