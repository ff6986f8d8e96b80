#pragma once

#include "ComError.h"
#include "ErrorNumbers.h"

#include <QHash>
#include <QString>
#include <memory>
#include <vector>

namespace Platform {

// An ordered, 1-based collection of owned items with optional text keys compared
// without regard to case. Callers hold shared references; the collection owns the items.
template <typename T> class Collection {
public:
    using Pointer = std::shared_ptr<T>;

private:
    // Declared before the iterator that names it: a member type must be declared before use.
    struct Entry {
        Pointer item;
        QString key;
    };

public:
    // Appends the item under an optional key; a key already present raises error 457.
    Pointer Add(Pointer item, const QString& key = QString()) {
        const QString folded = key.toCaseFolded();
        if (!key.isEmpty() && m_index.contains(folded))
            throw ComError(
                ErrorNumbers::DuplicateKey, QStringLiteral("Collection.Add"),
                QStringLiteral("This key is already associated with an element of this collection"));
        m_entries.push_back(Entry{item, key});
        if (!key.isEmpty())
            m_index.insert(folded, item.get());
        return item;
    }

    int Count() const { return static_cast<int>(m_entries.size()); }

    // The item at a 1-based position, or no item.
    Pointer Item(int position) const {
        if (position < 1 || position > Count())
            return nullptr;
        return m_entries[static_cast<size_t>(position - 1)].item;
    }

    // The item with this key, or no item.
    Pointer Item(const QString& key) const {
        const int position = IndexOf(key);
        return position ? Item(position) : nullptr;
    }

    bool Exists(const QString& key) const { return IndexOf(key) != 0; }

    // The 1-based position of the key, or 0.
    int IndexOf(const QString& key) const {
        if (key.isEmpty())
            return 0;
        const T* wanted = m_index.value(key.toCaseFolded(), nullptr);
        if (!wanted)
            return 0;
        for (size_t i = 0; i < m_entries.size(); ++i)
            if (m_entries[i].item.get() == wanted)
                return static_cast<int>(i) + 1;
        return 0;
    }

    QString KeyAt(int position) const {
        if (position < 1 || position > Count())
            return QString();
        return m_entries[static_cast<size_t>(position - 1)].key;
    }

    void Remove(int position) {
        if (position < 1 || position > Count())
            return;
        const auto it = m_entries.begin() + (position - 1);
        if (!it->key.isEmpty())
            m_index.remove(it->key.toCaseFolded());
        m_entries.erase(it);
    }

    void Remove(const QString& key) { Remove(IndexOf(key)); }

    void RemoveAll() {
        m_entries.clear();
        m_index.clear();
    }

    class const_iterator {
    public:
        using Inner = typename std::vector<Entry>::const_iterator;
        explicit const_iterator(Inner it) : m_it(it) {}
        const Pointer& operator*() const { return m_it->item; }
        const_iterator& operator++() {
            ++m_it;
            return *this;
        }
        bool operator!=(const const_iterator& other) const { return m_it != other.m_it; }
        bool operator==(const const_iterator& other) const { return m_it == other.m_it; }

    private:
        Inner m_it;
    };

    const_iterator begin() const { return const_iterator(m_entries.cbegin()); }
    const_iterator end() const { return const_iterator(m_entries.cend()); }

private:
    std::vector<Entry> m_entries;
    QHash<QString, const T*> m_index;
};

} // namespace Platform
