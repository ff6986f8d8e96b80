/*
 * Finds add-in plugins on disk and enters them in the registry, going by the metadata built into
 * each file. RegisterAddIns walks the folders and hands each library to registerPlugin, which has
 * readDescription check the whole description before anything is written, so a rejected file
 * leaves no entries behind. Repeated runs are expected: a class is registered again only if its
 * recorded file differs, and a menu entry is added only if its category lacks the ProgID.
 */
#include "AddInRegistration.h"

#include "Platform/Registry.h"
#include "core/AppFolders.h"
#include "core/SettingsValues.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibrary>
#include <QPluginLoader>

namespace TamselStartup {

namespace SettingsKey = TamselCore::SettingsKey;
using Platform::Hive;
using Platform::Registry;
using Platform::RegType;
using Platform::RegValue;

namespace {

const QString kInterface = QStringLiteral("tamsel.ComponentLibrary");

// What a plugin says of itself, without loading it.
struct AddInDescription {
    QString library;
    QString category;
    QString caption;
    QStringList classes;
    QJsonObject classIds;
};

bool readDescription(const QString& file, AddInDescription& description) {
    // metaData reads the file without running its code. A file that is no Qt plugin yields an
    // empty object and so fails the comparison of the IID.
    const QJsonObject data = QPluginLoader(file).metaData();
    if (data.value(QStringLiteral("IID")).toString() != kInterface)
        return false;
    // Missing or mistyped values turn into empty strings, objects or arrays here, and the checks
    // below deal with them.
    const QJsonObject meta = data.value(QStringLiteral("MetaData")).toObject();
    description.library = meta.value(QStringLiteral("Library")).toString();
    description.category = meta.value(QStringLiteral("Category")).toString();
    description.caption = meta.value(QStringLiteral("Caption")).toString();
    description.classIds = meta.value(QStringLiteral("ClassIds")).toObject();
    for (const QJsonValue& name : meta.value(QStringLiteral("Classes")).toArray())
        description.classes << name.toString();
    // Names become registry key names: no separators, nothing empty.
    const auto plain = [](const QString& name) {
        // The dot is refused because it joins the halves of a ProgID: library "a.b" with class "c"
        // would give the same "a.b.c" as library "a" with class "b.c".
        return !name.isEmpty() && !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1Char('.'));
    };
    if (!plain(description.library) || description.classes.isEmpty())
        return false;
    // One class with a bad name or no class id rejects the whole plugin.
    for (const QString& name : description.classes)
        if (!plain(name) || description.classIds.value(name).toString().isEmpty())
            return false;
    // An empty category is valid and means no menu entry; a category that is given needs a caption
    // to show.
    return description.category.isEmpty() ||
           (!description.category.contains(QLatin1Char('\\')) && !description.caption.isEmpty());
}

// Whether an entry of the category already names the ProgID.
bool categoryHolds(const QString& categoryKey, const QString& progId) {
    Registry& registry = Registry::instance();
    // Looks through every entry, whatever its key is called, so a ProgID listed under another name
    // isn't added twice.
    for (const QString& entry : registry.subKeys(Hive::CurrentUser, categoryKey)) {
        const auto object = registry.value(Hive::CurrentUser, categoryKey + QLatin1Char('\\') + entry,
                                           QStringLiteral("Object"));
        if (object && object->type == RegType::String &&
            object->text.compare(progId, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void addMenuEntry(const AddInDescription& description, const QString& progId) {
    const QString categoryKey = SettingsKey::AddIns + QStringLiteral("\\Services\\") + description.category;
    // An entry that exists keeps its values, its caption included.
    if (categoryHolds(categoryKey, progId))
        return;
    Registry& registry = Registry::instance();
    const QString key = categoryKey + QLatin1Char('\\') + description.library;
    if (!registry.createKey(Hive::CurrentUser, key))
        return;
    registry.setValue(Hive::CurrentUser, key, QStringLiteral("Object"), RegValue::fromString(progId));
    registry.setValue(Hive::CurrentUser, key, QStringLiteral("Caption"),
                      RegValue::fromString(description.caption));
}

bool registerPlugin(const QString& file) {
    AddInDescription description;
    if (!readDescription(file, description))
        return false;
    Registry& registry = Registry::instance();
    for (const QString& name : description.classes) {
        const QString progId = description.library + QLatin1Char('.') + name;
        // Paths are compared as exact text, which works because RegisterAddIns passes them
        // absolute and cleaned.
        if (registry.classPluginFile(progId) != file)
            registry.registerClass(progId, description.classIds.value(name).toString(), file);
    }
    // The menu entry stands for the first class listed: library "Lib" with classes "A" and "B"
    // registers "Lib.A" and "Lib.B", and the entry names "Lib.A".
    if (!description.category.isEmpty())
        addMenuEntry(description, description.library + QLatin1Char('.') + description.classes.first());
    // Means that the description was accepted, even if everything was registered already.
    return true;
}

} // namespace

QString ProgramAddInsFolder() {
    return TamselCore::AppFolders::ProgramFolder() + QStringLiteral("/addins");
}

int RegisterAddIns(const QString& addinsFolder) {
    int registered = 0;
    const QDir folder(addinsFolder);
    // Only files directly inside a sub-folder are considered, not those in the add-ins folder
    // itself or deeper down. A missing folder lists nothing and gives 0.
    for (const QFileInfo& sub : folder.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        for (const QFileInfo& file : QDir(sub.absoluteFilePath()).entryInfoList(QDir::Files, QDir::Name)) {
            // isLibrary judges by the file name alone, which spares other files the metadata read.
            if (QLibrary::isLibrary(file.fileName()) &&
                registerPlugin(QDir::cleanPath(file.absoluteFilePath())))
                ++registered;
        }
    }
    return registered;
}

} // namespace TamselStartup
