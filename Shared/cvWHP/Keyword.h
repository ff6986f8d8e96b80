#pragma once

#include "WHPCollection.h"

#include <QString>
#include <memory>

namespace Platform {
class TreeView;
}

namespace cvWHP {

class ProfileReader;
class ProfileWriter;
class Keyword;

using Keywords = WHPCollection<Keyword>;

// A search keyword of the provider with its child keywords.
class Keyword {
public:
    QString Code() const { return m_code; }
    void setCode(const QString& value) { m_code = value; }
    QString Name() const { return m_name; }
    void setName(const QString& value) { m_name = value; }
    std::shared_ptr<cvWHP::Keywords> Keywords();

    // Adds this keyword under szParentKey (the top level when empty) with the key szParentKey +
    // "K" + iParentCtr in at least four digits, marks it to keep its children sorted by text,
    // and adds its children numbered from 1 below it. Errors of the tree view pass on.
    void Display(Platform::TreeView& tvwTreeview, const QString& szParentKey, qint16 iParentCtr);

    void WriteFileData(ProfileWriter& out);
    void ReadFileData(ProfileReader& in);

private:
    template <typename IO> void transfer(IO& io);

    QString m_code;
    QString m_name;
    std::shared_ptr<cvWHP::Keywords> m_keywords;
};

// Numbers the keywords 1, 2, 3, ... in list order and displays each below szParentKey.
void displayKeywords(const Keywords& keywords, Platform::TreeView& tree, const QString& szParentKey);

} // namespace cvWHP
