#include "MetaInvoke.h"

#include "ComError.h"
#include "ErrorNumbers.h"

#include <QMetaMethod>
#include <QMetaObject>
#include <QMetaProperty>
#include <array>

namespace Platform {
namespace {

[[noreturn]] void unknownName(const QObject* object, const QString& name) {
    const QString className = object ? QString::fromLatin1(object->metaObject()->className()) : QString();
    throw ComError(ErrorNumbers::DISP_E_UNKNOWNNAME, className + QLatin1Char('.') + name,
                   QStringLiteral("Unknown name."));
}

int findProperty(const QMetaObject* meta, const QString& name) {
    for (int i = 0; i < meta->propertyCount(); ++i)
        if (QString::fromLatin1(meta->property(i).name()).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool isCallable(const QMetaMethod& method) {
    return method.methodType() == QMetaMethod::Method || method.methodType() == QMetaMethod::Slot;
}

// The callable method of this name taking this many parameters (the last declared wins, so that
// a subclass overrides its base), or any overload when the count matches none.
int findMethod(const QMetaObject* meta, const QString& name, qsizetype argumentCount) {
    int anyOverload = -1;
    for (int i = meta->methodCount() - 1; i >= 0; --i) {
        const QMetaMethod method = meta->method(i);
        if (!isCallable(method) || QString::fromLatin1(method.name()).compare(name, Qt::CaseInsensitive) != 0)
            continue;
        if (method.parameterCount() == argumentCount)
            return i;
        if (anyOverload < 0)
            anyOverload = i;
    }
    return anyOverload;
}

QVariant callMethod(QObject* object, const QMetaMethod& method, const QVariantList& arguments) {
    if (arguments.size() != method.parameterCount() || arguments.size() > 10)
        throw ComError(ErrorNumbers::DISP_E_BADPARAMCOUNT,
                       QString::fromLatin1(object->metaObject()->className()) + QLatin1Char('.') +
                           QString::fromLatin1(method.name()),
                       QStringLiteral("Invalid number of parameters."));
    QVariantList converted = arguments;
    std::array<QGenericArgument, 10> generic{};
    std::array<QByteArray, 10> typeNames; // QGenericArgument keeps only the pointer
    for (qsizetype i = 0; i < converted.size(); ++i) {
        const QMetaType wanted = method.parameterMetaType(static_cast<int>(i));
        if (wanted.id() != QMetaType::QVariant && converted[i].metaType() != wanted &&
            !converted[i].convert(wanted))
            throw ComError(ErrorNumbers::DISP_E_TYPEMISMATCH,
                           QString::fromLatin1(object->metaObject()->className()) + QLatin1Char('.') +
                               QString::fromLatin1(method.name()),
                           QStringLiteral("Type mismatch."));
        const void* data = wanted.id() == QMetaType::QVariant ? static_cast<const void*>(&converted[i])
                                                              : converted[i].constData();
        typeNames[static_cast<size_t>(i)] = method.parameterTypeName(static_cast<int>(i));
        generic[static_cast<size_t>(i)] =
            QGenericArgument(typeNames[static_cast<size_t>(i)].constData(), data);
    }
    QVariant result;
    QGenericReturnArgument returnArgument;
    const QMetaType returnType = method.returnMetaType();
    if (returnType.id() == QMetaType::QVariant) {
        returnArgument = QGenericReturnArgument(method.typeName(), &result);
    } else if (returnType.isValid() && returnType.id() != QMetaType::Void) {
        result = QVariant(returnType);
        returnArgument = QGenericReturnArgument(method.typeName(), result.data());
    }
    const bool ok =
        method.invoke(object, Qt::DirectConnection, returnArgument, generic[0], generic[1], generic[2],
                      generic[3], generic[4], generic[5], generic[6], generic[7], generic[8], generic[9]);
    if (!ok)
        unknownName(object, QString::fromLatin1(method.name()));
    return result;
}

} // namespace

bool hasMember(const QObject* object, const QString& name) {
    if (!object || name.isEmpty())
        return false;
    const QMetaObject* meta = object->metaObject();
    return findProperty(meta, name) >= 0 || findMethod(meta, name, -1) >= 0;
}

QVariant invokeByName(QObject* object, const QString& name, const QVariantList& arguments) {
    if (!object)
        unknownName(object, name);
    const QMetaObject* meta = object->metaObject();
    const int methodIndex = findMethod(meta, name, arguments.size());
    if (methodIndex >= 0)
        return callMethod(object, meta->method(methodIndex), arguments);
    if (findProperty(meta, name) >= 0) {
        if (arguments.isEmpty())
            return getProperty(object, name);
        if (arguments.size() == 1) {
            setProperty(object, name, arguments.first());
            return QVariant();
        }
    }
    unknownName(object, name);
}

QVariant getProperty(const QObject* object, const QString& name) {
    if (!object)
        unknownName(object, name);
    const int index = findProperty(object->metaObject(), name);
    if (index < 0)
        unknownName(object, name);
    return object->metaObject()->property(index).read(object);
}

void setProperty(QObject* object, const QString& name, const QVariant& value) {
    if (!object)
        unknownName(object, name);
    const int index = findProperty(object->metaObject(), name);
    if (index < 0)
        unknownName(object, name);
    if (!object->metaObject()->property(index).write(object, value))
        throw ComError(ErrorNumbers::DISP_E_TYPEMISMATCH,
                       QString::fromLatin1(object->metaObject()->className()) + QLatin1Char('.') + name,
                       QStringLiteral("Type mismatch."));
}

} // namespace Platform
