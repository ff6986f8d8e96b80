#pragma once

#include "WHPCollection.h"

#include <QString>

namespace cvWHP {

class ProfileReader;
class ProfileWriter;

// An interface setting of the provider: a menu, an index within it and a visibility.
class Interface {
public:
    QString Menu() const { return m_menu; }
    void setMenu(const QString& value) { m_menu = value; }
    qint32 Index() const { return m_index; }
    void setIndex(qint32 value) { m_index = value; }
    bool Visible() const { return m_visible; }
    void setVisible(bool value) { m_visible = value; }

    void WriteFileData(ProfileWriter& out);
    void ReadFileData(ProfileReader& in);

private:
    template <typename IO> void transfer(IO& io);

    QString m_menu;
    qint32 m_index = 0;
    bool m_visible = false;
};

using Interfaces = WHPCollection<Interface>;

} // namespace cvWHP
