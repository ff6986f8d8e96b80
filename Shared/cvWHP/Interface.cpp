/*
 * Files an interface setting as menu text, 32-bit index and visibility flag, with one field list
 * for both directions.
 */
#include "Interface.h"

#include "ProfileReader.h"
#include "ProfileWriter.h"

namespace cvWHP {

template <typename IO> void Interface::transfer(IO& io) {
    io.text(m_menu);
    io.int32(m_index);
    io.flag(m_visible);
}

void Interface::WriteFileData(ProfileWriter& out) {
    transfer(out);
}

void Interface::ReadFileData(ProfileReader& in) {
    transfer(in);
}

} // namespace cvWHP
