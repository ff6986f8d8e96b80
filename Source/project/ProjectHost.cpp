#include "ProjectHost.h"

namespace TamselProject {

namespace {

ProjectHost*& installed() {
    static ProjectHost* host = nullptr;
    return host;
}

} // namespace

ProjectHost::~ProjectHost() = default;

ProjectHost& projectHost() {
    static ProjectHost none;
    return installed() ? *installed() : none;
}

void setProjectHost(ProjectHost* host) {
    installed() = host;
}

} // namespace TamselProject
