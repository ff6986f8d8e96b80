#include "FileKey.h"

#include "CipherConstants.h"
#include "Platform/Registry.h"

namespace cvSupp {

namespace {

const QString kSettingsKey = QStringLiteral("Software\\Corvana\\Tamsel\\2.0\\Settings");
const QString kFileKeyValue = QStringLiteral("File Key");

} // namespace

QString defaultFileKey() {
    return QString::fromLatin1(CipherConstants::DefaultFileKey);
}

QString fileKey() {
    const auto value =
        Platform::Registry::instance().value(Platform::Hive::CurrentUser, kSettingsKey, kFileKeyValue);
    if (value && value->type == Platform::RegType::String && !value->text.isEmpty())
        return value->text;
    return defaultFileKey();
}

} // namespace cvSupp
