#pragma once

#include "Platform/ComError.h"
#include "Platform/ErrorNumbers.h"
#include "core/LogError.h"

#include <QString>
#include <exception>
#include <new>

namespace TamselProject {

// A procedure's own error trap: runs body and hands any error it raises to LogError under the
// procedure's name ("AppMain.OpenProject"), with the error's reason, when it has one, as the
// custom text. Returns the error number, 0 when the body ran through.
template <typename Body> qint32 trapErrors(const QString& procedure, Body&& body) {
    qint32 number = 0;
    QString reason;
    try {
        body();
        return 0;
    } catch (const Platform::ComError& error) {
        number = error.number();
        reason = error.reason();
    } catch (const std::bad_alloc&) {
        number = Platform::ErrorNumbers::OutOfMemory;
    } catch (const std::exception&) {
        number = Platform::ErrorNumbers::InvalidProcedureCall;
    }
    TamselCore::LogError(number, procedure, reason);
    return number;
}

} // namespace TamselProject
