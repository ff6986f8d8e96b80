#pragma once

#include <QString>
#include <utility>
#include <vector>

namespace TamselProject {

class DocumentWindow;

// The open editor windows, keyed by page key (compared without regard to case), in the order
// they were opened; positions are 1-based. The collection does not own the windows: a window
// adds itself when it opens and removes itself when it closes.
class OpenDocuments {
public:
    // Adds the window under the key; a key that is already there is replaced.
    void Add(DocumentWindow* window, const QString& key);
    int Count() const { return static_cast<int>(m_windows.size()); }
    // The window at a position or under a key, or nullptr.
    DocumentWindow* Item(int position) const;
    DocumentWindow* Item(const QString& key) const;
    void Remove(const QString& key);
    void Remove(DocumentWindow* window);

private:
    std::vector<std::pair<QString, DocumentWindow*>> m_windows;
};

} // namespace TamselProject
