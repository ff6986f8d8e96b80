/*
 * Supplies the current time from an installed function, or from the local system clock while that
 * function is empty, as at the start.
 */
#include "PublishingClock.h"

namespace TamselPublishing::Transfer {

namespace {

std::function<QDateTime()>& clock() {
    static std::function<QDateTime()> installed;
    return installed;
}

} // namespace

QDateTime PublishingNow() {
    return clock() ? clock()() : QDateTime::currentDateTime();
}

void SetPublishingClock(std::function<QDateTime()> installed) {
    clock() = std::move(installed);
}

} // namespace TamselPublishing::Transfer
