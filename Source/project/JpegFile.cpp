/*
 * Writes a picture as a JPEG file and turns each failure to open, encode or commit into a ComError
 * that names the file and the reason.
 */
#include "JpegFile.h"

#include "Platform/ComError.h"
#include "Platform/ErrorNumbers.h"

#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>

namespace TamselProject {

namespace {

[[noreturn]] void raiseUnwritten(const QString& file, const QString& why) {
    throw Platform::ComError(Platform::ErrorNumbers::PathFileAccessError, QStringLiteral("Tamsel"),
                             QStringLiteral("The picture \"%1\" could not be written: %2")
                                 .arg(QDir::toNativeSeparators(file), why));
}

} // namespace

void WriteJpegFile(const QImage& image, const QString& file) {
    // QSaveFile writes to a temporary file and replaces the target only on commit, so an exception
    // before that leaves an existing picture unchanged.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        raiseUnwritten(file, out.errorString());
    QImageWriter writer(&out, "jpeg");
    writer.setQuality(100);
    writer.setProgressiveScanWrite(false);
    // JPEG has no alpha channel, so the image is brought to plain 24-bit RGB first.
    if (!writer.write(image.convertToFormat(QImage::Format_RGB888)))
        raiseUnwritten(file, writer.errorString());
    if (!out.commit())
        raiseUnwritten(file, out.errorString());
}

} // namespace TamselProject
