/*
 * Keeps a settings tree per hive in memory, backed by one JSON file each. A lookup or change takes
 * m_mutex and walks a backslash path from the hive's root, which root() loads on first use. A
 * change then goes through save(), which rewrites the whole file or, in a batch, puts the hive in
 * m_unsaved for endBatch(). root, find, load, save and write expect the lock to be held already
 * and must not call a method that locks, since QMutex is not recursive here. A write that fails
 * does not undo the change in memory.
 */
#include "Registry.h"

#include "SaveFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QtDebug>
#include <sys/stat.h>
#include <vector>

namespace Platform {

// Children are held by unique_ptr, so a Key pointer stays valid while siblings are added, and dies
// when the key or one above it is erased or the hives are cleared. The map index must equal
// name.toUpper(), because child() searches by it.
struct Registry::Key {
    QString name;
    std::vector<std::pair<QString, RegValue>> values;
    // Keyed by the upper-case name, which also gives the listing order.
    std::map<QString, std::unique_ptr<Key>> children;

    Key* child(const QString& childName) const {
        const auto it = children.find(childName.toUpper());
        return it == children.end() ? nullptr : it->second.get();
    }

    // An existing child keeps the spelling it was created with: after "Fonts", asking for "FONTS"
    // returns the same key, still named "Fonts".
    Key& ensureChild(const QString& childName) {
        auto& slot = children[childName.toUpper()];
        if (!slot) {
            slot = std::make_unique<Key>();
            slot->name = childName;
        }
        return *slot;
    }

