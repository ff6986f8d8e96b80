#pragma once

#include <QString>
#include <system_error>

class QFileDevice;

// Run-time errors of the helpers: the numbers and texts callers see, raised as
// Platform::ComError with the helper's name as source.
namespace FunctionLibrary::detail {

// The run-time error's customary description ("File not found").
QString errorDescription(qint32 number);

// Throws Platform::ComError(number, "FunctionLibrary." + procedure, description).
[[noreturn]] void raise(qint32 number, const char* procedure);

// The run-time error number for an operating-system error code.
qint32 errorFromErrno(int code);
qint32 errorFromCode(const std::error_code& code);

} // namespace FunctionLibrary::detail
