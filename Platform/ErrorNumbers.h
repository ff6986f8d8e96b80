#pragma once

#include <QtGlobal>

namespace Platform {

// Numbers of errors as the rest of the program expects them: run-time error numbers,
// automation errors (the object error base plus n) and the HRESULTs that components report.
namespace ErrorNumbers {

// The base of errors raised by components across their interfaces.
constexpr qint32 ObjectErrorBase = static_cast<qint32>(0x80040000u);
constexpr qint32 objectError(qint32 n) {
    return ObjectErrorBase + n;
}

// Run-time errors.
constexpr qint32 InvalidProcedureCall = 5;
constexpr qint32 Overflow = 6;
constexpr qint32 OutOfMemory = 7;
constexpr qint32 SubscriptOutOfRange = 9;
constexpr qint32 TypeMismatch = 13;
constexpr qint32 BadFileNameOrNumber = 52;
constexpr qint32 FileNotFound = 53;
constexpr qint32 BadFileMode = 54;
constexpr qint32 FileAlreadyOpen = 55;
constexpr qint32 DeviceIOError = 57;
constexpr qint32 FileAlreadyExists = 58;
constexpr qint32 DiskFull = 61;
constexpr qint32 InputPastEndOfFile = 62;
constexpr qint32 PermissionDenied = 70;
constexpr qint32 PathFileAccessError = 75;
constexpr qint32 PathNotFound = 76;
constexpr qint32 ObjectVariableNotSet = 91;
constexpr qint32 InvalidUseOfNull = 94;
constexpr qint32 InvalidPropertyValue = 380;
constexpr qint32 CannotCreateObject = 429;
constexpr qint32 ObjectDoesNotSupportMember = 438;
constexpr qint32 DuplicateKey = 457;
constexpr qint32 TreeElementNotFound = 35601;
constexpr qint32 TreeKeyNotUnique = 35602;

// HRESULTs.
constexpr qint32 S_OK = 0;
constexpr qint32 S_FALSE = 1;
constexpr qint32 E_NOTIMPL = static_cast<qint32>(0x80004001u);
constexpr qint32 E_NOINTERFACE = static_cast<qint32>(0x80004002u);
constexpr qint32 E_POINTER = static_cast<qint32>(0x80004003u);
constexpr qint32 E_ABORT = static_cast<qint32>(0x80004004u);
constexpr qint32 E_FAIL = static_cast<qint32>(0x80004005u);
constexpr qint32 E_UNEXPECTED = static_cast<qint32>(0x8000FFFFu);
constexpr qint32 E_ACCESSDENIED = static_cast<qint32>(0x80070005u);
constexpr qint32 E_OUTOFMEMORY = static_cast<qint32>(0x8007000Eu);
constexpr qint32 E_INVALIDARG = static_cast<qint32>(0x80070057u);
constexpr qint32 DISP_E_UNKNOWNNAME = static_cast<qint32>(0x80020006u);
constexpr qint32 DISP_E_MEMBERNOTFOUND = static_cast<qint32>(0x80020003u);
constexpr qint32 DISP_E_TYPEMISMATCH = static_cast<qint32>(0x80020005u);
constexpr qint32 DISP_E_BADPARAMCOUNT = static_cast<qint32>(0x8002000Eu);

} // namespace ErrorNumbers
} // namespace Platform
