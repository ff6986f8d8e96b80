#pragma once

#include "Color.h"
#include "Platform/Collection.h"
#include "cvFile/File.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

namespace cvColor {

enum cvColorStyle : qint32 {
    cvHex = 0,
    cvDecimal = 1,
};

// A palette: a name, a description shown above its swatches, a style stored for clients, and
// the ordered entries. Kept in a palette file through the typed file store:
//   header "Corvana Color Palette", name, description, style (Long), count (Integer),
//   count x (ID, Value, Name), end mark 255 (Byte).
// No key is ever set, so every string is plain text.
class Colors : public cvFile::FileOwner {
public:
    using ColorPtr = std::shared_ptr<Color>;

    static inline const QString FileHeader = QStringLiteral("Corvana Color Palette");
    // Number of a file whose header is not the palette header.
    static constexpr qint32 WrongHeader = -1;

    Colors();
    ~Colors() override;

    QString Name() const { return m_name; }
    void setName(const QString& szText) { m_name = szText; }
    QString Description() const { return m_description; }
    void setDescription(const QString& szText) { m_description = szText; }
    qint32 Style() const { return m_style; }
    void setStyle(qint32 lValue) { m_style = lValue; }

    // The object that owns this palette; a back-reference, never stored, never released here.
    QObject* Parent() const { return m_parent; }
    void setParent(QObject* objParent) { m_parent = objParent; }

    // A new entry with empty fields, appended under the key when the key is not empty. A key
    // already present raises Platform::ComError 457 and adds nothing.
    ColorPtr Add(const QString& szKey = QString());
    // The entry at a 1-based position or under a key; nothing for an unknown one.
    ColorPtr Item(int Index) const { return m_entries.Item(Index); }
    ColorPtr Item(const QString& Index) const { return m_entries.Item(Index); }
    // Removes the entry at a position or under a key; an unknown one is ignored.
    void Remove(int Index) { m_entries.Remove(Index); }
    void Remove(const QString& Index) { m_entries.Remove(Index); }
    void RemoveAll() { m_entries.RemoveAll(); }
    qint32 Count() const { return m_entries.Count(); }
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

    // Discards the entries and empties name, description and style; Parent stays.
    void Clear();

    // Writes the palette file; 0, or the number of the failure (never raises). The previous
    // file stays as it was when the save fails.
    qint32 Save(const QString& szFileName);
    // Replaces the whole content with the palette file's; 0, or the number of the failure
    // (never raises): 0x80040201 a missing, empty or unopenable file, 0x80040202 a file that
    // ends too early, -1 a wrong header. After a failure the palette holds what was read.
    qint32 Load(const QString& szFileName);

    void WriteFileData(cvFile::File& objFile) override;
    void ReadFileData(cvFile::File& objFile) override;

private:
    QString m_name;
    QString m_description;
    qint32 m_style = cvHex;
    Platform::Collection<Color> m_entries;
    QPointer<QObject> m_parent;
    std::unique_ptr<cvFile::File> m_file;
};

} // namespace cvColor
