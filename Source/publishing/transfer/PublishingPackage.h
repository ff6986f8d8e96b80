#pragma once

#include <QString>

class QWidget;

namespace cvProj {
class WHPEvent;
}

namespace TamselPublishing::Transfer {

struct FtpFailure;

// The publishing package: a copy of the project file ("<base>.ctp"), the publishing log
// ("<base>.log") and the end marker ("<base>.end"), where the base name is the customer GUID,
// "_" and the moment of creation ("yyMMddhhmmss"). Each package is made in a folder of its own
// inside the program's private temporary folder, sent to the provider's publishing FTP account
// or moved into a folder, then deleted.

// Builds the package for the history record of this run; the three paths come back through
// the reference arguments. 0, or -1 (logged as "AppMain.CreatePackage") when the project file
// is missing, the customer GUID holds anything but letters, digits, "-", "{" and "}", a log
// value cannot be written in the Windows-1252 code page, or a file cannot be written.
qint32 CreatePackage(const cvProj::WHPEvent& record, QString& szProjectPath, QString& szLogPath,
                     QString& szEndPath);

// Uploads the package to the provider profile's publishing FTP address, with the error log when
// the user sends it. The end marker goes last and only after everything before it arrived. On
// failure the run's history record (the project's last) is removed, and failure, when given,
// tells what went wrong. Either way the mode-10 attachments and every page's badge are removed
// and the project is saved. 0, -1 when the upload failed, or the number of an unexpected error
// (logged as "AppMain.SendPackageToWHP").
qint32 SendPackageToWHP(const QString& szProjectPath, const QString& szLogPath, const QString& szEndPath,
                        QWidget* owner, FtpFailure* failure = nullptr);

// Moves the package's three files into the folder: 0, -1 when the folder does not exist, else
// the sum of the failure codes (or an unexpected error's number).
qint32 CopyPublishingPackage(const QString& szFolder, const QString& szProjectPath, const QString& szLogPath,
                             const QString& szEndPath);

// Deletes the package folder that holds the file, with everything left in it; only a folder
// that CreatePackage made in this run is deleted.
void DeletePublishingPackage(const QString& szProjectPath);

// Removes every attachment of the project whose mode is the given one.
void RemoveAttachmentsOfMode(qint32 mode);

// Joins two folder paths ("\" or "/" separated) into one "/"-separated path without empty
// pieces; style 2 puts a "/" in front of a non-empty result.
QString GetRelativeFolder(const QString& szFirst, const QString& szSecond, qint32 style);

// The attachment mode of the quick-start wizard's e-mail message, sent with one run only.
constexpr qint32 EmailAttachmentMode = 10;

} // namespace TamselPublishing::Transfer
