/*
 * Finds the characters an encoding would lose and formats them for a message.
 * unencodableCharacters picks one test for the encoding through holderFor, then applies it to each
 * distinct character. Text is cut at code points, so a surrogate pair is tested and shown as one
 * character.
 */
#include "EncodingCheck.h"

#include "AnsiCodec.h"

#include <QSet>
#include <QStringEncoder>
#include <functional>

namespace Platform {
namespace {

bool isLoneSurrogate(const QString& character) {
    return character.size() == 1 && character.at(0).isSurrogate();
}

bool inWindows1252(const QString& character) {
    if (character.size() != 1)
        return false;
    const QChar c = character.at(0);
    // An encoded '?' is taken as a sign of loss, so a real "?" has to be accepted beforehand or it
    // would be reported as lost.
    return c == QLatin1Char('?') || AnsiCodec::encodeChar(c) != '?';
}

// Whether one character survives the encoding; decided by the codec named.
std::function<bool(const QString&)> holderFor(const QByteArray& encoding) {
    if (encoding.compare(StoreEncoding, Qt::CaseInsensitive) == 0 ||
        encoding.compare("cp1252", Qt::CaseInsensitive) == 0)
        return inWindows1252;
    if (const auto builtIn = QStringConverter::encodingForName(encoding.constData())) {
        // Qt's own Latin-1 encoder replaces what it cannot hold without saying so.
        if (*builtIn == QStringConverter::Latin1)
            return [](const QString& character) {
                return character.size() == 1 && character.at(0).unicode() <= 0xFF;
            };
        // The Unicode encodings hold every character.
        return [](const QString&) { return true; };
    }
    QStringEncoder probe(encoding.constData(), QStringConverter::Flag::Stateless);
    if (!probe.isValid())
        return [](const QString& character) {
            return character.size() == 1 && character.at(0).unicode() < 0x80;
        };
    // The name is captured by value because the returned test outlives this call. A new encoder
    // for each character keeps one character's error from marking the following ones.
    return [encoding](const QString& character) {
        QStringEncoder encoder(encoding.constData(), QStringConverter::Flag::Stateless);
        const QByteArray bytes = encoder.encode(character);
        return !encoder.hasError() && !bytes.isEmpty();
    };
}

// The text cut into characters: one UTF-16 unit, or a surrogate pair.
template <typename Visit> void forEachCharacter(const QString& text, Visit&& visit) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A high half makes a pair only with a low half right after it; at the end of the text, or
        // before anything else, it is visited alone.
        const bool pair =
            text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        visit(text.mid(i, pair ? 2 : 1));
        if (pair)
            ++i;
    }
}

} // namespace

QStringList unencodableCharacters(const QString& text, const QByteArray& encoding) {
    if (text.isEmpty())
        return {};
    const auto holds = holderFor(encoding);
    QStringList lost;
    QSet<QString> seen;
    forEachCharacter(text, [&](const QString& character) {
        if (seen.contains(character))
            return;
        seen.insert(character);
        // Lone halves are ruled out first because the test for the Unicode encodings accepts
        // everything.
        if (isLoneSurrogate(character) || !holds(character))
            lost.append(character);
    });
    return lost;
}

QStringList codePoints(const QString& text) {
    QStringList list;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pair =
            text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        list.append(text.mid(i, pair ? 2 : 1));
        i += pair ? 1 : 0;
    }
    return list;
}

QString characterListText(const QStringList& characters) {
    QStringList items;
    for (const QString& character : characters) {
        // Each entry must hold one or two UTF-16 units, since an empty one has no first unit to
        // read.
        const char32_t code = character.size() == 2 ? QChar::surrogateToUcs4(character.at(0), character.at(1))
                                                    : character.at(0).unicode();
        // Four digits are the minimum: "A" gives U+0041, while the pair D83D DE00 gives U+1F600.
        const QString codePoint =
            QStringLiteral("U+%1").arg(static_cast<quint32>(code), 4, 16, QLatin1Char('0')).toUpper();
        const bool visible = !isLoneSurrogate(character) && QChar::isPrint(code);
        items.append(visible ? character + QStringLiteral(" (") + codePoint + QLatin1Char(')') : codePoint);
    }
    return items.join(QStringLiteral(", "));
}

} // namespace Platform
