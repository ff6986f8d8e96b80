#pragma once

#include <QString>

namespace cvProj {

// One page ID in a list that the project, a web site or a folder builds on request.
class PageID {
public:
    QString ID() const { return m_id; }
    void setID(const QString& value) { m_id = value; }

private:
    QString m_id;
};

} // namespace cvProj
