#pragma once

#include "Platform/ErrorNumbers.h"

#include <QString>

// Error numbers of the project model and the helpers that raise the run-time errors it shares
// with the other models.
namespace cvProj::ProjectErrors {

using Platform::ErrorNumbers::objectError;

// The project model's component could not be set up (its file store is missing).
constexpr qint32 UnableToLoad = objectError(1007);
// A project file older than 2.3.
constexpr qint32 IncompatibleVersion = objectError(515);
// A file that does not begin with the project header.
constexpr qint32 NotAProjectFile = objectError(516);
// A project file that ends early or holds values no writer produces.
constexpr qint32 DamagedProjectFile = objectError(517);
// A project file that names a folder or file outside the project's working folder.
constexpr qint32 PathOutsideWorkingFolder = objectError(518);
// A page or attachment file that could not be extracted on load, or that has gone missing
// since it was loaded with content and so cannot be saved.
constexpr qint32 ItemFileUnavailable = objectError(519);

// Raises the overflow error (6) of a value too large for the size it is held or stored in.
[[noreturn]] void raiseOverflow(const QString& source);
// Raises error 5 (invalid procedure call or argument).
[[noreturn]] void raiseInvalidArgument(const QString& source);

// The value as a 16-bit or unsigned 8-bit number; out of range raises the overflow error.
qint16 toInt16(qint64 value, const QString& source);
quint8 toByte(qint64 value, const QString& source);
qint32 toInt32(qint64 value, const QString& source);

} // namespace cvProj::ProjectErrors
