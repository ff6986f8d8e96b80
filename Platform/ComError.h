#pragma once

#include <QString>
#include <exception>
#include <string>

namespace Platform {

// An error raised across a component boundary: number, source and description,
// as the caller's error trap receives them, and, where the raiser knows it, the reason in
// the user's terms ("The disk is full.").
class ComError : public std::exception {
public:
    ComError(qint32 number, QString source, QString description, QString reason = QString());

    qint32 number() const { return m_number; }
    const QString& source() const { return m_source; }
    const QString& description() const { return m_description; }
    const QString& reason() const { return m_reason; }
    const char* what() const noexcept override { return m_what.c_str(); }

    // Copies this error into the current error record.
    void record() const;

private:
    qint32 m_number;
    QString m_source;
    QString m_description;
    QString m_reason;
    std::string m_what;
};

} // namespace Platform
