/*
 * Keeps the windows in a plain vector that is searched from the front, so lookups by key and by
 * position share one order.
 */
#include "OpenDocuments.h"

#include <algorithm>

namespace TamselProject {

namespace {

bool sameKey(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

void OpenDocuments::Add(DocumentWindow* window, const QString& key) {
    for (auto& entry : m_windows) {
        if (sameKey(entry.first, key)) {
            // Replacing in place keeps the entry's position and the spelling of its first key.
            entry.second = window;
            return;
        }
    }
    m_windows.emplace_back(key, window);
}

// Position 1 is m_windows[0]; 0 or Count() + 1 gives nullptr.
DocumentWindow* OpenDocuments::Item(int position) const {
    if (position < 1 || position > Count())
        return nullptr;
    return m_windows[static_cast<size_t>(position - 1)].second;
}

DocumentWindow* OpenDocuments::Item(const QString& key) const {
    for (const auto& entry : m_windows)
        if (sameKey(entry.first, key))
            return entry.second;
    return nullptr;
}

// Later windows move down one position; an unknown key changes nothing.
void OpenDocuments::Remove(const QString& key) {
    std::erase_if(m_windows, [&](const auto& entry) { return sameKey(entry.first, key); });
}

void OpenDocuments::Remove(DocumentWindow* window) {
    std::erase_if(m_windows, [&](const auto& entry) { return entry.second == window; });
}

} // namespace TamselProject
