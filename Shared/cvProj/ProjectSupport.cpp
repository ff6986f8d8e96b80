/*
 * Holds one set of model-wide values per thread, created with its defaults when the thread first
 * asks for it. A value set on one thread is not seen on another, so the version must be set and
 * queried on the thread that reads the file. Reading a second file on that thread replaces the
 * version of the first.
 */
#include "ProjectSupport.h"

#include "ProjectErrors.h"

namespace cvProj::ProjectSupport {
namespace {

struct SharedValues {
    quint8 mode = 0;
    QString htmlFileExt = QStringLiteral("htm");
    QString defaultPageName = QStringLiteral("default");
    qint16 versionMajor = 0;
    qint16 versionMinor = 0;
};

SharedValues& shared() {
    thread_local SharedValues values;
    return values;
}

} // namespace

qint32 Mode() {
    return shared().mode;
}

void setMode(qint32 mode) {
    shared().mode = ProjectErrors::toByte(mode, QStringLiteral("cvProj.Mode"));
}

QString HTMLFileExt() {
    return shared().htmlFileExt;
}

void setHTMLFileExt(const QString& ext) {
    shared().htmlFileExt = ext;
}

QString DefaultPageName() {
    return shared().defaultPageName;
}

void setDefaultPageName(const QString& name) {
    shared().defaultPageName = name;
}

void setFileVersion(qint16 major, qint16 minor) {
    shared().versionMajor = major;
    shared().versionMinor = minor;
}

qint16 FileVersionMajor() {
    return shared().versionMajor;
}

qint16 FileVersionMinor() {
    return shared().versionMinor;
}

bool FileVersionAtLeast(qint16 major, qint16 minor) {
    const SharedValues& values = shared();
    // The minor number counts only when the majors are equal: asked for 2.6, versions 2.10 and 3.0
    // pass and 2.5 does not.
    return values.versionMajor > major || (values.versionMajor == major && values.versionMinor >= minor);
}

} // namespace cvProj::ProjectSupport
