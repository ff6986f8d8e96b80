/*
 * Turns untyped registry values into texts, numbers and flags and writes them back. Reads go
 * through one helper that picks the root, and the type that comes back is checked before the value
 * is used. Writes go to HKEY_CURRENT_USER only, so values under HKEY_LOCAL_MACHINE can be read
 * here but not changed.
 */
#include "SettingsStore.h"

#include "FunctionLibrary/RegistryFunctions.h"

namespace TamselCore {

namespace SettingsStore {
namespace {

using namespace FunctionLibrary;

QVariant read(const QString& path, const QString& name, Root root) {
    return RegReadValue(root == Machine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER, path, name);
}

} // namespace

QString readText(const QString& path, const QString& name, Root root) {
    const QVariant value = read(path, name, root);
    // A missing value, a number and a stored empty text all give an empty text; storedText picks
    // out the last.
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

std::optional<qint32> readNumber(const QString& path, const QString& name, Root root) {
    const QVariant value = read(path, name, root);
    // No conversion is tried: a stored text "5" counts as missing, though toInt would make it 5.
    if (value.typeId() != QMetaType::Int)
        return std::nullopt;
    return value.toInt();
}

std::optional<bool> readFlag(const QString& path, const QString& name, Root root) {
    const auto number = readNumber(path, name, root);
    if (!number)
        return std::nullopt;
    // Any number but 0 is true, so 2 and -1 count like the 1 that writeFlag stores.
    return *number != 0;
}

void createKey(const QString& path) {
    RegCreateKeyPath(HKEY_CURRENT_USER, path);
}

void writeText(const QString& path, const QString& name, const QString& text) {
    RegWriteValue(HKEY_CURRENT_USER, path, name, text, REG_SZ);
}

void writeNumber(const QString& path, const QString& name, qint32 number) {
    RegWriteValue(HKEY_CURRENT_USER, path, name, number, REG_DWORD);
}

void writeFlag(const QString& path, const QString& name, bool flag) {
    writeNumber(path, name, flag ? 1 : 0);
}

// The table forms pass no root, so the default User applies.
QString readText(const SettingsValue& value) {
    return readText(value.key, value.name);
}

std::optional<qint32> readNumber(const SettingsValue& value) {
    return readNumber(value.key, value.name);
}

std::optional<bool> readFlag(const SettingsValue& value) {
    return readFlag(value.key, value.name);
}

bool storedText(const SettingsValue& value) {
    return read(value.key, value.name, User).typeId() == QMetaType::QString;
}

void writeText(const SettingsValue& value, const QString& text) {
    writeText(value.key, value.name, text);
}

void writeNumber(const SettingsValue& value, qint32 number) {
    writeNumber(value.key, value.name, number);
}

void writeFlag(const SettingsValue& value, bool flag) {
    writeFlag(value.key, value.name, flag);
}

} // namespace SettingsStore

} // namespace TamselCore
