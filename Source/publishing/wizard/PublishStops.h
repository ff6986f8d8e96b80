/*
 * Gives each stop its own negative qint32, distinct from 0 and -1. The casts are needed because
 * the literals exceed the signed range: 0x800403FD becomes -2147220483.
 */
#pragma once

#include <QtGlobal>

// The error numbers with which a publishing run stops.
namespace TamselPublishing::PublishStops {

constexpr qint32 MustSave = static_cast<qint32>(0x800403F2);
constexpr qint32 TermsDeclined = static_cast<qint32>(0x800403F8);
constexpr qint32 RecordFailed = static_cast<qint32>(0x800403F9);
constexpr qint32 PackageFailed = static_cast<qint32>(0x800403FA);
constexpr qint32 DiskFailed = static_cast<qint32>(0x800403FB);
constexpr qint32 UploadFailed = static_cast<qint32>(0x800403FC);
constexpr qint32 UserCancelled = static_cast<qint32>(0x800403FD);

} // namespace TamselPublishing::PublishStops
