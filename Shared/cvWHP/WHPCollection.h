#pragma once

#include "Platform/Collection.h"

#include <QString>
#include <memory>

namespace cvWHP {

// The one list shape of the profile model: an ordered, 1-based list of owned items with
// optional keys compared without regard to case. Keys are never made up; items read from a
// profile file have none. Callers hold shared references, so an item stays valid after it is
// removed or the list is emptied.
template <typename T> class WHPCollection {
public:
    using Pointer = std::shared_ptr<T>;

    // Creates a new item, appends it and returns it. A non-empty key already in the list
    // raises error 457 and adds nothing.
    Pointer Add(const QString& szKey = QString()) { return m_items.Add(std::make_shared<T>(), szKey); }

    qint32 Count() const { return m_items.Count(); }

    // The item at a 1-based position or with a key, or no item.
    Pointer Item(int position) const { return m_items.Item(position); }
    Pointer Item(const QString& key) const { return m_items.Item(key); }

    // Removes the item at a position or with a key; one that does not exist is ignored.
    void Remove(int position) { m_items.Remove(position); }
    void Remove(const QString& key) { m_items.Remove(key); }

    void RemoveAll() { m_items = Platform::Collection<T>(); }

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    Platform::Collection<T> m_items;
};

} // namespace cvWHP
