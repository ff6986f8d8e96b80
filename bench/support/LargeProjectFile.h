#pragma once

#include "cvProj/Attachment.h"
#include "cvProj/Attachments.h"
#include "cvProj/Page.h"
#include "cvProj/Pages.h"
#include "cvProj/Project.h"
#include "cvProj/ProjectConstants.h"
#include "cvProj/WebSite.h"
#include "cvProj/WebSites.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <unistd.h>

namespace BenchSupport {

inline void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Gives the project one web site whose home page carries a picture of the given size as an
// attachment (both written into sources), and saves it through the project writer as file.
inline void saveWithLargePicture(cvProj::Project& project, const QString& sources, qint64 pictureBytes,
                                 const QString& file) {
    QDir().mkpath(sources);
    const QString page = sources + QStringLiteral("/index.htm");
    const QString picture = sources + QStringLiteral("/picture.jpg");
    writeBytes(page, "<html><body>Home</body></html>");
    writeBytes(picture, QByteArray(pictureBytes, 'p'));
    const auto site = project.WebSites()->Add();
    const auto home = site->Pages()->Add();
    home->setID(site->ID() + home->ID());
    home->setName(QStringLiteral("Home Page"));
    home->setFilename(page);
    const auto attachment = home->Attachments()->Add();
    attachment->setFilename(picture);
    attachment->setSave(cvProj::AttachmentSaveConstants::cvSave);
    if (project.Save(file) != 0)
        qFatal("cannot write %s", qPrintable(file));
}

// Another name for the same file, so that many large files cost the disk one.
inline void hardLink(const QString& existing, const QString& name) {
    if (::link(QFile::encodeName(existing).constData(), QFile::encodeName(name).constData()) != 0)
        qFatal("cannot link %s", qPrintable(name));
}

} // namespace BenchSupport
