/*
 * Holds a menu entry's caption, URL, description and separator mark, and files them as one record
 * through a writer or reader.
 */
#pragma once

#include "WHPCollection.h"

#include <QString>

namespace cvWHP {

class ProfileReader;
class ProfileWriter;

// An entry that the provider adds to the program's Help menu.
class MenuItem {
public:
    QString Caption() const { return m_caption; }
    void setCaption(const QString& value) { m_caption = value; }
    QString URL() const { return m_url; }
    void setURL(const QString& value) { m_url = value; }
    QString Description() const { return m_description; }
    void setDescription(const QString& value) { m_description = value; }
    bool SeparatorBar() const { return m_separatorBar; }
    void setSeparatorBar(bool value) { m_separatorBar = value; }

    void WriteFileData(ProfileWriter& out);
    void ReadFileData(ProfileReader& in);

private:
    // The field order lives in this one template, so a field added there reaches both
    // WriteFileData() and ReadFileData() and changes the record layout.
    template <typename IO> void transfer(IO& io);

    QString m_caption;
    QString m_url;
    QString m_description;
    bool m_separatorBar = false;
};

using MenuItems = WHPCollection<MenuItem>;

} // namespace cvWHP
