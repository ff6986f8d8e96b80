#pragma once

#include <QString>
#include <QtGlobal>

// The enumerations of the project model. Each lives in a namespace of its own name so that
// members with the same name in two enumerations (cvNormal) stay apart, while the values remain
// plain numbers for the properties that keep any value they are given.
namespace cvProj {

namespace ProjectModeConstants {
enum : qint32 { cvClient = 0, cvServer = 1 };
}

namespace ProjectStyleConstants {
enum : qint32 { cvStandard = 0, cvTemplate = 1, cvAutoBuild = 2, cvStartwell = 3 };
}

namespace ProjectDateFormatConstants {
enum : qint32 { cvMedium = 0, cvShort = 1, cvGeneral = 2, cvLong = 3 };
}

// How far a Load reads.
namespace ProjectReadConstants {
enum : qint32 { cvAll = 0, cvProjectInfo = 1, cvThumbnail = 2, cvWHPEvents = 3 };
}

namespace SectionModeConstants {
enum : qint32 { cvNormal = 0, cvProjectContainer = 1 };
}

namespace PageStyleConstants {
enum : qint32 { cvHTML = 0, cvFrame = 1, cvASP = 2 };
}

namespace AttachmentModeConstants {
enum : qint32 { cvSystem = 0, cvUser = 1, cvEmailXML = 10 };
}

namespace AttachmentSaveConstants {
enum : qint32 { cvNoSave = 0, cvUnknownAttachment = 1, cvSave = 2 };
}

namespace HTMLFormActionConstants {
enum : qint32 { cvEmail = 0, cvDatabase = 1, cvScript = 2, cvCSV = 3, cvXML = 4 };
}

namespace FieldDataTypeConstants {
enum : qint32 { cvCharacter = 0, cvText = 1, cvInteger = 2, cvLong = 3, cvDate = 4 };
}

namespace WHPEventContentPublishedConstants {
enum : qint32 { cvAllPages = 0, cvChangedPages = 1, cvSelectedPages = 2 };
}

namespace WHPEventPublishToConstants {
enum : qint32 { cvWHP = 0, cvDisk = 1, cvTrialPublishToCorvana = 2 };
}

namespace TaskPriorityConstants {
enum : qint32 { cvNormal = 0, cvHigh = 1, cvLow = 2 };
}

namespace TaskStatusConstants {
enum : qint32 {
    cvUnknown = 0,
    cvNotStarted = 1,
    cvInProgress = 2,
    cvCompleted = 3,
    cvWaiting = 4,
    cvDeferred = 5
};
}

namespace ComponentStyleConstants {
enum : qint32 { cvUnknownSource = 0, cvProjectAddin = 1, cvPageAddIn = 2, cvServicesAddIn = 3, cvDTC = 4 };
}

// Codes of the page statistics that ElementCount adds up.
namespace ElementCodes {
enum : quint8 {
    ActiveX = 5,
    Forms = 6,
    Images = 7,
    Java = 8,
    PlugIns = 9,
    Scripts = 10,
    Videos = 11,
};
}

} // namespace cvProj

namespace cvProj::ProjectFile {

// The plain string a project file begins with.
inline const QString Header = QStringLiteral("Corvana Tamsel Project");
// The version written; files from 2.3 on are read, later ones with the layout of this one.
constexpr qint16 VersionMajor = 2;
constexpr qint16 VersionMinor = 7;
constexpr qint16 OldestMajor = 2;
constexpr qint16 OldestMinor = 3;
// The last byte of a file; written, never needed to read one.
constexpr quint8 EndMarker = 255;

} // namespace cvProj::ProjectFile
