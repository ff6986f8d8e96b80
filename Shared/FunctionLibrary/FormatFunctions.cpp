/*
 * Turns numbers, dates and byte counts into display text, mostly by the default QLocale.
 * FormatValue reduces its input to a double through numberOf and hands it to namedNumberFormat;
 * FormatDateByName reduces its input to a QDateTime through dateOf and builds the text from the
 * small date and time helpers. Fixed-decimal output is rounded by roundHalfAway before a locale
 * writes the digits. No state is kept between calls.
 */
#include "FormatFunctions.h"

#include "Platform/OleDate.h"
#include "TextFunctions.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>
#include <cmath>
#include <optional>

namespace FunctionLibrary {

namespace {

// The user's locale, with thousands separators available even where the locale leaves them
// out by default.
QLocale userLocale(bool groupThousands) {
    QLocale locale;
    locale.setNumberOptions(groupThousands ? QLocale::DefaultNumberOptions : QLocale::OmitGroupSeparator);
    return locale;
}

// Rounds half away from zero at the given decimal place, on the value's 15-digit decimal form
// so that 2.675 rounds to 2.68 as written rather than as stored in binary.
double roundHalfAway(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    // The product can land just below a half, so it is cut to 15 significant digits first: 1.005 *
    // 100 gives 100.49999999999999, which becomes 100.5 and rounds to 101.
    const double scaled = QString::number(value * scale, 'g', 15).toDouble();
    return std::round(scaled) / scale;
}

QString fixed(double value, int decimals, bool groupThousands) {
    // Rounding comes first because the formatter alone would work on the stored binary value and
    // show 2.675 as 2.67.
    return userLocale(groupThousands).toString(roundHalfAway(value, decimals), 'f', decimals);
}

QString scientific(double value) {
    const QLocale locale = userLocale(false);
    // 12345 gives "1.23e+04" here; it is split at the "e" and joined again as "1.23E+04" with the
    // locale's decimal point.
    QString text = QString::number(value, 'e', 2);
    const qsizetype e = text.indexOf(QLatin1Char('e'));
    QString mantissa = text.left(e);
    QString exponent = text.mid(e + 2);
    while (exponent.size() > 2 && exponent.startsWith(QLatin1Char('0')))
        exponent.remove(0, 1);
    mantissa.replace(QLatin1Char('.'), locale.decimalPoint());
    return mantissa + QLatin1Char('E') + text.at(e + 1) + exponent.rightJustified(2, QLatin1Char('0'));
}

QString generalNumber(double value) {
    QString text = ValueText(QVariant(value));
    text.replace(QLatin1Char('.'), QLocale().decimalPoint());
    return text;
}

std::optional<double> numberOf(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Bool:
        // True counts as -1, so it shows as -1 with two decimals in style 2 and as "Yes" in style
        // 6.
        return value.toBool() ? -1.0 : 0.0;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble();
    case QMetaType::QString: {
        const QString text = value.toString().trimmed();
        bool ok = false;
        // The locale's reading wins: with German settings "1.500" is 1500, while "1.25" is no
        // valid grouping there and falls through to the plain reading, 1.25.
        double number = QLocale().toDouble(text, &ok);
        if (!ok)
            number = text.toDouble(&ok);
        return ok ? std::optional<double>(number) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

QString namedNumberFormat(double value, qint32 style) {
    switch (style) {
    case 0:
        return generalNumber(value);
    case 1:
        return userLocale(true).toCurrencyString(roundHalfAway(value, 2));
    case 2:
        return fixed(value, 2, false);
    case 3:
        return fixed(value, 2, true);
    case 4:
        return fixed(value * 100.0, 2, false) + QLatin1Char('%');
    case 5:
        return scientific(value);
    case 6:
        return value != 0.0 ? QStringLiteral("Yes") : QStringLiteral("No");
    case 7:
        return value != 0.0 ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return value != 0.0 ? QStringLiteral("On") : QStringLiteral("Off");
    }
}

// Dates -------------------------------------------------------------------------------------

const QDate kZeroDate(1899, 12, 30);

std::optional<QDateTime> dateOf(const QVariant& value) {
    QDateTime when;
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        when = value.toDateTime();
        break;
    case QMetaType::QDate:
        when = QDateTime(value.toDate(), QTime(0, 0));
        break;
    case QMetaType::QTime:
        // A bare time is placed on day zero, which generalDate recognises and leaves out of its
        // text.
        when = QDateTime(kZeroDate, value.toTime());
        break;
    case QMetaType::QString: {
        const QString text = value.toString().trimmed();
        const QLocale locale;
        // The first reading that succeeds stands: short date with time, short date alone, the long
        // forms in the same order, then ISO. A date alone means midnight.
        for (const auto format : {QLocale::ShortFormat, QLocale::LongFormat}) {
            if (!when.isValid())
                when = locale.toDateTime(text, format);
            if (!when.isValid())
                when = QDateTime(locale.toDate(text, format), QTime(0, 0));
        }
        if (!when.isValid())
            when = QDateTime::fromString(text, Qt::ISODate);
        break;
    }
    // Without this case numberOf would turn True into -1, the day before the zero date.
    case QMetaType::Bool:
        return std::nullopt;
    default:
        if (const auto days = numberOf(value); days && std::isfinite(*days))
            when = Platform::OleDate::toDateTime(*days);
        break;
    }
    if (!when.isValid() || when.date().year() < 100 || when.date().year() > 9999)
        return std::nullopt;
    // Dates are shown to the second, rounded.
    const int ms = when.time().msec();
    // 10:15:29.600 moves on 400 ms to 10:15:30, and 10:15:29.400 goes back to 10:15:29. From
    // 23:59:59.500 the result is midnight of the next day.
    return ms >= 500 ? when.addMSecs(1000 - ms) : when.addMSecs(-ms);
}

QString longTime(const QTime& time) {
    const QLocale locale;
    // Splitting at blanks leaves a zone field such as "tttt" as a part of its own, so it can be
    // dropped without touching the rest.
    QStringList parts = locale.timeFormat(QLocale::LongFormat).split(QLatin1Char(' '));
    // The long format of some locales names the time zone; a stored time has none.
    parts.removeIf(
        [](const QString& part) { return !part.isEmpty() && part.count(QLatin1Char('t')) == part.size(); });
    return locale.toString(time, parts.join(QLatin1Char(' ')));
}

QString mediumTime(const QTime& time) {
    // The AP field makes hh count in 12 hours: 15:05 gives "03:05" and the locale's afternoon
    // mark.
    return QLocale().toString(time, QStringLiteral("hh:mm AP"));
}

QString shortTime(const QTime& time) {
    return time.toString(QStringLiteral("HH:mm"));
}

QString longDate(const QDate& date) {
    return QLocale().toString(date, QLocale::LongFormat);
}

QString mediumDate(const QDate& date) {
    return QLocale().toString(date, QStringLiteral("dd-MMM-yy"));
}

QString shortDate(const QDate& date) {
    return QLocale().toString(date, QLocale::ShortFormat);
}

QString generalDate(const QDateTime& when) {
    // Tested before the midnight rule, so a stored 0 shows as the time of midnight and not as a
    // date in 1899.
    if (when.date() == kZeroDate)
        return longTime(when.time());
    if (when.time() == QTime(0, 0))
        return shortDate(when.date());
    return shortDate(when.date()) + QLatin1Char(' ') + longTime(when.time());
}

} // namespace

QVariant FormatValue(const QVariant& value, qint32 style) {
    // Checked before the value, so an unknown style gives an invalid QVariant even for a null
    // value, which otherwise gives an empty text.
    if (style < 0 || style > 8)
        return QVariant();
    if (!value.isValid() || value.isNull())
        return QVariant(QString(QLatin1String("")));
    const auto number = numberOf(value);
    if (!number)
        return QVariant(ValueText(value));
    return QVariant(namedNumberFormat(*number, style));
}

QString FormatDateByName(const QVariant& date, qint32 style) {
    if (style < 0 || style > 14)
        return QString();
    const auto when = dateOf(date);
    if (!when)
        return QString();
    const QDate d = when->date();
    const QTime t = when->time();
    switch (style) {
    case 0:
        return generalDate(*when);
    case 1:
        return longDate(d);
    case 2:
        return mediumDate(d);
    case 3:
        return shortDate(d);
    case 4:
        // Styles 4 to 7 have fixed digits that do not follow the locale: 2024-03-07 gives "240307"
        // here.
        return d.toString(QStringLiteral("yyMMdd"));
    case 5:
        return d.toString(QStringLiteral("yyyyMMdd"));
    case 6:
        return d.toString(QStringLiteral("yyMM"));
    case 7:
        return d.toString(QStringLiteral("yyyyMM"));
    case 8:
        return longTime(t);
    case 9:
        return mediumTime(t);
    case 10:
        return shortTime(t);
    case 11:
        return t.toString(QStringLiteral("HH:mm:ss"));
    case 12:
        return longDate(d) + QLatin1Char(' ') + longTime(t);
    case 13:
        return mediumDate(d) + QLatin1Char(' ') + mediumTime(t);
    default:
        return shortDate(d) + QLatin1Char(' ') + shortTime(t);
    }
}

QString FormatByteSize(float size) {
    if (size < 1000.0f)
        return SingleText(size) + QStringLiteral(" byte(s)");
    if (size < 1000000.0f) {
        // 999999 is still below the limit and rounds to 1000 thousands, so "1,000KB" can appear in
        // an English locale.
        const double thousands = roundHalfAway(static_cast<double>(size / 1000.0f), 0);
        const QString digits = thousands == 0.0 ? QString() : userLocale(true).toString(thousands, 'f', 0);
        return digits + QStringLiteral("KB");
    }
    // Millions are the largest unit, so 2500000000 gives "2,500.00MB" in an English locale.
    return fixed(static_cast<double>(size / 1000000.0f), 2, true) + QStringLiteral("MB");
}

} // namespace FunctionLibrary
