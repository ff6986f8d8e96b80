/*
 * Joins and tidies server paths as plain text, tests names typed for server items, and spells out
 * hidden characters for display. These helpers work only on their arguments; SessionCloser alone
 * reaches shared state, the program's FTP object, when its scope ends.
 */
#include "ServerFolders.h"

#include "cvFtp/cvFtpObj.h"
#include "publishing/transfer/OpenFtpSession.h"

namespace TamselPublishing::ServerFolders {

namespace {

// Characters that would change how a name looks or reads: controls and the marks that reorder
// text.
bool isHiddenCharacter(QChar c) {
    const char16_t u = c.unicode();
    return c.category() == QChar::Other_Control || (u >= 0x202A && u <= 0x202E) ||
           (u >= 0x2066 && u <= 0x2069);
}

} // namespace

QString collapseSlashes(QString path) {
    // One pass only halves a run, so it repeats: "////" becomes "//", then "/".
    while (path.contains(QLatin1String("//")))
        path.replace(QLatin1String("//"), QLatin1String("/"));
    return path;
}

QString withoutLeadingSlash(const QString& path) {
    return path.startsWith(QLatin1Char('/')) ? path.mid(1) : path;
}

QString joinPath(const QString& folder, const QString& name) {
    // An empty folder gives the bare name, so a relative path does not turn into one from the
    // root.
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

bool isPlainName(const QString& name) {
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            return false;
    return true;
}

QString visibleName(const QString& name) {
    static const char* const controls[] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL",
                                           "BS",  "HT",  "LF",  "VT",  "FF",  "CR",  "SO",  "SI",
                                           "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB",
                                           "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
    QString shown;
    shown.reserve(name.size());
    for (const QChar c : name) {
        // The table covers codes 0 to 31 by index. Controls from 0x80 up and the reordering marks
        // fall through to the hexadecimal form, padded to four digits: 0x85 gives "[U+0085]".
        const char16_t u = c.unicode();
        if (!isHiddenCharacter(c))
            shown += c;
        else if (u < 0x20)
            shown += QLatin1Char('[') + QLatin1String(controls[u]) + QLatin1Char(']');
        else if (u == 0x7F)
            shown += QStringLiteral("[DEL]");
        else
            shown += QStringLiteral("[U+%1]").arg(uint(u), 4, 16, QLatin1Char('0')).toUpper();
    }
    return shown;
}

SessionCloser::~SessionCloser() {
    if (cvFtp::cvFtpObj* ftp = Transfer::ProgramFtpObject()) {
        // The result is dropped, since a destructor has no caller to return it to.
        qint32 rc = 0;
        ftp->Close(rc);
    }
}

} // namespace TamselPublishing::ServerFolders
