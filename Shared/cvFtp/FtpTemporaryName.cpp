/*
 * Builds names for files set beside a remote file and recognises them again. The builders take a
 * path and keep its folder, while the recognisers take a bare name and check its length, prefix,
 * digits and ending. A change to one of these constants therefore changes both sides, and names
 * already on a server are no longer recognised.
 */
#include "FtpTemporaryName.h"

#include <QRandomGenerator>

namespace cvFtp {

namespace {

const QByteArray OwnNamePrefix = "~tamsel-";
const QByteArray UploadSuffix = ".part";
const QByteArray OldSuffix = ".old";
constexpr qsizetype OwnNameDigits = 8;

// Keeps the trailing slash; without a slash lastIndexOf gives -1, so this is empty and namePartOf
// returns everything.
QByteArray folderPartOf(const QByteArray& remoteFile) {
    return remoteFile.left(remoteFile.lastIndexOf('/') + 1);
}

QByteArray namePartOf(const QByteArray& remoteFile) {
    return remoteFile.mid(remoteFile.lastIndexOf('/') + 1);
}

QByteArray randomPart() {
    const quint32 random = QRandomGenerator::global()->generate();
    // Zeros fill short numbers, as 0xBEEF becomes 0000beef; startsWithRandomPart needs all eight
    // digits.
    return OwnNamePrefix + QByteArray::number(random, 16).rightJustified(OwnNameDigits, '0');
}

// "~tamsel-" and eight lower-case hexadecimal digits at the start of the name.
bool startsWithRandomPart(const QByteArray& name) {
    if (!name.startsWith(OwnNamePrefix) || name.size() < OwnNamePrefix.size() + OwnNameDigits)
        return false;
    for (qsizetype i = OwnNamePrefix.size(); i < OwnNamePrefix.size() + OwnNameDigits; ++i) {
        const char c = name[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

} // namespace

QByteArray FtpTemporaryName::forUpload(const QByteArray& remoteFile) {
    return folderPartOf(remoteFile) + randomPart() + UploadSuffix;
}

QByteArray FtpTemporaryName::forOldFile(const QByteArray& remoteFile) {
    return folderPartOf(remoteFile) + randomPart() + '-' + namePartOf(remoteFile) + OldSuffix;
}

bool FtpTemporaryName::isUpload(const QByteArray& name) {
    return name.size() == OwnNamePrefix.size() + OwnNameDigits + UploadSuffix.size() &&
           startsWithRandomPart(name) && name.endsWith(UploadSuffix);
}

std::optional<QByteArray> FtpTemporaryName::oldFileOf(const QByteArray& name) {
    // Prefix 8, digits 8 and the dash make 17; with the ending's 4, a name needs at least 22
    // characters.
    const qsizetype fixed = OwnNamePrefix.size() + OwnNameDigits + 1;
    if (name.size() <= fixed + OldSuffix.size() || !startsWithRandomPart(name) || name[fixed - 1] != '-' ||
        !name.endsWith(OldSuffix))
        return std::nullopt;
    return name.mid(fixed, name.size() - fixed - OldSuffix.size());
}

} // namespace cvFtp
