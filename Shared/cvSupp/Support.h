#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVariant>

namespace cvSupp {

// Questions about other components. A component library is a plugin file: its metadata names
// the library ("Library", else the file's base name) and the classes it offers ("Classes", in
// order), and its root object creates one by name through its invokable member
// "CreateObject(QString)" (the caller owns the object). Members answer in their last
// out-parameter: 0 for success, otherwise the failure's number.
class Support {
public:
    // Creates the class of "Class.Member" from the library and calls the member without
    // arguments; gives the call's own result (0, or the failure of loading or calling).
    qint32 GetMethodResult(const QString& bstrFilename, const QString& bstrMethod, QVariant& vptrResult,
                           qint32& lReturn) const;
    // The n-th class (from 0) of the library as "Library.Class".
    void GetMethodCoclass(const QString& bstrFileFullPath, qint32 lIndex, QString& bstrRes,
                          qint32& lRes) const;
    // 0 when the object has a method or property of that name (compared without regard to case),
    // 0x80020006 when it has not, 0x80070057 for no object.
    void IsMethodValid(const QObject* pUnk, const QString& bstrName, qint32& lRes) const;
    // The CRC-32 of the first lLen - 1 bytes; -1 for a length below 2 or odd, -3 when the buffer
    // holds fewer than lLen bytes.
    void CalculateCRC32(const QByteArray& lpStr, qint32 lLen, qint32& lCRC) const;

    // The failure of a library file that cannot be loaded.
    static constexpr qint32 LibraryNotLoaded = static_cast<qint32>(0x80029C4Au);
};

} // namespace cvSupp
