#pragma once

#include <QString>

namespace FunctionLibrary {

// The running program's version as major.minor.revision ("2.0.12").
QString GetAppVersionText();

// Compares two dotted version texts part by part as whole numbers of any size: -1 when A is
// older, 0 when equal, 1 when newer; -2 when the two have different numbers of parts (so an
// empty text never compares as newer). A part's number is its leading decimal digits after
// leading blanks; a part without digits counts as 0.
qint32 CompareVersions(const QString& versionA, const QString& versionB);

} // namespace FunctionLibrary
