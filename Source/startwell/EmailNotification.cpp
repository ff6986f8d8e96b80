/*
 * Turns a sender, subject, body and address list into one line of escaped XML, saves it in the
 * preview folder and records that file as an attachment of the project. Input is checked first,
 * then the file is written, and the project's attachments are touched last, so a failed write
 * leaves them as they were. The file helper reports failure by throwing, and the error trap around
 * the work turns that into the returned number.
 */
#include "EmailNotification.h"

#include "Platform/ComError.h"
#include "Platform/ErrorNumbers.h"
#include "core/Settings.h"
#include "cvProj/Attachment.h"
#include "cvProj/Attachments.h"
#include "cvProj/Project.h"
#include "project/ErrorTrap.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

using TamselCore::Settings;

namespace TamselStartwell {

namespace {

constexpr qint32 kModeEmailXML = 10;
constexpr qint32 kSaveEmbedded = 2;

// Whether XML 1.0 can hold the character (tab, CR and LF are the only controls it allows).
bool isXmlCharacter(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x20)
        return u == 0x09 || u == 0x0A || u == 0x0D;
    return u != 0xFFFE && u != 0xFFFF;
}

// A CR LF pair, a lone CR and a lone LF each become one escaped break, so "a\r\nb" holds one break
// and "a\n\nb" two. Quotes pass unchanged, which suits element content but not attribute values.
QString escapeText(const QString& value) {
    QString out;
    out.reserve(value.size());
    for (int i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < value.size() && value[i + 1] == QLatin1Char('\n'))
                ++i;
            out += QStringLiteral("&#13;&#10;");
        } else if (c == QLatin1Char('&')) {
            out += QStringLiteral("&amp;");
        } else if (c == QLatin1Char('<')) {
            out += QStringLiteral("&lt;");
        } else if (c == QLatin1Char('>')) {
            out += QStringLiteral("&gt;");
        } else if (c.isSurrogate()) {
            // A surrogate is kept only as a complete high and low pair, since half a pair has no
            // valid form in XML or UTF-8.
            const bool pair = c.isHighSurrogate() && i + 1 < value.size() && value[i + 1].isLowSurrogate();
            if (pair) {
                out += c;
                out += value[++i];
            }
        } else if (isXmlCharacter(c)) {
            out += c;
        }
    }
    return out;
}

QString notificationText(const QString& sender, const QString& subject, const QString& body,
                         const QStringList& recipients) {
    // The declaration names no encoding, so XML readers assume UTF-8; the caller's toUtf8 has to
    // stay in step with that.
    QString text = QStringLiteral("<?xml version=\"1.0\"?><MAIL><MESSAGES><MESSAGE>");
    MakeXMLElement(text, QStringLiteral("Subject"), subject);
    MakeXMLElement(text, QStringLiteral("Body"), body);
    text += QStringLiteral("</MESSAGE></MESSAGES><RECIPIENTS>");
    for (const QString& address : recipients) {
        text += QStringLiteral("<RECIPIENT>");
        MakeXMLElement(text, QStringLiteral("To"), address);
        MakeXMLElement(text, QStringLiteral("From"), sender);
        text += QStringLiteral("</RECIPIENT>");
    }
    text += QStringLiteral("</RECIPIENTS></MAIL>\r\n");
    return text;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    // QSaveFile writes to a temporary file and replaces the target at commit, so a failed or short
    // write leaves an earlier file intact.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw Platform::ComError(Platform::ErrorNumbers::PathNotFound, QStringLiteral("ClientBrowser"),
                                 QStringLiteral("'%1' can not be written: %2").arg(path, file.errorString()));
}

std::shared_ptr<cvProj::Attachment> notificationAttachment(cvProj::Project& project) {
    // The collection counts from 1. An added attachment gets its mode from the caller, and that
    // mode is what lets the next run find it again.
    const auto attachments = project.Attachments();
    for (int i = 1; i <= attachments->Count(); ++i) {
        const auto attachment = attachments->Item(i);
        if (attachment && attachment->Mode() == kModeEmailXML)
            return attachment;
    }
    return attachments->Add();
}

} // namespace

void MakeXMLElement(QString& text, const QString& name, const QString& value) {
    // The name is not escaped, so it has to be a valid element name.
    const QString tag = name.trimmed().toUpper();
    text += QLatin1Char('<') + tag + QLatin1Char('>') + escapeText(value) + QStringLiteral("</") + tag +
            QLatin1Char('>');
}

qint32 CreateEMailXMLAttachment(const QString& sender, const QString& subject, const QString& body,
                                cvProj::Project& project, const QStringList& recipients) {
    const QString guid = project.Guid();
    // Only emptiness is tested: a subject of spaces passes, and so does a blank address inside the
    // list.
    if (guid.isEmpty() || subject.isEmpty() || body.isEmpty() || sender.isEmpty() || recipients.isEmpty())
        return -1;
    return TamselProject::trapErrors(QStringLiteral("ClientBrowser.CreateEMailXMLAttachment"), [&] {
        const QString path =
            QDir(Settings::instance().PreviewFolder).filePath(guid + QStringLiteral("_email.xml"));
        writeFile(path, notificationText(sender, subject, body, recipients).toUtf8());
        const auto attachment = notificationAttachment(project);
        attachment->setFilename(path);
        attachment->setSize(static_cast<qint32>(QFileInfo(path).size()));
        attachment->setMode(kModeEmailXML);
        attachment->setSave(kSaveEmbedded);
    });
}

} // namespace TamselStartwell
