/*
 * Files a price with its two single-precision amounts first, then the term and the texts, in one
 * order for both directions.
 */
#include "Price.h"

#include "ProfileReader.h"
#include "ProfileWriter.h"

namespace cvWHP {

template <typename IO> void Price::transfer(IO& io) {
    io.single(m_price);
    io.single(m_setup);
    io.int32(m_term);
    io.text(m_description);
    io.text(m_currencyName);
    io.text(m_currencyFormat);
}

void Price::WriteFileData(ProfileWriter& out) {
    transfer(out);
}

void Price::ReadFileData(ProfileReader& in) {
    transfer(in);
}

} // namespace cvWHP
