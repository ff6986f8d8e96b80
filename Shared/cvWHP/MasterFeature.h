/*
 * Keeps a name, a description and an icon number, and files them as one record through a profile
 * writer or reader.
 */
#pragma once

#include "WHPCollection.h"

#include <QString>

namespace cvWHP {

class ProfileReader;
class ProfileWriter;

// An entry of the provider's feature catalogue.
class MasterFeature {
public:
    QString Name() const { return m_name; }
    void setName(const QString& value) { m_name = value; }
    QString Description() const { return m_description; }
    void setDescription(const QString& value) { m_description = value; }
    qint32 Icon() const { return m_icon; }
    void setIcon(qint32 value) { m_icon = value; }

    void WriteFileData(ProfileWriter& out);
    void ReadFileData(ProfileReader& in);

private:
    // One body serves both directions: the writer takes each field by value or const reference,
    // the reader fills it by reference.
    template <typename IO> void transfer(IO& io);

    QString m_name;
    QString m_description;
    qint32 m_icon = 0;
};

using MasterFeatures = WHPCollection<MasterFeature>;

} // namespace cvWHP
