/*
 * Runs a command so that its error ends in the log and the caller carries on. RunGuarded only puts
 * the prefix before the procedure's name; RunGuardedAs does the catching.
 */
#include "GuardedCall.h"

#include "Platform/ComError.h"
#include "Platform/ErrorNumbers.h"
#include "core/LogError.h"

#include <exception>

namespace TamselMainWindow {

void RunGuarded(const char* procedure, const std::function<void()>& command) {
    RunGuardedAs(QStringLiteral("MDIMain.") + QString::fromLatin1(procedure), command);
}

void RunGuardedAs(const QString& where, const std::function<void()>& command) {
    try {
        command();
    } catch (const Platform::ComError& error) {
        TamselCore::LogError(error.number(), where, error.description());
    } catch (const std::exception& error) {
        // A standard exception has no error number, so E_FAIL stands in.
        TamselCore::LogError(Platform::ErrorNumbers::E_FAIL, where, QString::fromLocal8Bit(error.what()));
    }
}

} // namespace TamselMainWindow
