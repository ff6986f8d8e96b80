/*
 * Holds one kind of content as plain values that its file calls read or write as one record, and
 * names the list type for it.
 */
#pragma once

#include "WHPCollection.h"

#include <QString>

namespace cvWHP {

class ProfileReader;
class ProfileWriter;

// These numbers go into profile files as 32-bit values, so the existing ones must keep their
// meaning. They differ from FeatureUnitConstants: cvWords is 5 here and 8 there.
enum class ContentStyleConstants : qint32 {
    cvFiles = 0,
    cvLength = 1,
    cvBandwidth = 2,
    cvDiskSpace = 3,
    cvPages = 4,
    cvWords = 5,
};

// A kind of content that a plan's feature covers.
class ContentType {
public:
    QString Name() const { return m_name; }
    void setName(const QString& value) { m_name = value; }
    QString Description() const { return m_description; }
    void setDescription(const QString& value) { m_description = value; }
    QString FileExtension() const { return m_fileExtension; }
    void setFileExtension(const QString& value) { m_fileExtension = value; }
    ContentStyleConstants Style() const { return static_cast<ContentStyleConstants>(m_style); }
    void setStyle(ContentStyleConstants value) { m_style = static_cast<qint32>(value); }

    void WriteFileData(ProfileWriter& out);
    void ReadFileData(ProfileReader& in);

private:
    template <typename IO> void transfer(IO& io);

    QString m_name;
    QString m_description;
    QString m_fileExtension;
    // Not checked against the enumeration on reading; Style() casts whatever number is here.
    qint32 m_style = 0;
};

using ContentTypes = WHPCollection<ContentType>;

} // namespace cvWHP
