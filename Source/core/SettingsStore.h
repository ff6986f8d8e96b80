#pragma once

#include <QString>
#include <QVariant>
#include <optional>

namespace TamselCore {

// Typed access to the settings' registry values for the application core. A value of another
// type than the one asked for reads as missing, so that a stray text where a number belongs
// falls back to the number's default.
namespace SettingsStore {

enum Root { User, Machine };

QString readText(const QString& path, const QString& name, Root root = User);
std::optional<qint32> readNumber(const QString& path, const QString& name, Root root = User);
std::optional<bool> readFlag(const QString& path, const QString& name, Root root = User);

// Writers open an existing key; createKey makes the key and its missing parents first.
void createKey(const QString& path);
void writeText(const QString& path, const QString& name, const QString& text);
void writeNumber(const QString& path, const QString& name, qint32 number);
void writeFlag(const QString& path, const QString& name, bool flag);

} // namespace SettingsStore

} // namespace TamselCore
