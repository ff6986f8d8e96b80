#pragma once

#include "BagEntry.h"
#include "BagValue.h"

#include <QList>
#include <QString>
#include <optional>

namespace cvTheme {

// A bag of named values that turns into one string, Contents, and back. Objects that store
// themselves through a bag (IPropertyBagX) and fonts are kept as the Contents of a nested bag
// with their class name and are made again from it when read. Names are compared without
// regard to case.
//
// Contents is a string of 16-bit units, some of which are raw data: per entry its name (a
// field of kind 1), its class name (kind 2) and its value (kind 3 for a String, kind 4 for any
// other value). A text field is its kind, its length as two units (low word first) and its
// units; a kind-4 field is its kind and the eight units of the automation variant. An empty
// bag is the one unit 0.
class PropertyBagX {
public:
    QString Contents() const;
    // Empties the bag, then rebuilds it from the string. A malformed string raises error 999
    // ("Invalid Contents Value"); the entries read before the fault stay.
    void setContents(const QString& newValue);

    // Stores a value under a name, replacing an entry of that name (the last entry takes the
    // replaced one's place, and the new one is appended). A plain value equal to the default
    // (BagValue::equalsDefault) is not stored at all. Objects are stored by their class name and
    // the Contents of a nested bag, without a default test.
    void WriteProperty(const QString& PropertyName, const BagValue& PropertyValue,
                       const std::optional<BagValue>& DefaultValue = std::nullopt);

    // The stored value; for a stored object a new object of its class (Nothing when the class is
    // unknown or cannot be read; an object that fails part-way is returned as far as it was
    // read). With an object as the default, the stored state is read into that object, or, when
    // nothing is stored, its InitProperties is called; the default object is returned. Without an
    // entry the default (Empty when none is passed) is returned.
    BagValue ReadProperty(const QString& PropertyName,
                          const std::optional<BagValue>& DefaultValue = std::nullopt) const;

    qint32 Count() const { return static_cast<qint32>(m_entries.size()); }
    // The entry at a position from 1 to Count.
    const BagEntry& Entry(qint32 index) const { return m_entries.at(index - 1); }

private:
    static void EncodeField(QString& out, ushort kind, const BagValue& value);
    static BagValue DecodeField(const QString& text, qint64& position, ushort expectedKind);
    static void LongToChars(QString& out, qint32 value);
    qsizetype FindProperty(const QString& name) const;

    QList<BagEntry> m_entries;
};

} // namespace cvTheme
