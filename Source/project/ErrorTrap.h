#pragma once

#include "Platform/ComError.h"
#include "Platform/ErrorNumbers.h"
#include "core/LogError.h"

#include <QString>
#include <exception>
#include <new>

namespace TamselProject {

// A procedure's own error trap: runs body and hands any error it raises to LogError under the
// procedure's name ("AppMain.OpenProject") with an empty custom text. Returns the error number,
// 0 when the body ran through.
template <typename Body> qint32 trapErrors(const QString& procedure, Body&& body) {
    qint32 number = 0;
    try {
        body();
        return 0;
    } catch (const Platform::ComError& error) {
        number = error.number();
    } catch (const std::bad_alloc&) {
        number = Platform::ErrorNumbers::OutOfMemory;
    } catch (const std::exception&) {
        number = Platform::ErrorNumbers::InvalidProcedureCall;
    }
    TamselCore::LogError(number, procedure, QString());
    return number;
}

} // namespace TamselProject