    auto findValue(const QString& valueName) {
        return std::find_if(values.begin(), values.end(), [&](const auto& entry) {
            return entry.first.compare(valueName, Qt::CaseInsensitive) == 0;
        });
    }
};

namespace {

using Key = Registry::Key;

QString hiveFileName(Hive hive) {
    switch (hive) {
    case Hive::ClassesRoot:
        return QStringLiteral("HKEY_CLASSES_ROOT.json");
    case Hive::CurrentUser:
        return QStringLiteral("HKEY_CURRENT_USER.json");
    case Hive::LocalMachine:
        return QStringLiteral("HKEY_LOCAL_MACHINE.json");
    }
    // Reached only by a number cast to Hive that matches no enumerator.
    return QStringLiteral("HKEY_UNKNOWN.json");
}

QString hivePath(Hive hive) {
    return Registry::configDir() + QStringLiteral("/registry/") + hiveFileName(hive);
}

// Empty parts are dropped, so "\A\\B\" reads as "A\B", and an empty path has no parts, which
// find() takes as the root itself.
QStringList splitPath(const QString& path) {
    return path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

QJsonObject toJson(const Key& key) {
    QJsonArray values;
    for (const auto& [name, value] : key.values) {
        QJsonObject v{{QStringLiteral("name"), name}};
        if (value.type == RegType::DWord) {
            v.insert(QStringLiteral("type"), QStringLiteral("REG_DWORD"));
            // qint64 holds the full unsigned range, so 4294967295 is written as that number and
            // not as -1.
            v.insert(QStringLiteral("data"), static_cast<qint64>(value.dword));
        } else {
            v.insert(QStringLiteral("type"), QStringLiteral("REG_SZ"));
            v.insert(QStringLiteral("data"), value.text);
        }
        values.append(v);
    }
    // The upper-case index is not stored; fromJson rebuilds it from each child's name.
    QJsonArray children;
    for (const auto& entry : key.children)
        children.append(toJson(*entry.second));
    return QJsonObject{{QStringLiteral("name"), key.name},
                       {QStringLiteral("values"), values},
                       {QStringLiteral("keys"), children}};
}

// Reads one key; false at the first thing that is not as written.
bool fromJson(const QJsonObject& object, Key& key, int depth) {
    // depth is 0 for the root and grows by one per level, so the limit bounds the recursion on a
    // deeply nested file.
    if (depth > 512 || !object.value(QStringLiteral("name")).isString())
        return false;
    key.name = object.value(QStringLiteral("name")).toString();
    for (const QJsonValue& item : object.value(QStringLiteral("values")).toArray()) {
        const QJsonObject v = item.toObject();
        const QString type = v.value(QStringLiteral("type")).toString();
        const QJsonValue data = v.value(QStringLiteral("data"));
        RegValue value;
        if (type == QLatin1String("REG_DWORD") && data.isDouble()) {
            const double number = data.toDouble();
            // A number outside 32 bits fails the whole file instead of being wrapped: 4294967295
            // is accepted, 4294967296 and -1 are not.
            if (number < 0 || number > 4294967295.0)
                return false;
            value = RegValue::fromDWord(static_cast<quint32>(number));
        } else if (type == QLatin1String("REG_SZ") && data.isString()) {
            value = RegValue::fromString(data.toString());
        } else {
            return false;
        }
        key.values.emplace_back(v.value(QStringLiteral("name")).toString(), value);
    }
    for (const QJsonValue& item : object.value(QStringLiteral("keys")).toArray()) {
        auto child = std::make_unique<Key>();
        if (!item.isObject() || !fromJson(item.toObject(), *child, depth + 1))
            return false;
        // std::move is only a cast, so the name can still be read for the index. Of two names that
        // differ only in case, the later replaces the earlier.
        key.children[child->name.toUpper()] = std::move(child);
    }
    return true;
}

// JSON that parses but has the wrong shape leaves parseError at NoError, which is why a third text
// is needed.
QString problemText(bool opened, const QFile& file, const QJsonParseError& parseError) {
    if (!opened)
        return file.errorString();
    if (parseError.error != QJsonParseError::NoError)
        return parseError.errorString();
    return QStringLiteral("unexpected contents");
}

} // namespace

Registry& Registry::instance() {
    static Registry registry;
    return registry;
}

QString Registry::configDir() {
    // The variable is read on each call, while hives already in memory stay until reload(). After
    // a change of folder, reload() has to come before the next write, or the old tree is written
    // to the new place.
    const QString fromEnvironment = qEnvironmentVariable("TAMSEL_CONFIG_DIR");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Tamsel");
}

// Changes of an open batch that are not yet written are dropped too. m_batchDepth stays, because
// the open Batch objects will still call endBatch().
void Registry::reload() {
    QMutexLocker lock(&m_mutex);
    m_hives.clear();
    m_unsaved.clear();
    m_lastProblem.clear();
}

void Registry::beginBatch() {
    QMutexLocker lock(&m_mutex);
    ++m_batchDepth;
}

bool Registry::endBatch() {
    QMutexLocker lock(&m_mutex);
    // With two nested batches, the inner end takes the depth from 2 to 1 and returns true without
    // writing; the outer end reaches 0 and writes.
    if (m_batchDepth > 0 && --m_batchDepth > 0)
        return true;
    bool written = true;
    for (auto it = m_unsaved.begin(); it != m_unsaved.end();) {
        if (m_hives.count(*it) && !write(*it)) {
            written = false;
            m_lastProblem = QStringLiteral("The settings store %1 could not be written.").arg(hivePath(*it));
            qWarning().noquote() << m_lastProblem;
            // The hive stays in the set, so the next end of an outermost batch tries it again.
            ++it;
        } else {
            it = m_unsaved.erase(it);
        }
    }
    return written;
}

Registry::Batch::Batch() {
    Registry::instance().beginBatch();
}

Registry::Batch::~Batch() {
    commit();
}

bool Registry::Batch::commit() {
    if (!m_open)
        return true;
    // Cleared first, so that the destructor, which also calls commit(), does not lower the depth a
    // second time for the same batch.
    m_open = false;
    return Registry::instance().endBatch();
}

QString Registry::lastProblem() {
    QMutexLocker lock(&m_mutex);
    return m_lastProblem;
}

// A missing file is no problem and gives an empty root. An unreadable one is renamed before the
// hive goes into use, since the next write would replace it.
void Registry::load(Hive hive) {
    auto key = std::make_unique<Key>();
    QFile file(hivePath(hive));
    if (file.exists()) {
        const bool opened = file.open(QIODevice::ReadOnly);
        QJsonParseError parseError{};
        const QJsonDocument document =
            opened ? QJsonDocument::fromJson(file.readAll(), &parseError) : QJsonDocument();
        file.close();
        if (!opened || !document.isObject() || !fromJson(document.object(), *key, 0)) {
            const QString aside =
                file.fileName() + QStringLiteral(".damaged-") +
                QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss-zzz"));
            QFile::rename(file.fileName(), aside);
            m_lastProblem = QStringLiteral("The settings store %1 could not be read (%2); it was kept as %3.")
                                .arg(file.fileName(), problemText(opened, file, parseError), aside);
            qWarning().noquote() << m_lastProblem;
            // fromJson may have filled part of the tree before it failed, so the hive starts again
            // from an empty root.
            key = std::make_unique<Key>();
        }
    }
    m_hives[hive] = std::move(key);
}

Key& Registry::root(Hive hive) {
    auto it = m_hives.find(hive);
    if (it == m_hives.end()) {
        load(hive);
        it = m_hives.find(hive);
    }
    return *it->second;
}

// Creates no keys, but may load the hive's file through root(). The pointer may be used only while
// the lock is held.
Key* Registry::find(Hive hive, const QString& path) {
    Key* key = &root(hive);
    for (const QString& part : splitPath(path)) {
        key = key->child(part);
        if (!key)
            return nullptr;
    }
    return key;
}

// Inside a batch the hive is only marked, and written when the batch ends.
bool Registry::save(Hive hive) {
    if (m_batchDepth > 0) {
        // The true that follows means "marked", not "stored"; a failed write shows only in the
        // result of endBatch().
        m_unsaved.insert(hive);
        return true;
    }
    return write(hive);
}

// The store holds the user's details and account data: its folder and files are the owner's
// alone, whatever mode they had.
bool Registry::write(Hive hive) {
    const QString path = hivePath(hive);
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder) || ::chmod(QFile::encodeName(folder).constData(), 0700) != 0)
        return false;
    SaveFile file(path);
    // SaveFile::open gives its temporary file the mode of the file it replaces, so the mode is set
    // after opening and before any content is written.
    if (!file.open(QIODevice::WriteOnly) || ::fchmod(file.handle(), 0600) != 0)
        return false;
    // The result of write() can be ignored here: SaveFile remembers a short write, and commit()
    // then fails and leaves the old file in place.
    file.write(QJsonDocument(toJson(root(hive))).toJson(QJsonDocument::Indented));
    return file.commit();
}

