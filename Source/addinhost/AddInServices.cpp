/*
 * Keeps one unowned pointer to the installed services and falls back on a shared do-nothing
 * object, so callers need no null check.
 */
#include "AddInServices.h"

namespace TamselAddInHost {

namespace {

AddInServices& nothingServices() {
    static AddInServices services;
    return services;
}

AddInServices* g_services = nullptr;

} // namespace

AddInServices::~AddInServices() = default;

AddInServices& addInServices() {
    return g_services ? *g_services : nothingServices();
}

void setAddInServices(AddInServices* services) {
    g_services = services;
}

} // namespace TamselAddInHost
