/*
 * Reads and writes a content type through one shared field list, so the record layout of the two
 * directions stays the same.
 */
#include "ContentType.h"

#include "ProfileReader.h"
#include "ProfileWriter.h"

namespace cvWHP {

template <typename IO> void ContentType::transfer(IO& io) {
    io.text(m_name);
    io.text(m_description);
    io.text(m_fileExtension);
    io.int32(m_style);
}

void ContentType::WriteFileData(ProfileWriter& out) {
    transfer(out);
}

void ContentType::ReadFileData(ProfileReader& in) {
    transfer(in);
}

} // namespace cvWHP
