#pragma once

#include "core/ProfileFolders.h"

#include <QString>

namespace TamselPublishing {

// The maker's trial hosting profile: its GUID, and its file "<GUID>.cwh" in the profile folder.
inline const QString& TrialProfileGuid = TamselCore::ProfileFolders::TrialProfileGuid;

// One trial publication of the open project to the trial hosting profile: the trial account
// (fetched by its stored customer GUID, or set up from the profile's sign-up fields), the
// CreatedWith badge in every page, a history record, the publishing package sent by FTP and
// the thank-you dialog. 0 on success, else the number of the error that stopped it
// (0x800403FD when the user cancelled, without a message); any other stop is shown to the
// user. A stop after the badge went in takes it out of every page again and removes the run's
// own history record, so that neither outlives a publication that did not happen. The package
// folder is deleted in every case. While a run is in progress another call returns -1 at once.
qint32 TrialPublish();

} // namespace TamselPublishing
