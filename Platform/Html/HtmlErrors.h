#pragma once

#include "Platform/ErrorNumbers.h"

#include <QString>

namespace Platform::Html {

// Errors of the browser-engine layer, raised as Platform::ComError with the source "Platform.Html".
namespace Errors {

// The editing control's own answers for a command it does not know or cannot run now.
constexpr qint32 CommandNotSupported = static_cast<qint32>(0x80040100u);
constexpr qint32 CommandDisabled = static_cast<qint32>(0x80040101u);

// An element, range or document handle whose node has left its document (or whose document
// was replaced by another one).
constexpr qint32 StaleObject = ErrorNumbers::objectError(0x1001);
// Nothing is loaded, or the page behind a handle is gone.
constexpr qint32 NoDocument = ErrorNumbers::objectError(0x1002);
// The engine did not answer, or a load did not complete, within the time limit.
constexpr qint32 Timeout = ErrorNumbers::objectError(0x1003);
// The engine reported a failure of its own.
constexpr qint32 EngineFailure = ErrorNumbers::objectError(0x1004);
// The outer HTML (or an adjacent insertion) of this element cannot be replaced.
constexpr qint32 ReplacementRefused = ErrorNumbers::objectError(0x1005);
// A page holds characters that its character set cannot hold where no character reference can
// stand for them (scripts, style sheets, comments, markup); the description names them.
constexpr qint32 UnencodableText = ErrorNumbers::objectError(0x1006);
// The page's character set is one that no text can be written in.
constexpr qint32 UnwritableCharset = ErrorNumbers::objectError(0x1007);
// A page file holds server script blocks that could not be put into its document as comments
// (the document would hold them as text).
constexpr qint32 ServerBlocksNotHeld = ErrorNumbers::objectError(0x1008);
// The engine's process that showed the page has ended (it crashed, ran out of memory or was
// stopped): the page answers nothing until a document is loaded into it again.
constexpr qint32 PageProcessEnded = ErrorNumbers::objectError(0x1009);

// Whether an error says that the page a call was for has moved on: its process ended, or its
// document (or the element asked about) was replaced while the caller ran. A refresh of what the
// page shows then has nothing left to do: the window tells of a lost page itself, and a new
// document reports its own changes.
inline bool pageMovedOn(qint32 number) {
    return number == PageProcessEnded || number == StaleObject;
}

inline QString source() {
    return QStringLiteral("Platform.Html");
}

// Raises a ComError with the given number, source "Platform.Html" and description.
[[noreturn]] void raise(qint32 number, const QString& description);

} // namespace Errors
} // namespace Platform::Html
