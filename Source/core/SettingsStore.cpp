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
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

std::optional<qint32> readNumber(const QString& path, const QString& name, Root root) {
    const QVariant value = read(path, name, root);
    if (value.typeId() != QMetaType::Int)
        return std::nullopt;
    return value.toInt();
}

std::optional<bool> readFlag(const QString& path, const QString& name, Root root) {
    const auto number = readNumber(path, name, root);
    if (!number)
        return std::nullopt;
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

} // namespace SettingsStore

} // namespace TamselCore
