#pragma once

#include <QString>

// Values the project model keeps once per thread rather than per object: the model's mode,
// the page-file extension, the base name of default pages, and the version of the project file
// being read. Every Project shows the first three as its own properties.
namespace cvProj::ProjectSupport {

qint32 Mode();
// Values outside 0..255 raise the overflow error and keep the old mode.
void setMode(qint32 mode);

QString HTMLFileExt();
void setHTMLFileExt(const QString& ext);

QString DefaultPageName();
void setDefaultPageName(const QString& name);

// The version of the project file whose reading is in progress.
void setFileVersion(qint16 major, qint16 minor);
qint16 FileVersionMajor();
qint16 FileVersionMinor();
// Whether that version is major.minor or later (major first, then minor).
bool FileVersionAtLeast(qint16 major, qint16 minor);

} // namespace cvProj::ProjectSupport
