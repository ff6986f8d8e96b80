#pragma once

#include <QString>

namespace cvProj {

// The plain values of a project that its file keeps in the information block.
struct ProjectInfo {
    QString guid;
    QString clientVersion;
    qint32 clientType = 0;
    // Who saved the file last and where, as read from it.
    QString userName;
    QString computerName;
    bool containsProjects = false;
    QString containerGuid;
    quint8 style = 0;
    QString name;
    QString authorName;
    QString authorEMail;
    QString authorLocation;
    QString description;
    qint16 versionMajor = 0;
    qint16 versionMinor = 0;
    qint32 versionRevision = 0;
    bool versionAuto = false;
    QString password;
    QString companyName;
    QString companyTagLine;
    QString companyStreet;
    QString companyCity;
    QString companyState;
    QString companyPostal;
    QString companyCountry;
    QString companyWeb;
    QString companyEmail;
    QString companyPhone;
    QString companyFax;
    bool emailStatus = false;
    QString mediaFolder;
    qint16 pageNumber = 0;
    QString locale;
    quint8 dateFormat = 0;
    QString createdBy;
    double created = 0;
    QString modifiedBy;
    double modified = 0;
    qint32 userFlags = 0;
};

} // namespace cvProj
