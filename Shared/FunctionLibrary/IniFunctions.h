#pragma once

#include <QString>

namespace FunctionLibrary {

// A value of an INI file ("[section]" lines, "key=value" lines; sections and keys compared
// without regard to case; the first section and the first key of a name count). The value is
// taken without surrounding blanks and without one pair of enclosing quotes; "," "%" ";" and
// everything else inside stay as written. Missing file, section or key give the default
// (without trailing blanks). The result is cut to 254 characters and has no NUL padding.
QString ReadINIValue(const QString& section, const QString& key, const QString& defaultValue,
                     const QString& iniPath);

} // namespace FunctionLibrary
