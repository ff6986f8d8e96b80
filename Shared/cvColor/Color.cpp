/*
 * Stores a palette entry as three strings and turns its hexadecimal text into a colour number.
 */
#include "Color.h"

#include "cvFile/File.h"

namespace cvColor {

using cvFile::File;

namespace {

int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

} // namespace

void Color::WriteFileData(File& objFile) const {
    objFile.WriteStr(m_id);
    objFile.WriteStr(m_value);
    objFile.WriteStr(m_name);
}

void Color::ReadFileData(File& objFile) {
    // The reads must keep the order of WriteFileData, since nothing in the record names its
    // strings.
    objFile.ReadStr(m_id);
    objFile.ReadStr(m_value);
    objFile.ReadStr(m_name);
}

std::optional<qint32> Color::ColorNumber(const QString& szValue) {
    if (szValue.size() != 6)
        return std::nullopt;
    qint32 number = 0;
    // Digit pairs red, green, blue go to the low, middle and high byte.
    for (int pair = 0; pair < 3; ++pair) {
        const int high = hexDigit(szValue.at(pair * 2));
        const int low = hexDigit(szValue.at(pair * 2 + 1));
        if (high < 0 || low < 0)
            return std::nullopt;
        // "FF8000" gives 255 for red, 128 shifted by 8 (32768) for green and 0 for blue, together
        // 33023.
        number |= (high * 16 + low) << (pair * 8);
    }
    return number;
}

} // namespace cvColor
