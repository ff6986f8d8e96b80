/*
 * Implements the parts of a feature that need more than a plain assignment: the range checks on
 * units, the content type list made on first use, and the record layout. Writing and reading run
 * the same transfer(), which gets the list through ContentTypes(), so it exists even when no
 * caller has asked for it. Failed checks leave as exceptions.
 */
#include "Feature.h"

#include "Overflow.h"
#include "ProfileReader.h"
#include "ProfileWriter.h"

namespace cvWHP {

// toInt16() raises before the assignment takes place: 32767 is stored, 32768 never reaches the
// member.
void Feature::setStandardQuantityUnits(FeatureUnitConstants value) {
    m_standardQuantityUnits = toInt16(static_cast<qint32>(value));
}

void Feature::setOptionalQuantityUnits(FeatureUnitConstants value) {
    m_optionalQuantityUnits = toInt16(static_cast<qint32>(value));
}

void Feature::setStandardSizeUnits(FeatureUnitConstants value) {
    m_standardSizeUnits = toInt16(static_cast<qint32>(value));
}

void Feature::setOptionalSizeUnits(qint32 value) {
    m_optionalSizeUnits = toInt16(value);
}

std::shared_ptr<cvWHP::ContentTypes> Feature::ContentTypes() {
    if (!m_contentTypes)
        m_contentTypes = std::make_shared<cvWHP::ContentTypes>();
    return m_contentTypes;
}

// The order of these calls is the file layout, so moving a field makes existing files read
// wrongly.
template <typename IO> void Feature::transfer(IO& io) {
    io.text(m_name);
    io.text(m_description);
    io.text(m_webURL);
    io.int32(m_standardQuantity);
    io.single(m_standardQuantityPrice);
    io.int16(m_standardQuantityUnits);
    io.int32(m_optionalQuantity);
    io.single(m_optionalQuantityPrice);
    io.int16(m_optionalQuantityUnits);
    io.flag(m_enforceQuantity);
    io.int32(m_standardSize);
    io.single(m_standardSizePrice);
    io.int16(m_standardSizeUnits);
    io.int32(m_optionalSize);
    io.single(m_optionalSizePrice);
    io.int16(m_optionalSizeUnits);
    io.flag(m_enforceSize);
    io.int32(m_options);
    // A read appends to this list, so reading into a feature that already has content types adds
    // to them.
    io.list(QStringLiteral("content type"), *ContentTypes());
}

void Feature::WriteFileData(ProfileWriter& out) {
    transfer(out);
}

void Feature::ReadFileData(ProfileReader& in) {
    transfer(in);
}

} // namespace cvWHP
