#pragma once

#include <QString>

namespace TamselCore {

// The run time's description of an error number ("Subscript out of range" for 9); numbers it
// does not know give "Application-defined or object-defined error", 0 gives an empty text.
QString ErrorText(qint32 number);

} // namespace TamselCore
