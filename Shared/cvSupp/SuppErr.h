#pragma once

#include <QVariant>
#include <QVariantList>
#include <memory>
#include <optional>

namespace cvSupp {

class SuppErrEnumerator;

// An ordered list of strings held as variants.
class SuppErr {
public:
    SuppErr();

    qint32 Count() const;
    void AddString(const QString& text);
    // A new enumerator over the strings in order; it keeps the list alive and sees strings
    // added while it enumerates.
    SuppErrEnumerator NewEnum() const;

private:
    std::shared_ptr<QVariantList> m_strings;
};

class SuppErrEnumerator {
public:
    explicit SuppErrEnumerator(std::shared_ptr<const QVariantList> strings) : m_strings(std::move(strings)) {}
    // The next string, or nothing at the end.
    std::optional<QVariant> Next();
    void Reset() { m_position = 0; }

private:
    std::shared_ptr<const QVariantList> m_strings;
    qsizetype m_position = 0;
};

} // namespace cvSupp
