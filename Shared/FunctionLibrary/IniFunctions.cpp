/*
 * Looks up one value in an INI file and falls back to a default. ReadINIValue reads and decodes
 * the whole file on each call, findValue scans its lines for the section and then the key, and two
 * small helpers strip quotes or blanks. Nothing is cached, so a changed file counts from the next
 * call.
 */
#include "IniFunctions.h"

#include "Platform/AnsiCodec.h"

#include <QFile>
#include <QStringList>
#include <optional>

namespace FunctionLibrary {

namespace {

// Values longer than this are cut, as a reader with a 255-character buffer does.
constexpr qsizetype kMaxValueLength = 254;

QString withoutQuotes(const QString& value) {
    // A lone quote character has no partner and stays, so at least two characters are needed.
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

QString withoutTrailingBlanks(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && (text.at(end - 1) == QLatin1Char(' ') || text.at(end - 1) == QLatin1Char('\t')))
        --end;
    return text.left(end);
}

// The value of the key in the first section of that name; nothing when either is missing.
std::optional<QString> findValue(const QString& content, const QString& section, const QString& key) {
    bool inSection = false;
    bool sectionSeen = false;
    for (const QString& rawLine : content.split(QLatin1Char('\n'))) {
        const QString line = rawLine.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // The next header ends the wanted section, so a second section of the same name is not
            // searched.
            if (inSection)
                return std::nullopt;
            const qsizetype close = line.indexOf(QLatin1Char(']'));
            const QString name = line.mid(1, close < 0 ? -1 : close - 1).trimmed();
            inSection = !sectionSeen && name.compare(section, Qt::CaseInsensitive) == 0;
            sectionSeen = sectionSeen || inSection;
            continue;
        }
        if (!inSection || line.startsWith(QLatin1Char(';')))
            continue;
        // The first "=" splits the line: "a=b=c" has the key "a" and the value "b=c".
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        if (line.left(equals).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return withoutQuotes(line.mid(equals + 1).trimmed());
    }
    return std::nullopt;
}

} // namespace

QString ReadINIValue(const QString& section, const QString& key, const QString& defaultValue,
                     const QString& iniPath) {
    QFile file(iniPath);
    std::optional<QString> value;
    if (!iniPath.isEmpty() && file.open(QIODevice::ReadOnly))
        value = findValue(Platform::AnsiCodec::decode(file.readAll()), section, key);
    // A key with nothing after its "=" gives an empty text, not the default. The cut applies to
    // the default as well.
    return value.value_or(withoutTrailingBlanks(defaultValue)).left(kMaxValueLength);
}

} // namespace FunctionLibrary
