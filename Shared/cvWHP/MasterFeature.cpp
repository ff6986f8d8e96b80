/*
 * Files a catalogue entry as name, description and 32-bit icon number, in the same order for
 * writing and reading.
 */
#include "MasterFeature.h"

#include "ProfileReader.h"
#include "ProfileWriter.h"

namespace cvWHP {

template <typename IO> void MasterFeature::transfer(IO& io) {
    io.text(m_name);
    io.text(m_description);
    io.int32(m_icon);
}

void MasterFeature::WriteFileData(ProfileWriter& out) {
    transfer(out);
}

void MasterFeature::ReadFileData(ProfileReader& in) {
    transfer(in);
}

} // namespace cvWHP
