#include "FtpTreeText.h"

namespace cvFtp {

FtpTreeText::FtpTreeText(const QString& rootName)
    : m_text(QStringLiteral("<root name=\"%1\">").arg(escaped(rootName))) {}

void FtpTreeText::addFolder(const QString& name) {
    m_text += QStringLiteral("<dir name=\"%1\"></dir>").arg(escaped(name));
}

void FtpTreeText::addFile(const QString& name) {
    m_text += QStringLiteral("<file name=\"%1\"></file>").arg(escaped(name));
}

QString FtpTreeText::finished() const {
    return m_text + QStringLiteral("</root>");
}

QString FtpTreeText::escaped(const QString& name) {
    QString text;
    text.reserve(name.size());
    for (const QChar c : name) {
        switch (c.unicode()) {
        case '&':
            text += QStringLiteral("&amp;");
            break;
        case '"':
            text += QStringLiteral("&quot;");
            break;
        case '<':
            text += QStringLiteral("&lt;");
            break;
        case '>':
            text += QStringLiteral("&gt;");
            break;
        default:
            text += c;
        }
    }
    return text;
}

} // namespace cvFtp
