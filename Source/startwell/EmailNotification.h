#pragma once

#include <QString>
#include <QStringList>

namespace cvProj {
class Project;
}

namespace TamselStartwell {

// The notification that the hosting provider mails once the published site is available: one
// line of XML (declaration, MAIL, MESSAGES/MESSAGE with SUBJECT and BODY, RECIPIENTS with a
// RECIPIENT of TO and FROM per address), UTF-8, ended by CR LF, written as
// "<guid>_email.xml" in the preview folder and kept as the project's attachment of mode 10,
// embedded on save. Texts are escaped ("&", "<", ">"), line breaks written as "&#13;&#10;" so
// the file stays one line, and characters XML cannot hold left out. Gives -1 and writes
// nothing when the project has no GUID, or the sender, subject, message or addresses are
// missing; else 0, or the error number (logged as "ClientBrowser.CreateEMailXMLAttachment").
// A project that has the attachment already keeps one.
qint32 CreateEMailXMLAttachment(const QString& sender, const QString& subject, const QString& body,
                                cvProj::Project& project, const QStringList& recipients);

// Appends "<NAME>text</NAME>" with the name trimmed and in capitals and the text escaped.
void MakeXMLElement(QString& text, const QString& name, const QString& value);

} // namespace TamselStartwell
