#pragma once

#include <QString>

namespace cvFtp {

// The one-level folder listing as markup text:
// <root name="folder"><dir name="docs"></dir><file name="index.htm"></file></root>.
// Names are escaped, so that any name reads back exactly.
class FtpTreeText {
public:
    explicit FtpTreeText(const QString& rootName);

    void addFolder(const QString& name);
    void addFile(const QString& name);
    // The text with its closing "</root>".
    QString finished() const;

    static QString escaped(const QString& name);

private:
    QString m_text;
};

} // namespace cvFtp
