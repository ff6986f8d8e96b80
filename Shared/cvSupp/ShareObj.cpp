/*
 * Keeps a few shared settings and turns an HTML tag or form-field type name into a number. The
 * name's length picks a row of the table, and its place in that row completes the code, so
 * reordering a row or inserting a name before others changes existing codes.
 */
#include "ShareObj.h"

#include <array>

namespace cvSupp {

namespace {

// The supported names by length (1 to 8 characters), in position order.
const std::array<std::initializer_list<const char*>, 8> supportedNames{{
    {"!", "A", "B", "I", "P", "U"},
    {"EM", "HR", "TD", "TH", "TR"},
    {"DIV", "IMG"},
    {"BODY", "FONT", "FORM", "HTML", "FILE", "TEXT", "META", "SPAN"},
    {"FRAME", "INPUT", "IMAGE", "RADIO", "RESET", "TABLE", "TBODY"},
    {"APPLET", "IFRAME", "HIDDEN", "SUBMIT", "OBJECT", "SCRIPT", "SELECT", "STRONG"},
    {"MARQUEE", "BGSOUND"},
    {"FRAMESET", "CHECKBOX", "PASSWORD", "TEXTAREA"},
}};

// Each character equals the table's character in upper or in lower case.
bool matches(const QString& name, const char* entry) {
    // The entry must be at least as long as the name, since only the name's length limits the
    // loop; the table's rows by length ensure this.
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar wanted = QLatin1Char(entry[i]);
        const QChar c = name.at(i);
        if (c != wanted.toUpper() && c != wanted.toLower())
            return false;
    }
    return true;
}

QString upToZero(const QString& text) {
    const qsizetype zero = text.indexOf(QChar(0));
    return zero < 0 ? text : text.left(zero);
}

} // namespace

ShareObj::ShareObj(QObject* parent) : QObject(parent) {}

void ShareObj::setDefaultPageName(const QString& value) {
    m_defaultPageName = upToZero(value);
}

void ShareObj::setHTMLFileExt(const QString& value) {
    m_htmlFileExt = upToZero(value);
}

void ShareObj::IsHTMLTagSupported(const QString& bstrTag, qint16& nEnTag) const {
    // Set first, so that each way out without a match reports 0.
    nEnTag = 0;
    const qsizetype length = bstrTag.size();
    // Keeps length - 1 a valid row index; an empty name would otherwise give -1.
    if (length < 1 || length > static_cast<qsizetype>(supportedNames.size()))
        return;
    qint16 position = 0;
    for (const char* entry : supportedNames.at(static_cast<size_t>(length - 1))) {
        if (matches(bstrTag, entry)) {
            // TD has length 2 and position 2, counted from 0, which gives 202; the single
            // exclamation mark gives 100.
            nEnTag = static_cast<qint16>(length * 100 + position);
            return;
        }
        ++position;
    }
}

} // namespace cvSupp
