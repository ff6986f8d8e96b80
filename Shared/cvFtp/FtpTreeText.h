#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace cvFtp {

// The one-level folder listing as markup text:
// <root name="folder"><dir name="docs"></dir><file name="index.htm"></file></root>.
// Names are escaped so that any name a server can send reads back exactly through read():
// "&", '"', "<" and ">" as entities, and every character that markup cannot carry as written
// (control characters, which a markup reader refuses or turns into blanks, and unpaired
// surrogates) as a numeric reference.
class FtpTreeText {
public:
    explicit FtpTreeText(const QString& rootName);

    void addFolder(const QString& name);
    void addFile(const QString& name);
    // The text with its closing "</root>".
    QString finished() const;

    static QString escaped(const QString& name);

    struct Entry {
        QString name;
        bool isFolder = false;

        bool operator==(const Entry&) const = default;
    };
    struct Listing {
        QString rootName;
        QList<Entry> entries;
    };
    // The listing a tree text holds, in its order; nothing when the text is not one. One pass.
    static std::optional<Listing> read(QStringView text);

private:
    QString m_text;
};

} // namespace cvFtp
