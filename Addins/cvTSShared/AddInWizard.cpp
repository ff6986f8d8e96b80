/*
 * Packs the version once, at construction; the property then returns the stored number.
 */
#include "AddInWizard.h"

#include "AddInVersion.h"

namespace cvTSShared {

AddInWizard::AddInWizard(qint32 major, qint32 minor, qint32 revision)
    : m_addInVersion(PackAddInVersion(major, minor, revision)) {}

} // namespace cvTSShared
