#pragma once

#include <QString>

namespace cvSupp {

// The key of the string fields of project and provider-profile files. It is a setting: the
// REG_SZ value "File Key" under HKEY_CURRENT_USER "Software\Corvana\Tamsel\2.0\Settings"
// replaces the built-in default when it holds more than blanks (the file store ciphers nothing
// with a key of blanks, so such a value counts as missing). Files written with one key are read
// only with the same key.
QString defaultFileKey();
QString fileKey();

} // namespace cvSupp
