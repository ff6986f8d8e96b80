#include "PageText.h"

#include "Platform/AnsiCodec.h"

#include <QChar>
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

// Gives the text to piece in order as the runs between the line feeds that lack a carriage
// return and a carriage return before each of those line feeds.
template <typename Piece> void forEachCrLfPiece(QStringView text, Piece&& piece) {
    static constexpr char16_t kCarriageReturn[] = u"\r";
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(u'\n'); at >= 0; at = text.indexOf(u'\n', at + 1)) {
        if (at > 0 && text.at(at - 1) == u'\r')
            continue;
        piece(text.sliced(from, at - from));
        piece(QStringView(kCarriageReturn, 1));
        from = at;
    }
    piece(text.sliced(from));
}

// The bytes written so far into a buffer that grows when a piece may not fit.
class ByteSink {
public:
    explicit ByteSink(qsizetype expected) : m_bytes(expected, Qt::Uninitialized) {}
    // Room for at least that many more bytes; where they go.
    char* room(qsizetype more) {
        if (m_used + more > m_bytes.size())
            m_bytes.resize(std::max(m_used + more, m_bytes.size() + m_bytes.size() / 2));
        return m_bytes.data() + m_used;
    }
    char* end() { return m_bytes.data() + m_bytes.size(); }
    void wroteUpTo(const char* at) { m_used = at - m_bytes.constData(); }
    QByteArray take() {
        m_bytes.truncate(m_used);
        return std::move(m_bytes);
    }

private:
    QByteArray m_bytes;
    qsizetype m_used = 0;
};

// UTF-8 as QString::toUtf8 writes it: half a surrogate pair alone becomes "?". A piece never ends
// inside a pair (a line feed or a carriage return follows it), so a half at a piece's end is alone.
QByteArray utf8WithCrLf(QStringView text) {
    ByteSink sink(text.size() + text.size() / 4 + 16);
    forEachCrLfPiece(text, [&](QStringView piece) {
        auto* out = reinterpret_cast<uchar*>(sink.room(piece.size() * 3));
        const char16_t* at = piece.utf16();
        const char16_t* const end = at + piece.size();
        while (at < end) {
            const char16_t c = *at++;
            if (c < 0x80) {
                *out++ = static_cast<uchar>(c);
            } else if (c < 0x800) {
                *out++ = static_cast<uchar>(0xC0 | (c >> 6));
                *out++ = static_cast<uchar>(0x80 | (c & 0x3F));
            } else if (!QChar::isSurrogate(c)) {
                *out++ = static_cast<uchar>(0xE0 | (c >> 12));
                *out++ = static_cast<uchar>(0x80 | ((c >> 6) & 0x3F));
                *out++ = static_cast<uchar>(0x80 | (c & 0x3F));
            } else if (QChar::isHighSurrogate(c) && at < end && QChar::isLowSurrogate(*at)) {
                const char32_t u = QChar::surrogateToUcs4(c, *at++);
                *out++ = static_cast<uchar>(0xF0 | (u >> 18));
                *out++ = static_cast<uchar>(0x80 | ((u >> 12) & 0x3F));
                *out++ = static_cast<uchar>(0x80 | ((u >> 6) & 0x3F));
                *out++ = static_cast<uchar>(0x80 | (u & 0x3F));
            } else {
                *out++ = '?';
            }
        }
        sink.wroteUpTo(reinterpret_cast<char*>(out));
    });
    return sink.take();
}

QByteArray windows1252WithCrLf(QStringView text) {
    ByteSink sink(text.size() + text.size() / 16 + 16);
    forEachCrLfPiece(text, [&](QStringView piece) {
        char* out = sink.room(piece.size());
        for (const QChar c : piece)
            *out++ = AnsiCodec::encodeChar(c);
        sink.wroteUpTo(out);
    });
    return sink.take();
}

// Through a converter of the character set, fed piece by piece without a reset between them; no
// bytes when it fails.
QByteArray convertedWithCrLf(UConverter* converter, QStringView text) {
    ByteSink sink(text.size() + text.size() / 2 + 64);
    bool failed = false;
    const auto feed = [&](QStringView piece, bool flush) {
        const auto* source = reinterpret_cast<const UChar*>(piece.utf16());
        const UChar* const sourceEnd = source + piece.size();
        for (;;) {
            UErrorCode status = U_ZERO_ERROR;
            char* target = sink.room(16);
            ucnv_fromUnicode(converter, &target, sink.end(), &source, sourceEnd, nullptr, flush, &status);
            sink.wroteUpTo(target);
            if (status == U_BUFFER_OVERFLOW_ERROR) {
                sink.room(piece.size() + 64);
                continue;
            }
            failed = failed || U_FAILURE(status);
            return;
        }
    };
    ucnv_resetFromUnicode(converter);
    forEachCrLfPiece(text, [&](QStringView piece) {
        if (!failed)
            feed(piece, false);
    });
    if (!failed)
        feed(QStringView(), true);
    return failed ? QByteArray() : sink.take();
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

QByteArray encodeWithCrLf(QStringView text, const QString& encoding) {
    if (isUtf8(encoding))
        return utf8WithCrLf(text);
    if (isWindows1252(encoding))
        return windows1252WithCrLf(text);
    const Converter converter = open(encoding, false);
    if (!converter)
        return {};
    return convertedWithCrLf(converter.get(), text);
}

} // namespace Platform::Html::PageText
