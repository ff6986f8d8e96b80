#pragma once

class QDialog;
class QObject;

namespace cvTSShared {

// Shows a wizard window modally: owned by and centred on the owner when it is a window,
// else without an owner, centred on the screen. Returns when the window was closed.
void ShowModally(QDialog& form, QObject* owner);

} // namespace cvTSShared
