/*
 * Keeps one error record per thread, which the static methods replace as a whole or copy single
 * fields from.
 */
#include "Err.h"

namespace Platform {
namespace {

struct ErrorRecord {
    qint32 number = 0;
    QString source;
    QString description;
    QString reason;
};

ErrorRecord& record() {
    thread_local ErrorRecord current;
    return current;
}

} // namespace

void Err::Clear() {
    record() = ErrorRecord{};
}

void Err::Set(qint32 number, const QString& source, const QString& description, const QString& reason) {
    // All four fields are replaced together, so a call without a reason also wipes the previous
    // one.
    record() = ErrorRecord{number, source, description, reason};
}

qint32 Err::Number() {
    return record().number;
}

QString Err::Source() {
    return record().source;
}

QString Err::Description() {
    return record().description;
}

QString Err::Reason() {
    return record().reason;
}

} // namespace Platform
