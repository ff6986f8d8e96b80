/*
 * Chooses a value's bytes by a round trip through the code page, then percent-encodes them.
 */
#include "RequestEncoding.h"

#include "Platform/AnsiCodec.h"

namespace cvTSShared {

QString EncodeRequestValue(const QString& value, bool plusForBlank) {
    QByteArray bytes = Platform::AnsiCodec::encode(value);
    if (Platform::AnsiCodec::decode(bytes) != value)
        bytes = value.toUtf8();
    QByteArray encoded = bytes.toPercentEncoding();
    // A "+" in the value is already "%2B" here, so the new ones can only mean blanks.
    if (plusForBlank)
        encoded.replace("%20", "+");
    return QString::fromLatin1(encoded);
}

} // namespace cvTSShared
