/*
 * Files a keyword tree and shows it in a tree view, both by recursion. Display() and
 * displayKeywords() call each other once per level, while transfer() descends through the list
 * call on the child keywords.
 */
#include "Keyword.h"

#include "Overflow.h"
#include "Platform/TreeView.h"
#include "ProfileReader.h"
#include "ProfileWriter.h"

namespace cvWHP {

std::shared_ptr<cvWHP::Keywords> Keyword::Keywords() {
    if (!m_keywords)
        m_keywords = std::make_shared<cvWHP::Keywords>();
    return m_keywords;
}

void Keyword::Display(Platform::TreeView& tvwTreeview, const QString& szParentKey, qint16 iParentCtr) {
    // Building on the parent's key keeps equal numbers in different branches apart: number 12
    // below K0001 becomes K0001K0012.
    const QString key = szParentKey + QStringLiteral("K%1").arg(iParentCtr, 4, 10, QLatin1Char('0'));
    tvwTreeview.Add(szParentKey, key, m_name, 0);
    tvwTreeview.SetSorted(key, true);
    // Tests the member instead of calling Keywords(), which would create a list where none exists.
    if (m_keywords)
        displayKeywords(*m_keywords, tvwTreeview, key);
}

void displayKeywords(const Keywords& keywords, Platform::TreeView& tree, const QString& szParentKey) {
    qint32 counter = 0;
    // The 32768th keyword of one list raises the overflow error.
    for (const auto& keyword : keywords)
        keyword->Display(tree, szParentKey, toInt16(++counter));
}

template <typename IO> void Keyword::transfer(IO& io) {
    io.text(m_code);
    io.text(m_name);
    io.list(QStringLiteral("keyword"), *Keywords());
}

void Keyword::WriteFileData(ProfileWriter& out) {
    transfer(out);
}

void Keyword::ReadFileData(ProfileReader& in) {
    transfer(in);
}

} // namespace cvWHP
