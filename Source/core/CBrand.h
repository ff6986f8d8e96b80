#pragma once

#include <QString>

namespace TamselCore {

// The co-brand file: a picture with a trailer naming the partner company that hands out this
// copy of the program. Layout: picture data, then two 128-byte ANSI text fields (company name,
// reserved), then a little-endian signed 32-bit 1-based position of the company field.
class CBrand {
public:
    // The program's one instance; it starts invalid until BrandFile is set.
    static CBrand& instance();

    CBrand() = default;

    // Setting the path reads the file; no failure is reported.
    void setBrandFile(const QString& path);
    QString BrandFile() const { return m_brandFile; }
    QString CompanyName() const { return m_companyName; }
    // The product name, plus " provided by " and the company name when there is one.
    QString FormCaption() const;
    // The file was found, opened and read.
    bool IsValid() const { return m_valid; }
    // Whether windows should show the file as their co-brand picture.
    bool HasPicture() const;

private:
    QString m_brandFile;
    QString m_companyName;
    QString m_reserved;
    bool m_valid = false;
};

} // namespace TamselCore
