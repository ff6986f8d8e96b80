/*
 * Files an offering as name, description and supported flag; the shared template gives both
 * directions the same layout.
 */
#include "Offering.h"

#include "ProfileReader.h"
#include "ProfileWriter.h"

namespace cvWHP {

template <typename IO> void Offering::transfer(IO& io) {
    io.text(m_name);
    io.text(m_description);
    io.flag(m_supported);
}

void Offering::WriteFileData(ProfileWriter& out) {
    transfer(out);
}

void Offering::ReadFileData(ProfileReader& in) {
    transfer(in);
}

} // namespace cvWHP
