/*
 * Matches the class name without regard to letter case; other names yield null.
 */
#include "cvTSMapLibrary.h"

#include "Wizard.h"

namespace cvTSMap {

QObject* cvTSMapLibrary::CreateObject(const QString& className) const {
    if (className.compare(QLatin1String("Wizard"), Qt::CaseInsensitive) == 0)
        return new Wizard;
    return nullptr;
}

} // namespace cvTSMap
