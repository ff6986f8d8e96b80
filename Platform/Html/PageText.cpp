#include "PageText.h"

#include "Platform/AnsiCodec.h"

namespace Platform::Html::PageText {

QByteArray encode(const QString& text, const QString& declaredCharset) {
    const QString charset = declaredCharset.trimmed().toLower();
    if (charset == QLatin1String("utf-8") || charset == QLatin1String("utf8"))
        return text.toUtf8();
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.unicode() < 0x80) {
            bytes.append(static_cast<char>(c.unicode()));
            continue;
        }
        const char byte = AnsiCodec::encodeChar(c);
        if (byte != '?') {
            bytes.append(byte);
            continue;
        }
        char32_t codePoint = c.unicode();
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            codePoint = QChar::surrogateToUcs4(c, text.at(i + 1));
            ++i;
        }
        bytes.append("&#" + QByteArray::number(static_cast<quint32>(codePoint)) + ';');
    }
    return bytes;
}

QString withCrLf(const QString& text) {
    QString result;
    result.reserve(text.size() + text.size() / 40);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\n') && (i == 0 || text.at(i - 1) != QLatin1Char('\r')))
            result.append(QLatin1Char('\r'));
        result.append(c);
    }
    return result;
}

} // namespace Platform::Html::PageText
