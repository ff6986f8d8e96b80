#pragma once

#include <QString>

namespace Platform {

// The current error record: one per thread, shared by every component on that thread.
// Readers clear it when they start and set it when something goes wrong, then carry on.
// Beside the description, which keeps the component's own words, a record may carry the
// reason in the user's terms ("The file name is too long."), for messages and the error log.
class Err {
public:
    static void Clear();
    static void Set(qint32 number, const QString& source, const QString& description,
                    const QString& reason = QString());
    static qint32 Number();
    static QString Source();
    static QString Description();
    static QString Reason();
};

} // namespace Platform