bool Registry::keyExists(Hive hive, const QString& path) {
    QMutexLocker lock(&m_mutex);
    return find(hive, path) != nullptr;
}

bool Registry::createKey(Hive hive, const QString& path) {
    QMutexLocker lock(&m_mutex);
    Key* key = &root(hive);
    bool created = false;
    for (const QString& part : splitPath(path)) {
        // This has to be tested before ensureChild() adds the part. A path that already exists in
        // full leaves created false and causes no write.
        created = created || key->child(part) == nullptr;
        key = &key->ensureChild(part);
    }
    return !created || save(hive);
}

bool Registry::deleteKey(Hive hive, const QString& path) {
    QMutexLocker lock(&m_mutex);
    const QStringList parts = splitPath(path);
    if (parts.isEmpty())
        return false;
    // For "A\B\C" the parent path is "A\B"; for a single part it is empty, which finds the root.
    Key* parent = find(hive, QStringList(parts.begin(), parts.end() - 1).join(QLatin1Char('\\')));
    if (!parent || !parent->child(parts.last()))
        return false;
    parent->children.erase(parts.last().toUpper());
    return save(hive);
}

// A missing key gives an empty list, just like a key without children; keyExists() tells them
// apart.
QStringList Registry::subKeys(Hive hive, const QString& path) {
    QMutexLocker lock(&m_mutex);
    QStringList names;
    if (const Key* key = find(hive, path))
        for (const auto& entry : key->children)
            names.append(entry.second->name);
    return names;
}

QStringList Registry::valueNames(Hive hive, const QString& path) {
    QMutexLocker lock(&m_mutex);
    QStringList names;
    if (const Key* key = find(hive, path))
        for (const auto& entry : key->values)
            names.append(entry.first);
    return names;
}

// Returns a copy made under the lock, so a later change to the tree does not touch it.
std::optional<RegValue> Registry::value(Hive hive, const QString& path, const QString& name) {
    QMutexLocker lock(&m_mutex);
    Key* key = find(hive, path);
    if (!key)
        return std::nullopt;
    const auto it = key->findValue(name);
    if (it == key->values.end())
        return std::nullopt;
    return it->second;
}

bool Registry::setValue(Hive hive, const QString& path, const QString& name, const RegValue& value) {
    QMutexLocker lock(&m_mutex);
    Key* key = find(hive, path);
    if (!key)
        return false;
    // A found value keeps its place and the spelling of its name. Equality includes the type, so
    // text "1" and number 1 differ and are written.
    const auto it = key->findValue(name);
    if (it == key->values.end())
        key->values.emplace_back(name, value);
    else if (it->second == value)
        return true; // The same value again: the store is not written for nothing.
    else
        it->second = value;
    return save(hive);
}

bool Registry::deleteValue(Hive hive, const QString& path, const QString& name) {
    QMutexLocker lock(&m_mutex);
    Key* key = find(hive, path);
    if (!key)
        return false;
    const auto it = key->findValue(name);
    if (it == key->values.end())
        return false;
    // The remaining values keep their creation order, and the key stays even when its last value
    // goes.
    key->values.erase(it);
    return save(hive);
}

// Takes no lock itself, because each call below does. The chain stops at the first failure and
// leaves the earlier steps in place. A Batch around the call turns up to four file writes into
// one.
bool Registry::registerClass(const QString& progId, const QString& clsid, const QString& pluginFile) {
    const QString progKey = progId + QStringLiteral("\\Clsid");
    const QString serverKey = QStringLiteral("CLSID\\") + clsid + QStringLiteral("\\InprocServer32");
    return createKey(Hive::ClassesRoot, progKey) &&
           setValue(Hive::ClassesRoot, progKey, QString(), RegValue::fromString(clsid)) &&
           createKey(Hive::ClassesRoot, serverKey) &&
           setValue(Hive::ClassesRoot, serverKey, QString(), RegValue::fromString(pluginFile));
}

QString Registry::classPluginFile(const QString& progId) {
    const auto clsid = value(Hive::ClassesRoot, progId + QStringLiteral("\\Clsid"), QString());
    // An empty id has to stop here: splitPath would drop the empty part, and the lookup below
    // would read "CLSID\InprocServer32".
    if (!clsid || clsid->type != RegType::String || clsid->text.isEmpty())
        return QString();
    const auto file =
        value(Hive::ClassesRoot, QStringLiteral("CLSID\\") + clsid->text + QStringLiteral("\\InprocServer32"),
              QString());
    return file && file->type == RegType::String ? file->text : QString();
}

} // namespace Platform
