#pragma once

#include "BagFields.h"
#include "BagValue.h"
#include "PropertyBagX.h"

#include <QString>
#include <array>
#include <memory>

namespace cvTheme {

// The fixed row of objects behind a theme collection (the colour objects of CColor, the styles of
// CGraph) with the set number they share: each object is stored under its key, an empty slot gets
// a fresh object when it is used, and copies are deep.
template <class Object, int Count> class ThemeObjectSet {
public:
    using Keys = std::array<const char*, Count>;

    explicit ThemeObjectSet(const Keys& keys) : m_keys(&keys) {}

    qint16 Index() const { return m_index; }
    // Stores the set number and gives it to every object, without a check.
    void SetIndex(qint16 value) {
        m_index = value;
        forEach([value](Object& item) { item.setIndex(value); });
    }
    void setIndex(qint16 value) { SetIndex(value); }
    // Empties the theme values of both sets of every object.
    void ClearThemeValues() {
        forEach([](Object& item) { item.clearThemeValues(); });
    }

protected:
    std::shared_ptr<Object>& slot(int index) {
        std::shared_ptr<Object>& item = m_items[index];
        if (!item)
            item = std::make_shared<Object>();
        return item;
    }

    template <class Function> void forEach(Function function) {
        for (int i = 0; i < Count; ++i)
            function(*slot(i));
    }

    // The object whose key is the name, compared in lower case; null for any other name.
    std::shared_ptr<Object> itemByKey(const QString& name) {
        const QString lower = name.toLower();
        for (int i = 0; i < Count; ++i)
            if (lower == QString::fromLatin1((*m_keys)[i]).toLower())
                return slot(i);
        return nullptr;
    }

    // Gives the copy new objects with this set's state.
    void copyInto(ThemeObjectSet& copy) {
        copy.m_index = m_index;
        for (int i = 0; i < Count; ++i)
            copy.m_items[i] = std::make_shared<Object>(*slot(i));
    }

    // Takes over the state of other's objects into this set's own objects.
    void assignFrom(ThemeObjectSet& other) {
        m_index = other.m_index;
        for (int i = 0; i < Count; ++i)
            *slot(i) = *other.slot(i);
    }

    void writeSet(PropertyBagX& bag) {
        bag.WriteProperty(QStringLiteral("Index"), BagValue::Integer(m_index), BagValue::Integer(0));
        for (int i = 0; i < Count; ++i)
            bag.WriteProperty(QString::fromLatin1((*m_keys)[i]), BagValue::Object(slot(i)));
    }

    void readSet(const PropertyBagX& bag) {
        m_index = BagFields::readInteger(bag, QStringLiteral("Index"));
        for (int i = 0; i < Count; ++i)
            m_items[i] = BagFields::readObject<Object>(bag, QString::fromLatin1((*m_keys)[i]));
    }

private:
    const Keys* m_keys;
    qint16 m_index = 0;
    std::array<std::shared_ptr<Object>, Count> m_items;
};

} // namespace cvTheme
