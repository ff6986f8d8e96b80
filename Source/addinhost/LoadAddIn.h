#pragma once

#include <QString>

namespace cvProj {
class Project;
}

namespace TamselAddInHost {

// Starts the add-in of the ProgID on the project; the page key (empty unless the quick-start
// wizard starts it) becomes its PageID. A failure other than a cancel is shown in the message
// "The selected eService could not be loaded.", titled with the eServices menu's caption without
// its punctuation. 0, also when the add-in failed or was cancelled; nothing happens for an empty
// ProgID. An error of its own is logged as "AppMain.LoadAddIn" and its number returned.
qint32 LoadAddIn(const QString& szObject, cvProj::Project* objProject, const QString& szPageKey);

} // namespace TamselAddInHost
