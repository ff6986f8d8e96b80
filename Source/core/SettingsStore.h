#pragma once

#include "SettingsValues.h"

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

// The same for a value of the settings' table.
QString readText(const SettingsValue& value);
std::optional<qint32> readNumber(const SettingsValue& value);
std::optional<bool> readFlag(const SettingsValue& value);
// Whether the value is stored as text (an empty text counts).
bool storedText(const SettingsValue& value);
void writeText(const SettingsValue& value, const QString& text);
void writeNumber(const SettingsValue& value, qint32 number);
void writeFlag(const SettingsValue& value, bool flag);

} // namespace SettingsStore

} // namespace TamselCore
