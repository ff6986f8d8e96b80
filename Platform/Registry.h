#pragma once

#include <QMutex>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <optional>
#include <set>

namespace Platform {

// The three hives the program uses, with their customary handle values.
enum class Hive : quint32 {
    ClassesRoot = 0x80000000u,
    CurrentUser = 0x80000001u,
    LocalMachine = 0x80000002u,
};

// Value types: REG_SZ text and REG_DWORD 32-bit numbers.
enum class RegType : quint32 {
    String = 1,
    DWord = 4,
};

struct RegValue {
    RegType type = RegType::String;
    QString text;
    quint32 dword = 0;

    static RegValue fromString(const QString& text) { return RegValue{RegType::String, text, 0}; }
    static RegValue fromDWord(quint32 value) { return RegValue{RegType::DWord, QString(), value}; }
    bool operator==(const RegValue&) const = default;
};

// A typed key tree per hive, kept in one file per hive under the configuration folder
// (the environment variable TAMSEL_CONFIG_DIR moves it). Key and value names are compared
// without regard to case; sub-keys are listed sorted without regard to case and values in
// the order they were created. Every change is written at once, atomically. A store file
// that cannot be read is set aside beside itself and reported, never overwritten.
class Registry {
public:
    static Registry& instance();

    // The folder holding the program's configuration.
    static QString configDir();

    // Forgets what was read; the next access reads the files of the current configuration folder.
    void reload();

    bool keyExists(Hive hive, const QString& path);
    // Creates every missing level of the path; false when it cannot be stored.
    bool createKey(Hive hive, const QString& path);
    // Deletes a key with everything below it; false when it does not exist.
    bool deleteKey(Hive hive, const QString& path);
    QStringList subKeys(Hive hive, const QString& path);
    QStringList valueNames(Hive hive, const QString& path);
    std::optional<RegValue> value(Hive hive, const QString& path, const QString& name);
    // Writes into an existing key; false when the key is missing.
    bool setValue(Hive hive, const QString& path, const QString& name, const RegValue& value);
    bool deleteValue(Hive hive, const QString& path, const QString& name);

    // Class registrations in HKEY_CLASSES_ROOT: "<ProgID>\Clsid" and "CLSID\<id>\InprocServer32".
    bool registerClass(const QString& progId, const QString& clsid, const QString& pluginFile);
    QString classPluginFile(const QString& progId);

    // What went wrong when a store file was last read or, at the end of a batch, written ("" when
    // nothing did).
    QString lastProblem();

    // A run of changes that belong together, written once: while a batch lives, changes are kept
    // in memory (and read back as made) and each store file they touch is written once, when the
    // outermost batch ends. Without it every change rewrites its whole store file.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        // Ends the batch now: false when a store file could not be written (lastProblem says
        // why); what was changed stays in memory and goes with the next write.
        bool commit();

    private:
        bool m_open = true;
    };

    struct Key;

private:
    Registry() = default;
    Key& root(Hive hive);
    Key* find(Hive hive, const QString& path);
    bool save(Hive hive);
    bool write(Hive hive);
    void load(Hive hive);
    void beginBatch();
    bool endBatch();

    QMutex m_mutex;
    std::map<Hive, std::unique_ptr<Key>> m_hives;
    QString m_lastProblem;
    int m_batchDepth = 0;
    std::set<Hive> m_unsaved;
};

} // namespace Platform
