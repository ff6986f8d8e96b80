#pragma once

// Texts in failure messages are shown as text, with line breaks made visible. One definition for
// every test program: GoogleTest finds these by the argument's type.
#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"'
        << QString(text)
               .replace(QStringLiteral("\r"), QStringLiteral("\\r"))
               .replace(QStringLiteral("\n"), QStringLiteral("\\n"))
               .toStdString()
        << '"';
}

inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << '[' << list.join(QStringLiteral(", ")).toStdString() << ']';
}
