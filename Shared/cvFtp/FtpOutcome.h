#pragma once

#include "Platform/ErrorNumbers.h"

#include <QtGlobal>

namespace cvFtp {

// The outcomes that every cvFtpObj member reports in its last parameter: 0 for success, 1 for
// the few "nothing there" answers, otherwise an HRESULT. Errors of the operating system and of
// the Internet client are HRESULTs of facility 7: 0x80070000 OR the error number.
namespace FtpOutcome {

constexpr qint32 fromSystemError(quint32 code) {
    return code == 0 ? 0 : static_cast<qint32>(0x80070000u | (code & 0xFFFFu));
}

constexpr qint32 Ok = Platform::ErrorNumbers::S_OK;
constexpr qint32 NothingThere = Platform::ErrorNumbers::S_FALSE;
constexpr qint32 Unexpected = Platform::ErrorNumbers::E_UNEXPECTED;
constexpr qint32 InvalidArgument = Platform::ErrorNumbers::E_INVALIDARG;
constexpr qint32 OutOfMemory = Platform::ErrorNumbers::E_OUTOFMEMORY;
constexpr qint32 Failure = Platform::ErrorNumbers::E_FAIL;
// A transfer cancelled by Abort or by Close from inside a progress event.
constexpr qint32 Aborted = Platform::ErrorNumbers::E_ABORT;

constexpr qint32 FileNotFound = fromSystemError(2);
constexpr qint32 PathNotFound = fromSystemError(3);
constexpr qint32 AccessDenied = fromSystemError(5);
// A tree operation found its top folder empty.
constexpr qint32 NoMoreFiles = fromSystemError(18);
constexpr qint32 WriteFault = fromSystemError(29);
constexpr qint32 ReadFault = fromSystemError(30);
constexpr qint32 DiskFull = fromSystemError(112);
constexpr qint32 InvalidName = fromSystemError(123);
// The server does not allow files to be renamed, so an upload cannot take its file's name.
constexpr qint32 RenameRefused = fromSystemError(50);
// A local folder could not be listed.
constexpr qint32 LocalFolderUnreadable = static_cast<qint32>(0x80030002u);

// Internet client errors.
constexpr qint32 TimedOut = fromSystemError(12002);
// The server refused a command; its reply text says why.
constexpr qint32 ServerRefused = fromSystemError(12003);
constexpr qint32 HostNotFound = fromSystemError(12007);
constexpr qint32 LoginRefused = fromSystemError(12015);
constexpr qint32 CannotConnect = fromSystemError(12029);
constexpr qint32 ConnectionDropped = fromSystemError(12111);
constexpr qint32 PassiveRefused = fromSystemError(12112);

} // namespace FtpOutcome

} // namespace cvFtp
