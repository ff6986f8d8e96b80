/*
 * Answers questions about component plugins and their objects, and computes a checksum. The two
 * questions about a library go through loadLibrary, which reads the plugin's metadata and gets its
 * root object; GetMethodResult then has that root make an object, while GetMethodCoclass needs the
 * class list alone. A Platform::ComError raised while creating or calling is caught and handed
 * back as its number. Nothing is kept between calls but the CRC table, built on first use.
 */
#include "Support.h"

#include "Platform/ComError.h"
#include "Platform/ErrorNumbers.h"
#include "Platform/MetaInvoke.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>
#include <array>
#include <memory>

namespace cvSupp {

namespace {

using Platform::ErrorNumbers::E_FAIL;
using Platform::ErrorNumbers::E_INVALIDARG;

// A loaded component library and what its metadata says.
struct Library {
    QString name;
    QStringList classes;
    QObject* root = nullptr;
};

// The root object outlives the local loader: QPluginLoader does not unload a plugin when it is
// destroyed, only on an explicit unload().
bool loadLibrary(const QString& file, Library& library) {
    QPluginLoader loader(file);
    if (!loader.load())
        return false;
    // Qt puts the plugin's own JSON under "MetaData", beside keys of its own such as the interface
    // id.
    const QJsonObject meta = loader.metaData().value(QStringLiteral("MetaData")).toObject();
    library.name = meta.value(QStringLiteral("Library")).toString();
    // Only the last suffix is cut: "Shop.v2.dll" gives "Shop.v2".
    if (library.name.isEmpty())
        library.name = QFileInfo(file).completeBaseName();
    for (const QJsonValue& name : meta.value(QStringLiteral("Classes")).toArray())
        library.classes.append(name.toString());
    library.root = loader.instance();
    return library.root != nullptr;
}

// Takes ownership of the object made. A result that holds no QObject pointer gives null, which
// GetMethodResult treats like a class that is not listed.
std::unique_ptr<QObject> create(const Library& library, const QString& className) {
    const QVariant made = Platform::invokeByName(library.root, QStringLiteral("CreateObject"), {className});
    return std::unique_ptr<QObject>(made.value<QObject*>());
}

const std::array<quint32, 256>& crcTable() {
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            // One step for each bit of the index, low bit first. For n = 128 seven shifts bring
            // the 1 to the lowest bit and the eighth turns it into 0xEDB88320, which is t[128].
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

} // namespace

qint32 Support::GetMethodResult(const QString& bstrFilename, const QString& bstrMethod, QVariant& vptrResult,
                                qint32& lReturn) const {
    Library library;
    if (!loadLibrary(bstrFilename, library)) {
        lReturn = LibraryNotLoaded;
        return lReturn;
    }
    // The first dot divides the name: "Page.Render" gives class "Page" and member "Render", and
    // "A.B.C" gives member "B.C". Without a dot vptrResult stays untouched, as it does when the
    // library does not load.
    const qsizetype dot = bstrMethod.indexOf(QLatin1Char('.'));
    if (dot < 0) {
        lReturn = E_FAIL;
        return lReturn;
    }
    const QString className = bstrMethod.left(dot);
    const QString member = bstrMethod.mid(dot + 1);
    const bool listed = library.classes.contains(className, Qt::CaseInsensitive);
    std::unique_ptr<QObject> object;
    try {
        if (listed)
            object = create(library, className);
    } catch (const Platform::ComError& e) {
        vptrResult = e.number();
        lReturn = e.number();
        return lReturn;
    }
    // Reached for a class that is not listed, an object that was not made and a member that does
    // not exist. The function's own result is 0 here, so the failure shows only in the
    // out-parameters.
    if (!object || !Platform::hasMember(object.get(), member)) {
        vptrResult = E_FAIL;
        lReturn = E_FAIL;
        return 0;
    }
    try {
        vptrResult = Platform::invokeByName(object.get(), member);
        lReturn = 0;
    } catch (const Platform::ComError& e) {
        vptrResult = e.number();
        lReturn = e.number();
    }
    return lReturn;
}

void Support::GetMethodCoclass(const QString& bstrFileFullPath, qint32 lIndex, QString& bstrRes,
                               qint32& lRes) const {
    Library library;
    if (!loadLibrary(bstrFileFullPath, library)) {
        lRes = LibraryNotLoaded;
        return;
    }
    // On failure bstrRes keeps what the caller had in it; lRes tells whether it was filled.
    if (library.classes.isEmpty() || lIndex < 0 || lIndex >= library.classes.size()) {
        lRes = E_INVALIDARG;
        return;
    }
    bstrRes = library.name + QLatin1Char('.') + library.classes.at(lIndex);
    lRes = 0;
}

void Support::IsMethodValid(const QObject* pUnk, const QString& bstrName, qint32& lRes) const {
    if (!pUnk) {
        lRes = E_INVALIDARG;
        return;
    }
    lRes = Platform::hasMember(pUnk, bstrName) ? 0 : Platform::ErrorNumbers::DISP_E_UNKNOWNNAME;
}

void Support::CalculateCRC32(const QByteArray& lpStr, qint32 lLen, qint32& lCRC) const {
    if (lLen < 2 || lLen % 2 != 0) {
        lCRC = -1;
        return;
    }
    if (lpStr.size() < lLen) {
        lCRC = -3; // the buffer ends before the length it was given
        return;
    }
    const auto& table = crcTable();
    // Starting from all ones and inverting at the end is the usual CRC-32. With lLen = 10 and a
    // buffer that begins "123456789" the nine digits count, giving 0xCBF43926, which the signed
    // result shows as -873187034.
    quint32 crc = 0xFFFFFFFFu;
    for (qint32 i = 0; i < lLen - 1; ++i)
        crc = table[(crc ^ static_cast<quint8>(lpStr.at(i))) & 0xFF] ^ (crc >> 8);
    lCRC = static_cast<qint32>(~crc);
}

} // namespace cvSupp
