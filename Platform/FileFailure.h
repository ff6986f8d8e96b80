#pragma once

#include <QString>

namespace Platform {

// Why a file could not be used, in the user's terms, for the detail of a message and the error
// log: "The file name is too long.", "The disk is full.".
namespace FileFailure {

// What was being done when the system refused: it decides what a missing entry means.
enum class Access { Read, Write };

// The reason for a system error code (errno); a code without a text of ours gives the system's
// own description.
QString reason(int errorCode, Access access);

// The system error code (errno) of asking the file system for the path now: 0 when something
// is there, ENOENT for an empty path.
int pathError(const QString& path);

// Why the path cannot be reached, asking the file system now; "" when something is there.
QString pathReason(const QString& path);

// The reason for the code of the call that just failed (errno), or, when the call left none,
// the device's own error text; "" when there is neither.
QString lastReason(Access access, const QString& deviceErrorText = QString());

} // namespace FileFailure
} // namespace Platform
