#pragma once

#include <QByteArray>
#include <QString>

namespace cvSupp {

// Colours HTML source held as RTF text: a colour table of black, tag, property and value
// colours, then "\cf1 " after every "<", "\cf2 " after a blank inside a tag and outside double
// quotes, "\cf3 " after an "=" inside a tag and "\cf0 " before every ">". DeColorize takes the
// colouring out again. Both work on single-byte RTF (Windows-1252; the text ends at a zero byte)
// and leave everything else of the RTF as it is; an RTF text without a colour table comes back
// unchanged. Colours are 32-bit values with red in the lowest byte. A missing or empty text
// raises Platform::ComError 0x80070057 with the description "CColorHTML.Colorize" or
// "CColorHTML.DeColorize".
class ColorHTML {
public:
    // lClrDefault is accepted and not used.
    QString Colorize(const QByteArray& lpstrText, qint32 lClrValue, qint32 lClrProperty, qint32 lClrTag,
                     qint32 lClrDefault) const;
    QString DeColorize(const QByteArray& lpstrText) const;
};

} // namespace cvSupp
