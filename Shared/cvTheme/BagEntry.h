#pragma once

#include "BagValue.h"

#include <QString>

namespace cvTheme {

// One entry of a property bag.
struct BagEntry {
    // The name given to WriteProperty.
    QString Name;
    // Empty for a plain value; " " for Nothing; "Font" for a font; otherwise the stored object's
    // ClassName.
    QString ClassName;
    // The value; for a stored object or font the Contents of the bag that holds it; Empty for
    // Nothing.
    BagValue Value;
};

} // namespace cvTheme
