#pragma once

#include <QtGlobal>

namespace cvTSShared {

// An add-in's version as one number: the major and minor numbers as two decimal digits each and
// the revision as four (zeros in front, only the last digits kept), read as one hexadecimal
// number. 2.0.3018 gives 0x02003018; a minor number 123 keeps "23".
qint32 PackAddInVersion(qint32 major, qint32 minor, qint32 revision);

} // namespace cvTSShared
