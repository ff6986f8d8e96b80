/*
 * Turns a ProgID into a live object in stages: the registry gives a plugin file, the loader gives
 * its root object, and that root's factory member makes the class. Each of these lookups is
 * checked before the next step uses its result, and a failed check leaves through cannotCreate,
 * which throws.
 */
#include "CreateObject.h"

#include "ComError.h"
#include "ErrorNumbers.h"
#include "MetaInvoke.h"
#include "Registry.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>

namespace Platform {

namespace {

const QString kSource = QStringLiteral("CreateObject");

[[noreturn]] void cannotCreate(const QString& progId, const QString& cause) {
    throw ComError(ErrorNumbers::CannotCreateObject, kSource,
                   QStringLiteral("Cannot create \"%1\": %2").arg(progId, cause));
}

// Whether the plugin's metadata lists the class (compared without regard to case).
bool offersClass(const QPluginLoader& loader, const QString& className) {
    const QJsonObject meta = loader.metaData().value(QStringLiteral("MetaData")).toObject();
    const QJsonArray classes = meta.value(QStringLiteral("Classes")).toArray();
    for (const QJsonValue& name : classes)
        if (name.toString().compare(className, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

std::unique_ptr<QObject> CreateObject(const QString& progId) {
    // The split is at the first dot, so "A.B.C" asks for class "B.C". Without a dot the class name
    // is empty, which is refused only after the plugin has loaded.
    const qsizetype dot = progId.indexOf(QLatin1Char('.'));
    const QString className = dot < 0 ? QString() : progId.mid(dot + 1);
    const QString pluginFile = Registry::instance().classPluginFile(progId);
    if (pluginFile.isEmpty())
        cannotCreate(progId, QStringLiteral("the class is not registered."));
    if (!QFileInfo(pluginFile).isFile())
        cannotCreate(progId, QStringLiteral("the plugin file \"%1\" is missing.").arg(pluginFile));

    // Destroying a QPluginLoader does not unload the library, so the code behind the made object
    // outlives this local.
    QPluginLoader loader(pluginFile);
    QObject* root = loader.instance();
    if (!root)
        cannotCreate(progId, QStringLiteral("the plugin file \"%1\" cannot be loaded (%2).")
                                 .arg(pluginFile, loader.errorString()));
    if (className.isEmpty() || !offersClass(loader, className) ||
        !hasMember(root, QStringLiteral("CreateObject")))
        cannotCreate(
            progId,
            QStringLiteral("the plugin file \"%1\" offers no class \"%2\".").arg(pluginFile, className));

    const QVariant made = invokeByName(root, QStringLiteral("CreateObject"), {className});
    // The unique_ptr takes over the plain pointer in the variant; a variant without a QObject
    // gives null.
    return std::unique_ptr<QObject>(made.value<QObject*>());
}

} // namespace Platform
