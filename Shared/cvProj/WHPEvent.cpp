/*
 * Stores one publishing run as thirty values in a fixed order and reads them back the same way.
 * The values carry no names in WriteRecord, so a field moved, added or retyped in one method needs
 * the same change in the other, and a new size in MinRecordBytes.
 */
#include "WHPEvent.h"

#include "RecordReader.h"
#include "cvFile/File.h"

using cvFile::File;

namespace cvProj {

void WHPEvent::WriteRecord(File& file) const {
    // Two empty strings hold the reserved places at the front; without them CampaignCode would be
    // read from the wrong position.
    file.WriteStr(QString());
    file.WriteStr(QString());
    file.WriteStr(m_campaignCode);
    file.WriteLong(m_clientType);
    file.WriteStr(m_computerUser);
    file.WriteStr(m_computerName);
    file.WriteLong(m_contentPublished);
    file.WriteStr(m_whpGUID);
    file.WriteStr(m_whpName);
    file.WriteStr(m_whpVersion);
    file.WriteStr(m_whpCustomerGUID);
    file.WriteStr(m_publishedFTPURL);
    file.WriteStr(m_authorName);
    file.WriteStr(m_authorEMail);
    file.WriteStr(m_plan);
    file.WriteStr(m_publishedWebURL);
    file.WriteStr(m_customerFolder);
    file.WriteStr(m_webFolder);
    file.WriteStr(m_searchCategories);
    file.WriteLong(m_publishTo);
    // A Single, matching the float field; a Double would take four bytes more and shift what
    // follows.
    file.WriteSingle(m_publishOn);
    file.WriteBoolean(m_webSiteListing);
    file.WriteStr(m_comments);
    file.WriteStr(m_whpComments);
    file.WriteStr(m_projectFilename);
    file.WriteStr(m_projectVersion);
    // An Integer of two bytes, unlike the Longs around it, because the field is a qint16.
    file.WriteInt(m_projectPages);
    file.WriteLong(m_projectSize);
    file.WriteLong(m_gmtBias);
    file.WriteDouble(m_published);
}

void WHPEvent::ReadRecord(RecordReader& in) {
    // The results are dropped, but the calls are needed to step past both strings. Since their
    // text is not kept, a record read and written again has them empty.
    in.Str("reserved");
    in.Str("reserved");
    m_campaignCode = in.Str("CampaignCode");
    m_clientType = in.Long("ClientType");
    m_computerUser = in.Str("ComputerUser");
    m_computerName = in.Str("ComputerName");
    m_contentPublished = in.Long("ContentPublished");
    m_whpGUID = in.Str("WHPGUID");
    m_whpName = in.Str("WHPName");
    m_whpVersion = in.Str("WHPVersion");
    m_whpCustomerGUID = in.Str("WHPCustomerGUID");
    m_publishedFTPURL = in.Str("PublishedFTPURL");
    m_authorName = in.Str("AuthorName");
    m_authorEMail = in.Str("AuthorEMail");
    m_plan = in.Str("Plan");
    m_publishedWebURL = in.Str("PublishedWebURL");
    m_customerFolder = in.Str("CustomerFolder");
    m_webFolder = in.Str("WebFolder");
    m_searchCategories = in.Str("SearchCategories");
    m_publishTo = in.Long("PublishTo");
    m_publishOn = in.Single("PublishOn");
    m_webSiteListing = in.Boolean("WebSiteListing");
    m_comments = in.Str("Comments");
    m_whpComments = in.Str("WHPComments");
    m_projectFilename = in.Str("ProjectFilename");
    m_projectVersion = in.Str("ProjectVersion");
    m_projectPages = in.Int("ProjectPages");
    m_projectSize = in.Long("ProjectSize");
    m_gmtBias = in.Long("GMTBias");
    m_published = in.Double("Published");
}

} // namespace cvProj
