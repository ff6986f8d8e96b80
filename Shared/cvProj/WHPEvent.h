/*
 * Holds the data of one publishing run as plain values and declares the methods that store it. The
 * setters only assign, so whoever makes the record fills in each value, the time included. The
 * least record size adds up as 21 * 4 + 5 * 4 + 4 + 1 + 2 + 8 = 119 bytes. Two of those 21 strings
 * are reserved places that have no field here.
 */
#pragma once

#include "ProjectConstants.h"

#include <QString>

namespace cvFile {
// Naming the class is enough here, because the header only takes a reference to it; the source
// file includes the full definition.
class File;
}

namespace cvProj {

class RecordReader;

// One publishing run of the project: where it went, what was sent, by whom and when.
class WHPEvent {
public:
    // 21 strings, five Longs, a Single, a Boolean, an Integer and a Double.
    static constexpr qint64 MinRecordBytes = 119;

    QString CampaignCode() const { return m_campaignCode; }
    void setCampaignCode(const QString& value) { m_campaignCode = value; }
    qint32 ClientType() const { return m_clientType; }
    void setClientType(qint32 value) { m_clientType = value; }
    QString ComputerUser() const { return m_computerUser; }
    void setComputerUser(const QString& value) { m_computerUser = value; }
    QString ComputerName() const { return m_computerName; }
    void setComputerName(const QString& value) { m_computerName = value; }
    // WHPEventContentPublishedConstants.
    qint32 ContentPublished() const { return m_contentPublished; }
    // Takes any number; nothing here compares it with the constants.
    void setContentPublished(qint32 value) { m_contentPublished = value; }
    QString WHPGUID() const { return m_whpGUID; }
    void setWHPGUID(const QString& value) { m_whpGUID = value; }
    QString WHPName() const { return m_whpName; }
    void setWHPName(const QString& value) { m_whpName = value; }
    QString WHPVersion() const { return m_whpVersion; }
    void setWHPVersion(const QString& value) { m_whpVersion = value; }
    QString WHPCustomerGUID() const { return m_whpCustomerGUID; }
    void setWHPCustomerGUID(const QString& value) { m_whpCustomerGUID = value; }
    QString PublishedFTPURL() const { return m_publishedFTPURL; }
    void setPublishedFTPURL(const QString& value) { m_publishedFTPURL = value; }
    QString AuthorName() const { return m_authorName; }
    void setAuthorName(const QString& value) { m_authorName = value; }
    QString AuthorEMail() const { return m_authorEMail; }
    void setAuthorEMail(const QString& value) { m_authorEMail = value; }
    QString Plan() const { return m_plan; }
    void setPlan(const QString& value) { m_plan = value; }
    QString PublishedWebURL() const { return m_publishedWebURL; }
    void setPublishedWebURL(const QString& value) { m_publishedWebURL = value; }
    QString CustomerFolder() const { return m_customerFolder; }
    void setCustomerFolder(const QString& value) { m_customerFolder = value; }
    QString WebFolder() const { return m_webFolder; }
    void setWebFolder(const QString& value) { m_webFolder = value; }
    QString SearchCategories() const { return m_searchCategories; }
    void setSearchCategories(const QString& value) { m_searchCategories = value; }
    // WHPEventPublishToConstants.
    qint32 PublishTo() const { return m_publishTo; }
    void setPublishTo(qint32 value) { m_publishTo = value; }
    // Day number from which the provider is to publish (0: at once), in single precision.
    float PublishOn() const { return m_publishOn; }
    // Single precision limits the time of day: near day 45000 neighbouring values lie 1/256 day
    // apart, about five and a half minutes. Whole days are exact.
    void setPublishOn(float value) { m_publishOn = value; }
    bool WebSiteListing() const { return m_webSiteListing; }
    void setWebSiteListing(bool value) { m_webSiteListing = value; }
    QString Comments() const { return m_comments; }
    void setComments(const QString& value) { m_comments = value; }
    QString WHPComments() const { return m_whpComments; }
    void setWHPComments(const QString& value) { m_whpComments = value; }
    QString ProjectFilename() const { return m_projectFilename; }
    void setProjectFilename(const QString& value) { m_projectFilename = value; }
    QString ProjectVersion() const { return m_projectVersion; }
    void setProjectVersion(const QString& value) { m_projectVersion = value; }
    qint16 ProjectPages() const { return m_projectPages; }
    // The range ends at 32767, and a wider number is narrowed before this method sees it, so a
    // caller must check its count first.
    void setProjectPages(qint16 value) { m_projectPages = value; }
    qint32 ProjectSize() const { return m_projectSize; }
    // Holds at most 2147483647; a size kept in 64 bits has to be checked before it is passed.
    void setProjectSize(qint32 value) { m_projectSize = value; }
    qint32 GMTBias() const { return m_gmtBias; }
    void setGMTBias(qint32 value) { m_gmtBias = value; }
    // Time the record was made.
    double Published() const { return m_published; }
    // Double precision, unlike PublishOn, so a day number keeps its time to well below a second.
    void setPublished(double value) { m_published = value; }

    // Changes nothing in the event, so the same one can be written repeatedly.
    void WriteRecord(cvFile::File& file) const;
    // Replaces every field of the event, so values set before a complete read are lost.
    void ReadRecord(RecordReader& in);

private:
    // The fields follow the record's order, starting after its two reserved strings. Reordering
    // them here does not alter the file; reordering the calls in WriteRecord does.
    QString m_campaignCode;
    // The numbers and the flag get explicit starting values because they would otherwise be
    // undefined; the strings start empty by themselves.
    qint32 m_clientType = 0;
    QString m_computerUser;
    QString m_computerName;
    qint32 m_contentPublished = 0;
    QString m_whpGUID;
    QString m_whpName;
    QString m_whpVersion;
    QString m_whpCustomerGUID;
    QString m_publishedFTPURL;
    QString m_authorName;
    QString m_authorEMail;
    QString m_plan;
    QString m_publishedWebURL;
    QString m_customerFolder;
    QString m_webFolder;
    QString m_searchCategories;
    qint32 m_publishTo = 0;
    // Zero is a meaningful start: an event whose date is never set asks for publishing at once.
    float m_publishOn = 0;
    bool m_webSiteListing = false;
    QString m_comments;
    QString m_whpComments;
    QString m_projectFilename;
    QString m_projectVersion;
    // The type goes with WriteInt and Int in the record; widening it means changing both calls and
    // the least size, and records already written would no longer line up.
    qint16 m_projectPages = 0;
    qint32 m_projectSize = 0;
    qint32 m_gmtBias = 0;
    double m_published = 0;
};

} // namespace cvProj
