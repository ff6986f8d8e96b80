#pragma once

#include "ItemId.h"
#include "Platform/Collection.h"
#include "ProjectErrors.h"

#include <QString>
#include <limits>
#include <memory>

namespace cvProj {

// The one list shape of the project model: an ordered, 1-based list of items that the list
// creates itself, with optional keys compared without regard to case. A list with a key letter
// makes up keys from the letter and a counter of additions that only grows while the list
// lives, so numbers are not reused after removals. Callers hold shared references.
template <typename T> class ItemCollection {
public:
    using Pointer = std::shared_ptr<T>;

    virtual ~ItemCollection() = default;

    // Creates a new item, appends it under szKey (or a made-up key) and returns it. A key that
    // is already there raises error 457; the counter has moved on all the same.
    Pointer Add(const QString& szKey = QString()) {
        auto item = std::make_shared<T>();
        const QString segment = takeSegment();
        const QString key = szKey.isEmpty() ? segment : szKey;
        m_items.Add(item, key);
        added(*item, segment);
        return item;
    }

    qint32 Count() const { return m_items.Count(); }

    // The item at a 1-based position or with a key, or no item.
    Pointer Item(int index) const { return m_items.Item(index); }
    Pointer Item(const QString& key) const { return m_items.Item(key); }

    // Removes the item at a position or with a key; one that is not there is ignored.
    void Remove(int index) { m_items.Remove(index); }
    void Remove(const QString& key) { m_items.Remove(key); }

    // Drops every item; the key counter keeps counting.
    void RemoveAll() { m_items.RemoveAll(); }

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

    // Appends every item of another list as if each had been added here without a key: each
    // gets this list's next key (and ID segment). Used to hand over what a load has read.
    void appendAllFrom(const ItemCollection& other) {
        for (const Pointer& item : other) {
            const QString segment = takeSegment();
            m_items.Add(item, segment);
            adopted(*item, segment);
        }
    }

protected:
    explicit ItemCollection(QChar keyLetter = QChar()) : m_letter(keyLetter) {}

    bool hasKeyLetter() const { return !m_letter.isNull(); }
    QChar keyLetter() const { return m_letter; }

    // The next generated segment (letter and counter), counting it; empty without a key letter.
    QString takeSegment() {
        if (!hasKeyLetter())
            return QString();
        if (m_counter == std::numeric_limits<qint32>::max())
            ProjectErrors::raiseOverflow(QStringLiteral("cvProj.Add"));
        return ItemId::segment(m_letter, m_counter++);
    }

    // Appends an existing item under a key (457 for a key already there).
    void append(const Pointer& item, const QString& key) { m_items.Add(item, key); }

    // Called after Add has appended a new item, with the segment the counter gave it.
    virtual void added(T& /*item*/, const QString& /*segment*/) {}
    // Called after appendAllFrom has appended an item.
    virtual void adopted(T& item, const QString& segment) { added(item, segment); }

private:
    QChar m_letter;
    qint32 m_counter = 1;
    Platform::Collection<T> m_items;
};

} // namespace cvProj
