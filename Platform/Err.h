#pragma once

#include <QString>

namespace Platform {

// The current error record: one per thread, shared by every component on that thread.
// Readers clear it when they start and set it when something goes wrong, then carry on.
class Err {
public:
    static void Clear();
    static void Set(qint32 number, const QString& source, const QString& description);
    static qint32 Number();
    static QString Source();
    static QString Description();
};

} // namespace Platform
