/*
 * Keeps one version text for the whole program, empty until SetNewestClientVersion stores one;
 * each call replaces the last.
 */
#include "ClientVersion.h"

namespace TamselPublishing {

namespace {
QString& newestVersion() {
    static QString version;
    return version;
}
} // namespace

QString NewestClientVersion() {
    return newestVersion();
}

void SetNewestClientVersion(const QString& version) {
    newestVersion() = version;
}

} // namespace TamselPublishing
