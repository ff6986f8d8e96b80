/*
 * Reads the partner's name from the end of the co-brand file when the path is set, and answers the
 * caption and picture questions from the stored result.
 */
#include "CBrand.h"

#include "AppInfo.h"
#include "FunctionLibrary/TextFunctions.h"
#include "Platform/AnsiCodec.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace TamselCore {

using FunctionLibrary::TrimBlanks;

namespace {

constexpr qint64 FieldSize = 128;

} // namespace

CBrand& CBrand::instance() {
    static CBrand brand;
    return brand;
}

void CBrand::setBrandFile(const QString& path) {
    // The old state goes first, so a path that cannot be read leaves no earlier partner's name
    // behind.
    m_valid = false;
    m_companyName.clear();
    m_reserved.clear();
    m_brandFile = path;

    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;

    const qint64 size = file.size();
    // In a 1000-byte file the trailer starts at offset 996; a position of 741 seeks to offset 740,
    // and the two fields fill 740 to 995.
    qint32 position = 0;
    if (size >= 4 && file.seek(size - 4)) {
        const QByteArray trailer = file.read(4);
        if (trailer.size() == 4)
            position = qFromLittleEndian<qint32>(trailer.constData());
    }
    // A position outside the file leaves the reading at the end, so both fields read empty.
    if (position > 0 && position <= size)
        file.seek(position - 1);
    else
        file.seek(size);

    // NULs are removed before trimming, so blanks standing in front of NUL padding are cut too.
    m_companyName = TrimBlanks(Platform::AnsiCodec::decode(file.read(FieldSize)).remove(QChar(0)));
    m_reserved = TrimBlanks(Platform::AnsiCodec::decode(file.read(FieldSize)));
    m_valid = true;
}

QString CBrand::FormCaption() const {
    if (m_companyName.isEmpty())
        return AppInfo::ProductName;
    return AppInfo::ProductName + QStringLiteral(" provided by ") + m_companyName;
}

bool CBrand::HasPicture() const {
    return m_valid && QFileInfo(m_brandFile).isFile();
}

} // namespace TamselCore
