#include "PageText.h"

#include "Platform/AnsiCodec.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

namespace Platform::Html::PageText {

namespace {

QString normalised(const QString& encoding) {
    return encoding.trimmed().toLower();
}

bool isWindows1252(const QString& encoding) {
    return normalised(encoding) == QLatin1String("windows-1252");
}

bool isUtf8(const QString& encoding) {
    const QString name = normalised(encoding);
    return name == QLatin1String("utf-8") || name == QLatin1String("utf8");
}

struct ConverterClose {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterClose>;

// A converter that stops at a character the character set cannot hold, or one that writes "?"
// for it; none when the character set is unknown.
Converter open(const QString& encoding, bool stopAtUnmappable) {
    UErrorCode status = U_ZERO_ERROR;
    Converter converter(ucnv_open(normalised(encoding).toLatin1().constData(), &status));
    if (U_FAILURE(status))
        return nullptr;
    if (stopAtUnmappable)
        ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    else if (ucnv_getMinCharSize(converter.get()) == 1)
        ucnv_setSubstChars(converter.get(), "?", 1, &status);
    return U_FAILURE(status) ? nullptr : std::move(converter);
}

// The bytes, or nothing when a stopping converter met a character it cannot hold.
std::optional<QByteArray> convert(UConverter* converter, const QString& text) {
    const auto* source = reinterpret_cast<const UChar*>(text.utf16());
    const auto length = static_cast<int32_t>(text.size());
    UErrorCode status = U_ZERO_ERROR;
    const int32_t needed = ucnv_fromUChars(converter, nullptr, 0, source, length, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status))
        return std::nullopt;
    QByteArray bytes(needed, Qt::Uninitialized);
    status = U_ZERO_ERROR;
    ucnv_fromUChars(converter, bytes.data(), needed, source, length, &status);
    if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING)
        return std::nullopt;
    return bytes;
}

QByteArray encode1252Char(const QString& character) {
    if (character.size() != 1)
        return {};
    const QChar c = character.at(0);
    const char byte = AnsiCodec::encodeChar(c);
    if (byte == '?' && c != QLatin1Char('?'))
        return {};
    return QByteArray(1, byte);
}

} // namespace

bool holdsEveryCharacter(const QString& encoding) {
    const QString name = normalised(encoding);
    return isUtf8(name) || name == QLatin1String("utf-16le") || name == QLatin1String("utf-16be") ||
           name == QLatin1String("gb18030");
}

bool isWritable(const QString& encoding) {
    return isWindows1252(encoding) || isUtf8(encoding) || open(encoding, true) != nullptr;
}

QByteArray encode(const QString& text, const QString& encoding) {
    if (isUtf8(encoding))
        return text.toUtf8();
    if (isWindows1252(encoding))
        return AnsiCodec::encode(text);
    const Converter converter = open(encoding, false);
    if (!converter)
        return {};
    return convert(converter.get(), text).value_or(QByteArray());
}

std::optional<QString> decode(const QByteArray& bytes, const QString& encoding) {
    if (isUtf8(encoding))
        return QString::fromUtf8(bytes);
    if (isWindows1252(encoding))
        return AnsiCodec::decode(bytes);
    const Converter converter = open(encoding, false);
    if (!converter)
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    const auto length = static_cast<int32_t>(bytes.size());
    const int32_t needed = ucnv_toUChars(converter.get(), nullptr, 0, bytes.constData(), length, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status))
        return std::nullopt;
    QString text(needed, Qt::Uninitialized);
    status = U_ZERO_ERROR;
    ucnv_toUChars(converter.get(), reinterpret_cast<UChar*>(text.data()), needed, bytes.constData(), length,
                  &status);
    if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING)
        return std::nullopt;
    return text;
}

QList<QByteArray> encodeEach(const QStringList& characters, const QString& encoding) {
    QList<QByteArray> result;
    result.reserve(characters.size());
    if (isWindows1252(encoding)) {
        for (const QString& c : characters)
            result.append(encode1252Char(c));
        return result;
    }
    const Converter converter = open(encoding, true);
    for (const QString& c : characters)
        result.append(converter ? convert(converter.get(), c).value_or(QByteArray()) : QByteArray());
    return result;
}

QByteArray byteOrderMark(const QString& encoding) {
    const QString name = normalised(encoding);
    if (isUtf8(name))
        return QByteArray("\xef\xbb\xbf");
    if (name == QLatin1String("utf-16le"))
        return QByteArray("\xff\xfe");
    if (name == QLatin1String("utf-16be"))
        return QByteArray("\xfe\xff");
    return {};
}

QString withCrLf(const QString& text) {
    // The line feeds without a carriage return before them are counted first, so that the result
    // is made in one piece and the text between them copied whole.
    const auto isLone = [&text](qsizetype at) { return at == 0 || text.at(at - 1) != QLatin1Char('\r'); };
    qsizetype lone = 0;
    for (qsizetype at = text.indexOf(QLatin1Char('\n')); at >= 0;
         at = text.indexOf(QLatin1Char('\n'), at + 1))
        if (isLone(at))
            ++lone;
    if (lone == 0)
        return text;
    QString result(text.size() + lone, Qt::Uninitialized);
    QChar* out = result.data();
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(QLatin1Char('\n')); at >= 0;
         at = text.indexOf(QLatin1Char('\n'), at + 1)) {
        if (!isLone(at))
            continue;
        out = std::copy(text.constData() + from, text.constData() + at, out);
        *out++ = QLatin1Char('\r');
        from = at;
    }
    std::copy(text.constData() + from, text.constData() + text.size(), out);
    return result;
}

} // namespace Platform::Html::PageText
