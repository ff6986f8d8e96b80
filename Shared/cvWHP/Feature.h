/*
 * Holds the quantities, sizes, prices and units of one plan feature, together with the content
 * types it covers. Quantities, sizes and prices are stored as given, while the four unit setters
 * narrow to 16 bits with a check. The content type list is made when first asked for, by a caller
 * or by the file calls, and is handed out as a shared pointer. WriteFileData() and ReadFileData()
 * treat all of it as one record with a fixed field order.
 */
#pragma once

#include "ContentType.h"
#include "WHPCollection.h"

#include <QString>
#include <memory>

namespace cvWHP {

class ProfileReader;
class ProfileWriter;

// The enumeration is 32 bits wide, but a feature keeps and files the number in 16 bits, so a new
// enumerator must not exceed 32767. Existing numbers are in profile files and must not be
// reassigned.
enum class FeatureUnitConstants : qint32 {
    cvFiles = 0,
    cvKilobytes = 1,
    cvMegabytes = 2,
    cvGigabytes = 3,
    cvPages = 4,
    cvSeconds = 5,
    cvMinutes = 6,
    cvHours = 7,
    cvWords = 8,
    cvWords100 = 9,
    cvWords1K = 10,
    cvWords10K = 11,
    cvWords100K = 12,
    cvWords1M = 13,
    cvKeywords = 14,
    cvSearchEngines = 15,
};

// A feature of a hosting plan: included and optional quantities and sizes with their prices
// and units, and the content types it covers. Units are kept in 16 bits; setting one out of
// that range raises the overflow error (6) and keeps the old value.
class Feature {
public:
    QString Name() const { return m_name; }
    void setName(const QString& value) { m_name = value; }
    QString Description() const { return m_description; }
    void setDescription(const QString& value) { m_description = value; }
    QString WebURL() const { return m_webURL; }
    void setWebURL(const QString& value) { m_webURL = value; }

    qint32 StandardQuantity() const { return m_standardQuantity; }
    void setStandardQuantity(qint32 value) { m_standardQuantity = value; }
    float StandardQuantityPrice() const { return m_standardQuantityPrice; }
    void setStandardQuantityPrice(float value) { m_standardQuantityPrice = value; }
    // A plain cast: a number without an enumerator, such as 40, passes the 16-bit check and comes
    // back as it is.
    FeatureUnitConstants StandardQuantityUnits() const {
        return FeatureUnitConstants(m_standardQuantityUnits);
    }
    void setStandardQuantityUnits(FeatureUnitConstants value);

    qint32 OptionalQuantity() const { return m_optionalQuantity; }
    void setOptionalQuantity(qint32 value) { m_optionalQuantity = value; }
    float OptionalQuantityPrice() const { return m_optionalQuantityPrice; }
    void setOptionalQuantityPrice(float value) { m_optionalQuantityPrice = value; }
    FeatureUnitConstants OptionalQuantityUnits() const {
        return FeatureUnitConstants(m_optionalQuantityUnits);
    }
    void setOptionalQuantityUnits(FeatureUnitConstants value);

    bool EnforceQuantity() const { return m_enforceQuantity; }
    void setEnforceQuantity(bool value) { m_enforceQuantity = value; }

    qint32 StandardSize() const { return m_standardSize; }
    void setStandardSize(qint32 value) { m_standardSize = value; }
    float StandardSizePrice() const { return m_standardSizePrice; }
    void setStandardSizePrice(float value) { m_standardSizePrice = value; }
    FeatureUnitConstants StandardSizeUnits() const { return FeatureUnitConstants(m_standardSizeUnits); }
    void setStandardSizeUnits(FeatureUnitConstants value);

    qint32 OptionalSize() const { return m_optionalSize; }
    void setOptionalSize(qint32 value) { m_optionalSize = value; }
    float OptionalSizePrice() const { return m_optionalSizePrice; }
    void setOptionalSizePrice(float value) { m_optionalSizePrice = value; }
    // The one unit whose interface type is a plain 16-bit number rather than the enumeration.
    qint16 OptionalSizeUnits() const { return m_optionalSizeUnits; }
    // Takes 32 bits so that 40000 reaches the range check and raises; a 16-bit parameter would
    // already have been narrowed at the call.
    void setOptionalSizeUnits(qint32 value);

    bool EnforceSize() const { return m_enforceSize; }
    void setEnforceSize(bool value) { m_enforceSize = value; }
    qint32 Options() const { return m_options; }
    void setOptions(qint32 value) { m_options = value; }

    // Never returns null. The type name is qualified because this method hides the alias of the
    // same name inside the class. The caller gets the feature's own list, so items added to it are
    // written with the feature.
    std::shared_ptr<cvWHP::ContentTypes> ContentTypes();

    // Not const, because the shared transfer() may have to create the content type list.
    void WriteFileData(ProfileWriter& out);
    void ReadFileData(ProfileReader& in);

private:
    template <typename IO> void transfer(IO& io);

    QString m_name;
    QString m_description;
    QString m_webURL;
    qint32 m_standardQuantity = 0;
    float m_standardQuantityPrice = 0;
    qint16 m_standardQuantityUnits = 0;
    qint32 m_optionalQuantity = 0;
    float m_optionalQuantityPrice = 0;
    qint16 m_optionalQuantityUnits = 0;
    bool m_enforceQuantity = false;
    qint32 m_standardSize = 0;
    float m_standardSizePrice = 0;
    qint16 m_standardSizeUnits = 0;
    qint32 m_optionalSize = 0;
    float m_optionalSizePrice = 0;
    qint16 m_optionalSizeUnits = 0;
    bool m_enforceSize = false;
    qint32 m_options = 0;
    // Null until ContentTypes() is first called, so reach the list through that method. A copy of
    // the feature made after that shares the list with the original.
    std::shared_ptr<cvWHP::ContentTypes> m_contentTypes;
};

using Features = WHPCollection<Feature>;

} // namespace cvWHP
