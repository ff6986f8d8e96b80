#pragma once

#include <QByteArray>
#include <QString>

namespace cvTheme {

// One file held in a theme bundle.
struct BundleEntry {
    // The file name from the bundle's header, in lower case.
    QString Name;
    // The data length in bytes.
    qint32 Length = 0;
    // The file's bytes.
    QByteArray Data;
};

} // namespace cvTheme
