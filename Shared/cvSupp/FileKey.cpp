#include "FileKey.h"

#include "CipherConstants.h"
#include "FunctionLibrary/TextFunctions.h"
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
    // A key of blanks only would switch ciphering off in the store: it counts as no key.
    if (value && value->type == Platform::RegType::String &&
        !FunctionLibrary::TrimBlanks(value->text).isEmpty())
        return value->text;
    return defaultFileKey();
}

} // namespace cvSupp
