/*
 * Keeps the strings in one QVariantList behind a shared pointer; an enumerator holds that pointer
 * and a position of its own.
 */
#include "SuppErr.h"

namespace cvSupp {

SuppErr::SuppErr() : m_strings(std::make_shared<QVariantList>()) {}

qint32 SuppErr::Count() const {
    return static_cast<qint32>(m_strings->size());
}

void SuppErr::AddString(const QString& text) {
    m_strings->append(text);
}

SuppErrEnumerator SuppErr::NewEnum() const {
    return SuppErrEnumerator(m_strings);
}

std::optional<QVariant> SuppErrEnumerator::Next() {
    // The size is read at each call, so an enumerator that has reached the end goes on once a
    // string is appended.
    if (m_position >= m_strings->size())
        return std::nullopt;
    return m_strings->at(m_position++);
}

} // namespace cvSupp
