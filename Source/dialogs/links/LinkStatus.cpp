/*
 * Reads the raw text of a reply's head and turns it into what the link list shows. StatusCode
 * takes the code from the first line, ClassOfCode sorts it into a class and StatusText names that
 * class, while HeaderValue searches the lines below. The functions share no state, so they can be
 * called in any order.
 */
#include "LinkStatus.h"

#include <QStringList>

namespace TamselDialogs::LinkStatus {

QString StatusText(int statusClass) {
    switch (statusClass) {
    case OK:
        return QStringLiteral("OK");
    case Confirm:
        return QStringLiteral("Confirm");
    case TimedOut:
        return QStringLiteral("Timed Out");
    case CannotTest:
        return QStringLiteral("Can't Test");
    default:
        return QStringLiteral("Broken");
    }
}

QString StatusCode(const QString& headerText) {
    // Trimming also drops the "\r" that a head with "\r\n" line ends leaves here.
    const QString firstLine = headerText.section(QLatin1Char('\n'), 0, 0).trimmed();
    if (!firstLine.startsWith(QLatin1String("HTTP/"), Qt::CaseInsensitive))
        return QString();
    return firstLine.section(QLatin1Char(' '), 1, 1, QString::SectionSkipEmpty);
}

int ClassOfCode(const QString& code) {
    static const QStringList ok{QStringLiteral("200"), QStringLiteral("201"), QStringLiteral("202"),
                                QStringLiteral("203")};
    static const QStringList confirm{QStringLiteral("301"), QStringLiteral("302"), QStringLiteral("304")};
    if (ok.contains(code))
        return OK;
    if (confirm.contains(code))
        return Confirm;
    // The "" that StatusCode gives for a head without a status line also ends up here.
    return Broken;
}

std::optional<QString> HeaderValue(const QString& headerText, const QString& name) {
    const QStringList lines = headerText.split(QLatin1Char('\n'));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString& line = lines[i];
        // The size test keeps at() inside the line; the colon test stops a longer header name from
        // matching.
        if (line.size() > name.size() && line.startsWith(name, Qt::CaseInsensitive) &&
            line.at(name.size()) == QLatin1Char(':'))
            return line.mid(name.size() + 1).trimmed();
    }
    return std::nullopt;
}

double LeadingNumber(const QString& text) {
    qsizetype digits = 0;
    while (digits < text.size() && text.at(digits).isDigit() && text.at(digits).unicode() < 128)
        ++digits;
    return digits == 0 ? 0.0 : text.left(digits).toDouble();
}

} // namespace TamselDialogs::LinkStatus
