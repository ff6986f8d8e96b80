/*
 * Files a menu entry as three texts and a flag, through one field list that writing and reading
 * share.
 */
#include "MenuItem.h"

#include "ProfileReader.h"
#include "ProfileWriter.h"

namespace cvWHP {

template <typename IO> void MenuItem::transfer(IO& io) {
    io.text(m_caption);
    io.text(m_url);
    io.text(m_description);
    io.flag(m_separatorBar);
}

void MenuItem::WriteFileData(ProfileWriter& out) {
    transfer(out);
}

void MenuItem::ReadFileData(ProfileReader& in) {
    transfer(in);
}

} // namespace cvWHP
