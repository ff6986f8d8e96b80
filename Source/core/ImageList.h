#pragma once

#include "Platform/Collection.h"

#include <QIcon>
#include <QString>

namespace TamselCore {

// An image list of the main window: pictures of one size by 1-based number or by key. The
// explorers, the task list and the dialogs borrow the main window's lists and pick pictures
// by the numbers the program uses for them.
class ImageList {
public:
    explicit ImageList(int pixelSize) : m_size(pixelSize) {}

    int Size() const { return m_size; }
    int Count() const { return m_images.Count(); }
    // The picture at a 1-based number or under a key; a null icon when there is none.
    QIcon Item(int number) const;
    QIcon Item(const QString& key) const;
    bool Exists(const QString& key) const { return m_images.Exists(key); }
    // Appends a picture under an optional key and returns its number; a key already in the
    // list raises Platform::ComError 457.
    int Add(const QIcon& picture, const QString& key = QString());

    // The main window's two lists, filled from the icon theme.
    static ImageList Various16();
    static ImageList Various32();

private:
    int m_size;
    Platform::Collection<QIcon> m_images;
};

} // namespace TamselCore
