#pragma once

#include "cvWHP/WHP.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace WHPTest {

// Fills every property and list of a profile with distinct values: two plans (the first with
// two prices and three features, each with content types), a three-level keyword tree, all
// five offering lists, master features, interfaces and menu items. The logo is left to the test.
void fillProfile(cvWHP::WHP& profile);

// Every value of a profile, one "name=value" line each, lists walked in order; LogoFilename is
// left out (it changes on load).
QStringList describe(cvWHP::WHP& profile);

// Reads a profile file field by field, the way its layout defines, deciphering string fields
// with the file key; a read past the end fails the current test and gives 0 or "".
class FieldWalker {
public:
    explicit FieldWalker(QByteArray bytes) : m_bytes(std::move(bytes)) {}

    QString plainText();
    QString text();
    quint8 byte();
    qint16 int16();
    qint32 int32();
    float single();
    double real();

    qsizetype pos() const { return m_pos; }
    bool atEnd() const { return m_pos == m_bytes.size(); }
    // Walks the header, the format fields and the information block; returns the Guid.
    QString skipToLogo();

private:
    QByteArray take(qsizetype size);
    QByteArray m_bytes;
    qsizetype m_pos = 0;
};

// A string field as the profile writer stores it: the count, then the enciphered bytes.
QByteArray encipheredField(const QString& text);

// The file with the logo name field replaced by another name (found by walking the file).
QByteArray withLogoName(const QByteArray& file, const QString& name);

} // namespace WHPTest
