/*
 * Holds a name, a description and a supported flag, and files them as one record.
 */
#pragma once

#include "WHPCollection.h"

#include <QString>

namespace cvWHP {

class ProfileReader;
class ProfileWriter;

// A payment method, technology, service, industry or language that a provider lists.
class Offering {
public:
    QString Name() const { return m_name; }
    void setName(const QString& value) { m_name = value; }
    QString Description() const { return m_description; }
    void setDescription(const QString& value) { m_description = value; }
    bool Supported() const { return m_supported; }
    void setSupported(bool value) { m_supported = value; }

    void WriteFileData(ProfileWriter& out);
    void ReadFileData(ProfileReader& in);

private:
    // An offering with empty texts is one of the smallest records in any list. Dropping a field
    // from it would call for a lower SmallestRecordBytes in ProfileReader.cpp, or valid counts
    // could be refused.
    template <typename IO> void transfer(IO& io);

    QString m_name;
    QString m_description;
    bool m_supported = false;
};

using Offerings = WHPCollection<Offering>;

} // namespace cvWHP
