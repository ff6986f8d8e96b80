/*
 * Reads and writes typed values in the shared Platform::Registry, through a small key record that
 * holds a hive, a path and an open flag. Opening looks up whether the key exists; RegReadValue and
 * RegWriteValue wrap open, one transfer and close, and drop the result code. Values are converted
 * on the way in, to text or to a rounded 32-bit number, before the registry is touched.
 * GetCOMServerPath builds on these reads to go from a class name to its file.
 */
#include "RegistryFunctions.h"

#include "Platform/ErrorNumbers.h"
#include "TextFunctions.h"

#include <cmath>
#include <limits>
#include <optional>

namespace FunctionLibrary {

using Platform::Registry;
using Platform::RegType;
using Platform::RegValue;

namespace {

// Texts that are empty or all blanks are stored as "".
QString storedText(const QVariant& value) {
    const QString text = ValueText(value);
    // One character other than a space is enough to keep the text whole, outer blanks included; a
    // tab counts as such a character.
    for (const QChar c : text)
        if (c != QLatin1Char(' '))
            return text;
    return QString(QLatin1String(""));
}

// The number a value stores as REG_DWORD: its number value rounded half to even; nothing when
// it lies outside the 32-bit range.
std::optional<qint32> storedNumber(const QVariant& value) {
    double number = 0.0;
    switch (value.typeId()) {
    case QMetaType::Bool:
        number = value.toBool() ? 1.0 : 0.0;
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Double:
    case QMetaType::Float:
        number = value.toDouble();
        break;
    default:
        // Other types go through their text, so "&HFF" is stored as 255 and a text without a
        // leading number as 0.
        number = NumberValue(ValueText(value));
        break;
    }
    // The range is tested after rounding: 2147483647.4 still fits, but 2147483647.5 rounds up to
    // 2147483648 and is refused. Infinity and NaN are refused too, since casting them to an
    // integer is undefined.
    const double rounded = std::nearbyint(number);
    if (!std::isfinite(rounded) || rounded < std::numeric_limits<qint32>::min() ||
        rounded > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(rounded);
}

} // namespace

RegKey RegOpenKeyPath(Platform::Hive root, const QString& path) {
    // The open flag records what was true at this moment; the key is not held or locked.
    return RegKey{root, path, Registry::instance().keyExists(root, path)};
}

void RegCloseKey(RegKey& key) {
    key.open = false;
}

qint32 RegCreateKeyPath(Platform::Hive root, const QString& path) {
    return Registry::instance().createKey(root, path) ? ERROR_SUCCESS : ERROR_CANTWRITE;
}

QVariant RegReadValue(Platform::Hive root, const QString& path, const QString& valueName) {
    RegKey key = RegOpenKeyPath(root, path);
    if (!key.isOpen())
        return QVariant();
    QVariant value;
    RegQueryValueData(key, valueName, value);
    RegCloseKey(key);
    return value;
}

qint32 RegQueryValueData(const RegKey& key, const QString& valueName, QVariant& value) {
    // Cleared first, so that each failure leaves an empty value. RegReadValue relies on this, as
    // it ignores the result code.
    value = QVariant();
    if (!key.isOpen())
        return -1;
    const auto stored = Registry::instance().value(key.root, key.path, valueName);
    if (!stored)
        return -1;
    // The stored number is unsigned and is read back as signed, so 0xFFFFFFFF gives -1. This
    // undoes the cast in RegSetValueData.
    if (stored->type == RegType::DWord)
        value = QVariant(static_cast<qint32>(stored->dword));
    else
        value = QVariant(stored->text);
    return 0;
}

void RegWriteValue(Platform::Hive root, const QString& path, const QString& valueName, const QVariant& value,
                   qint32 type) {
    RegKey key = RegOpenKeyPath(root, path);
    if (!key.isOpen())
        return;
    RegSetValueData(key, valueName, type, value);
    RegCloseKey(key);
}

qint32 RegSetValueData(const RegKey& key, const QString& valueName, qint32 type, const QVariant& value) {
    // The type is tested before the key, so an unknown type returns 0 even for a key that is not
    // open.
    if (type != REG_SZ && type != REG_DWORD)
        return ERROR_SUCCESS;
    Registry& registry = Registry::instance();
    // Existence is asked again because the key may have been deleted since it was opened.
    if (!key.isOpen() || !registry.keyExists(key.root, key.path))
        return ERROR_INVALID_HANDLE;
    RegValue stored;
    if (type == REG_SZ) {
        stored = RegValue::fromString(storedText(value));
    } else {
        const auto number = storedNumber(value);
        if (!number)
            return Platform::ErrorNumbers::Overflow;
        stored = RegValue::fromDWord(static_cast<quint32>(*number));
    }
    return registry.setValue(key.root, key.path, valueName, stored) ? ERROR_SUCCESS : ERROR_CANTWRITE;
}

void RegDeleteValueName(Platform::Hive root, const QString& path, const QString& valueName) {
    Registry::instance().deleteValue(root, path, valueName);
}

QString RegEnumSubKey(const RegKey& key, qint32 index) {
    if (!key.isOpen() || index < 0)
        return QString();
    // The list is fetched anew on each call, so a sub-key added or removed between calls can shift
    // the later indexes.
    const QStringList names = Registry::instance().subKeys(key.root, key.path);
    return index < names.size() ? names.at(index) : QString();
}

QString GetCOMServerPath(const QString& progId) {
    if (progId.isEmpty())
        return QString();
    // A missing key or value reads as an invalid QVariant, which ValueText turns into "", so
    // missing and empty entries are treated alike.
    const QString clsid =
        ValueText(RegReadValue(HKEY_CLASSES_ROOT, progId + QStringLiteral("\\Clsid"), QString()));
    if (clsid.isEmpty())
        return QString();
    // The order decides which entry wins when a class has more than one.
    for (const char* server : {"InprocServer32", "LocalServer32", "OutprocServer32"}) {
        const QString key = QStringLiteral("CLSID\\") + clsid + QLatin1Char('\\') + QLatin1String(server);
        const QString file = ValueText(RegReadValue(HKEY_CLASSES_ROOT, key, QString()));
        if (!file.isEmpty())
            return file;
    }
    return QString();
}

} // namespace FunctionLibrary
