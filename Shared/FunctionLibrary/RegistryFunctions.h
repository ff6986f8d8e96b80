#pragma once

#include "Platform/Registry.h"

#include <QString>
#include <QVariant>

// Registry helpers over Platform::Registry. Texts are REG_SZ, numbers and flags REG_DWORD
// (flags written as 1 and 0). A missing key or value reads as an empty value (an invalid
// QVariant); writers do not create keys, callers call RegCreateKeyPath first.
namespace FunctionLibrary {

inline constexpr Platform::Hive HKEY_CLASSES_ROOT = Platform::Hive::ClassesRoot;
inline constexpr Platform::Hive HKEY_CURRENT_USER = Platform::Hive::CurrentUser;
inline constexpr Platform::Hive HKEY_LOCAL_MACHINE = Platform::Hive::LocalMachine;

// Value types.
inline constexpr qint32 REG_SZ = 1;
inline constexpr qint32 REG_DWORD = 4;

// Result codes of the registry helpers, as the system gives them.
inline constexpr qint32 ERROR_SUCCESS = 0;
inline constexpr qint32 ERROR_FILE_NOT_FOUND = 2;
inline constexpr qint32 ERROR_INVALID_HANDLE = 6;
inline constexpr qint32 ERROR_CANTWRITE = 1013;

// An open key: the hive and the key's path ("Software\Corvana\Tamsel\2.0").
struct RegKey {
    Platform::Hive root = Platform::Hive::CurrentUser;
    QString path;
    bool open = false;

    bool isOpen() const { return open; }
};

// Opens an existing key; the result is not open when the key is missing.
RegKey RegOpenKeyPath(Platform::Hive root, const QString& path);
// Closes the key (it is no longer open afterwards).
void RegCloseKey(RegKey& key);

// Creates the key and every missing key on its path; 0, or ERROR_CANTWRITE when it cannot be
// stored.
qint32 RegCreateKeyPath(Platform::Hive root, const QString& path);

// The value as a QVariant: a QString for REG_SZ, a qint32 for REG_DWORD, or an empty value
// (invalid QVariant) when the key or value is missing. The empty value name reads the key's
// default value.
QVariant RegReadValue(Platform::Hive root, const QString& path, const QString& valueName);

// Reads a value of an open key: 0 and the value on success; -1 and an empty value when the
// key is not open or the value is missing.
qint32 RegQueryValueData(const RegKey& key, const QString& valueName, QVariant& value);

// Writes a value into an existing key (nothing when the key is missing); failures dropped.
// Type REG_SZ stores the value's text form, an all-blank text as ""; type REG_DWORD stores
// its number value rounded to a 32-bit integer, halves to even ("2.5" gives 2, "3.5" gives 4,
// a text that is no number 0; Booleans 1 and 0). Any other type writes nothing.
void RegWriteValue(Platform::Hive root, const QString& path, const QString& valueName, const QVariant& value,
                   qint32 type);

// Writes a value into an open key as RegWriteValue does: 0 on success, ERROR_INVALID_HANDLE
// when the key is not open or no longer exists, ERROR_CANTWRITE when it cannot be stored, 6
// (overflow) for a number outside the 32-bit range; a type other than REG_SZ and REG_DWORD
// writes nothing and returns 0.
qint32 RegSetValueData(const RegKey& key, const QString& valueName, qint32 type, const QVariant& value);

// Deletes the value; failures dropped.
void RegDeleteValueName(Platform::Hive root, const QString& path, const QString& valueName);

// The name of the open key's sub-key at the 0-based index (sub-keys sorted without regard to
// case), or an empty text past the end or when the key is not open.
QString RegEnumSubKey(const RegKey& key, qint32 index);

// The plug-in file registered for the class: "<ProgID>\Clsid" gives the class identifier,
// then "CLSID\<id>\InprocServer32", "\LocalServer32" or "\OutprocServer32" in HKEY_CLASSES_ROOT,
// the first that is not empty. Empty when the class is not registered.
QString GetCOMServerPath(const QString& progId);

} // namespace FunctionLibrary
