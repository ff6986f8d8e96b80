/*
 * Makes a parentless Wizard, which the caller must delete; other names give null.
 */
#include "cvTSWeatherLibrary.h"

#include "Wizard.h"

namespace cvTSWeather {

QObject* cvTSWeatherLibrary::CreateObject(const QString& className) const {
    if (className.compare(QLatin1String("Wizard"), Qt::CaseInsensitive) == 0)
        return new Wizard;
    return nullptr;
}

} // namespace cvTSWeather
