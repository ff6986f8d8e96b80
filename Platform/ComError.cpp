/*
 * Builds the exception's text once, at construction, and copies its fields into the current error
 * record on request.
 */
#include "ComError.h"

#include "Err.h"

namespace Platform {

// m_what is declared last, so it reads the filled members, not the moved-from parameters; number
// 429 prints as 0x000001ad.
ComError::ComError(qint32 number, QString source, QString description, QString reason)
    : m_number(number), m_source(std::move(source)), m_description(std::move(description)),
      m_reason(std::move(reason)), m_what(QStringLiteral("%1 (0x%2) in %3")
                                              .arg(m_description)
                                              .arg(static_cast<quint32>(m_number), 8, 16, QLatin1Char('0'))
                                              .arg(m_source)
                                              .toStdString()) {}

void ComError::record() const {
    Err::Set(m_number, m_source, m_description, m_reason);
}

} // namespace Platform
