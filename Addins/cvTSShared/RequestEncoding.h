#pragma once

#include <QByteArray>
#include <QString>

namespace cvTSShared {

// A value for a query or a form body: percent-encoded bytes of the Windows-1252 code page (UTF-8
// for text that code page cannot hold, so nothing is replaced), letters, digits and "-._~" kept;
// a blank becomes "+" when plusForBlank is set, else "%20".
QString EncodeRequestValue(const QString& value, bool plusForBlank);

} // namespace cvTSShared
