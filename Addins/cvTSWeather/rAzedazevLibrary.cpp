#include "rAzedazevLibrary.h"

namespace cvTSWeather {

QPointer<QObject>& HostObject() {
    static QPointer<QObject> host;
    return host;
}

} // namespace cvTSWeather
