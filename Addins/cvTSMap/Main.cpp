/*
 * Turns an address and a map picture into HTML and hands both to the host. InsertMapHTML asks the
 * object behind HostObject() for the project and media folder, copies the picture, fills in the
 * company and source, and passes the result of MapHtml to the host's SetHTML. MapHtml escapes the
 * texts once in partsOf, and one of three layout functions then joins the pieces, so a layout must
 * not escape again. A host has to be set beforehand, otherwise InsertMapHTML returns false.
 * MapSettings::Load stands apart and reads the add-in's settings, with a fallback for each text.
 */
#include "Main.h"

#include "Platform/ComError.h"
#include "Platform/MetaInvoke.h"
#include "cvTSShared/AddInSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace cvTSMap {

using Platform::getProperty;
using Platform::invokeByName;

// Returns a reference, so that Wizard::Init can assign through it and later callers see the same
// pointer. The static is made at the first call, which keeps it independent of the order in which
// other globals are built.
QPointer<QObject>& HostObject() {
    static QPointer<QObject> host;
    return host;
}

MapSettings MapSettings::Load() {
    const cvTSShared::AddInSettings settings(QStringLiteral("cvTSMap"));
    MapSettings values;
    values.eServicesHost = settings.text(QStringLiteral("EServicesHost"), QString());
    values.configPath =
        settings.text(QStringLiteral("ConfigPath"), QStringLiteral("/razedazev/data/mapquest.htm"));
    values.mapUrlMarker = settings.text(QStringLiteral("MapUrlMarker"), QString());
    values.mapHost = settings.text(QStringLiteral("MapHost"), QString());
    values.uidString = settings.text(QStringLiteral("UidString"), QStringLiteral("uid="));
    values.postUri =
        settings.text(QStringLiteral("PostUri"),
                      QStringLiteral("cgi-bin/ia_find?screen=ia-map-form&link=ia-map-result&uid="));
    // Both numbers come from AddInSettings without a fallback here, so the struct's own 30000 and
    // 0 do not survive Load.
    values.timeLimit = settings.requestTimeLimit();
    values.largestReply = settings.largestReply();
    return values;
}

namespace {

QString escaped(const QString& text) {
    return text.toHtmlEscaped();
}

// Expects text that is already escaped and holds no tags: entities such as "&amp;" contain no
// blank and stay whole, but a blank inside a tag would be replaced too and break it. "Map to
// Acme:" becomes "Map&nbsp;to&nbsp;Acme:".
QString withNbsp(const QString& html) {
    QString out = html;
    return out.replace(QLatin1Char(' '), QStringLiteral("&nbsp;"));
}

// Adds the quotes only. The text must be escaped before, since a bare '"' in it would end the
// attribute early.
QString quoted(const QString& text) {
    return QLatin1Char('"') + text + QLatin1Char('"');
}

struct Parts {
    QString company; // escaped
    QString title;   // escaped
    QString alt;
    QString street;
    QString cityState;
    QString postalCountry;
    QString directions; // escaped, empty for none
    QString source;
};

// An empty company gives the title "Map:" and the alternative text "Map"; the company "A & B"
// gives "Map to A &amp; B:" and "A &amp; B". The comma between city and state is written even when
// one of them is empty.
Parts partsOf(const MapText& text) {
    Parts parts;
    parts.company = escaped(text.company);
    parts.title = text.company.isEmpty() ? QStringLiteral("Map:")
                                         : QStringLiteral("Map to ") + parts.company + QLatin1Char(':');
    parts.alt = text.company.isEmpty() ? QStringLiteral("Map") : parts.company;
    parts.street = escaped(text.street);
    parts.cityState = escaped(text.city + QStringLiteral(", ") + text.state);
    parts.postalCountry = escaped(text.postal + QLatin1Char(' ') + text.country);
    // Trimming serves the test alone: directions of nothing but white space count as none, others
    // keep their leading and trailing blanks.
    if (!text.directions.trimmed().isEmpty())
        parts.directions = escaped(text.directions);
    parts.source = escaped(text.source);
    return parts;
}

// Ends in the middle of the cell's tag; whoever uses it must append the width and the closing '>'.
const QString kRow = QStringLiteral("<TR><TD height=20 align=left vAlign=center width=");
const QString kDirectionsHead = QStringLiteral("<TR><TD height=20 colSpan=2 align=left vAlign=center "
                                               "width=\"100%\"><STRONG>Directions:</STRONG></TD></TR>");
const QString kDirectionsCell =
    QStringLiteral("<TR><TD height=20 width=15>&nbsp;&nbsp;</TD><TD align=left vAlign=top width=\"100%\">");

// Builds three complete rows: street, city with state, postal code with country. The flag only
// decides whether the city row's width is written as 100% or "100%". Callers rely on the result
// starting with "<TR>".
QString addressRows(const Parts& p, bool unquotedCityWidth) {
    return kRow + quoted(QStringLiteral("100%")) + QLatin1Char('>') + p.street +
           QStringLiteral("</TD></TR>") + kRow +
           (unquotedCityWidth ? QStringLiteral("100%") : quoted(QStringLiteral("100%"))) + QLatin1Char('>') +
           p.cityState + QStringLiteral("</TD></TR>") + kRow + quoted(QStringLiteral("100%")) +
           QLatin1Char('>') + p.postalCountry + QStringLiteral("</TD></TR>");
}

// The indent cell spans three rows, one for each address row, and has already opened the first of
// them. That is why mid(4) drops the four characters of the leading "<TR>".
QString layoutMapLeft(const Parts& p) {
    QString html = QStringLiteral("<TABLE border=0 cellPadding=0 cellSpacing=0 width=\"70%\">"
                                  "<TR><TD align=left colSpan=3 height=30 vAlign=center><STRONG>") +
                   p.title + QStringLiteral("</STRONG></TD></TR>");
    html += QStringLiteral("<TR><TD align=left vAlign=center><IMG alt=") + quoted(p.alt) +
            QStringLiteral(" border=0 hspace=5 vspace=5 src=") + quoted(p.source) +
            QStringLiteral("></TD><TD align=left vAlign=top width=10>&nbsp;&nbsp;</TD>");
    html += QStringLiteral(
                "<TD align=left vAlign=center><TABLE border=0 cellPadding=0 cellSpacing=0 width=\"100%\">"
                "<TBODY><TR><TD align=left colSpan=2 height=20 vAlign=center width=\"100%\"><STRONG>") +
            withNbsp(p.company) +
            QStringLiteral(
                "</STRONG></TD></TR><TR><TD align=left rowSpan=3 vAlign=top width=15>&nbsp;&nbsp;</TD>");
    // The first address row continues the row of the company's indent.
    html += addressRows(p, false).mid(4);
    if (!p.directions.isEmpty())
        html += kDirectionsHead + kDirectionsCell + p.directions +
                QStringLiteral("</TD></TR></TD></TR></TABLE></TD></TR></TBODY></TABLE>");
    else
        html += QStringLiteral("</TABLE></TD></TR></TBODY></TABLE>");
    return html;
}

// The company has a row of its own here, so the indent cell spans four rows and the company's row
// is the one it opens. The address rows therefore keep their leading "<TR>".
QString layoutTextLeft(const Parts& p) {
    QString html =
        QStringLiteral("<TABLE border=0 cellPadding=0 cellSpacing=0 width=\"70%\">"
                       "<TR><TD align=middle vAlign=center><TABLE border=0 cellPadding=0 cellSpacing=0 "
                       "width=\"95%\">");
    html += QStringLiteral(
                "<TBODY><TR><TD align=left colSpan=2 height=20 vAlign=center width=\"100%\"><P><STRONG>") +
            withNbsp(p.title) +
            QStringLiteral(
                "</STRONG></P></TD></TR><TR><TD align=left rowSpan=4 vAlign=top width=15>&nbsp;&nbsp;</TD>");
    html += QStringLiteral("<TD height=20 align=left vAlign=center width=\"100%\"><STRONG>") +
            withNbsp(p.company) + QStringLiteral("</STRONG></TD></TR>");
    html += addressRows(p, true);
    if (!p.directions.isEmpty())
        html += kDirectionsHead + kDirectionsCell + p.directions + QStringLiteral("</TD></TR></TD></TR>");
    html += QStringLiteral("</TABLE></TD><TD align=left vAlign=top width=10>&nbsp;&nbsp;</TD>"
                           "<TD align=left vAlign=top width=370><IMG alt=") +
            quoted(p.alt) + QStringLiteral(" border=0 src=") + quoted(p.source) +
            QStringLiteral("></TD></TR></TBODY></TABLE>");
    return html;
}

// The company appears only within the title, so the indent spans just the three address rows and
// the first again loses its "<TR>".
QString layoutTextTop(const Parts& p) {
    QString html =
        QStringLiteral("<TABLE border=0 cellPadding=0 cellSpacing=0><TR><TD align=middle vAlign=center>"
                       "<STRONG>&nbsp;<TABLE border=0 cellPadding=0 cellSpacing=0 width=\"95%\">");
    html += QStringLiteral(
                "<TBODY><TR><TD align=left colSpan=2 height=20 vAlign=center width=\"100%\"><P><STRONG>") +
            withNbsp(p.title) +
            QStringLiteral(
                "</STRONG></P></TD></TR><TR><TD align=left rowSpan=3 vAlign=top width=15>&nbsp;&nbsp;</TD>");
    html += addressRows(p, false).mid(4);
    if (!p.directions.isEmpty())
        html += kDirectionsHead + kDirectionsCell + p.directions + QStringLiteral("</TD></TR></TD></TR>");
    html += QStringLiteral("</TABLE><BR><BR></TD></TR><TR><TD align=left vAlign=top><IMG alt=") +
            quoted(p.alt) + QStringLiteral(" border=0 hspace=5 src=") + quoted(p.source) +
            QStringLiteral(" vspace=5> </TD></TR></TBODY></TABLE>");
    return html;
}

bool copyIntoFolder(const QString& file, const QString& folder) {
    if (!QFileInfo(folder).isDir())
        return false;
    const QString target = QDir(folder).filePath(QFileInfo(file).fileName());
    if (QFileInfo(target).isDir())
        return false;
    // QFile::copy does not overwrite, so a file of the same name has to go first. The result of
    // remove needs no test: if nothing was there, copy succeeds, and if the old file could not be
    // removed, copy fails and reports it.
    QFile::remove(target);
    return QFile::copy(file, target);
}

} // namespace

QString MapHtml(int layout, const MapText& text) {
    const Parts parts = partsOf(text);
    switch (layout) {
    case 1:
        return layoutTextLeft(parts);
    case 2:
        return layoutTextTop(parts);
    // Takes 0 and any number outside the list, such as the -1 of a combo box without a selection.
    default:
        return layoutMapLeft(parts);
    }
}

// Takes the text by value because it sets company and source itself; whatever the caller put there
// is overwritten.
bool InsertMapHTML(int layout, int insertMode, const QString& imagePath, MapText text) {
    QObject* host = HostObject();
    if (!host || insertMode == NoInsertion || imagePath.isEmpty() || !QFileInfo(imagePath).isFile())
        return false;
    try {
        auto* project = getProperty(host, QStringLiteral("Project")).value<QObject*>();
        const bool startwell =
            project && getProperty(project, QStringLiteral("IsCreatedByStartwell")).toBool();
        const QString mediaFolder = getProperty(host, QStringLiteral("MediaFolder")).toString();
        // The copy comes before CreatePage, so a picture that cannot be copied leaves no empty
        // page behind.
        if (mediaFolder.isEmpty() || !copyIntoFolder(imagePath, mediaFolder))
            return false;
        text.company = project ? getProperty(project, QStringLiteral("CompanyName")).toString() : QString();
        // The address is relative to the page: folder "/shop/media" and picture "/tmp/map.gif"
        // give "media/map.gif".
        text.source = QFileInfo(mediaFolder).fileName() + QLatin1Char('/') + QFileInfo(imagePath).fileName();
        // AtCursor gives mode 1 and AsNewPage gives 3. In a Startwell project the mode is 3 for
        // both, and no page is created.
        qint32 mode = insertMode == AtCursor ? 1 : 3;
        if (insertMode == AsNewPage && !startwell) {
            const qint32 created = invokeByName(host, QStringLiteral("CreatePage"),
                                                {QString(), true, true, QString(), QStringLiteral("Map")})
                                       .toInt();
            if (created != 0)
                return false;
        }
        if (startwell)
            mode = 3;
        // The host answers 0 for success, as with CreatePage above, hence the comparison.
        return invokeByName(host, QStringLiteral("SetHTML"), {MapHtml(layout, text), mode, startwell ? 1 : 0})
                   .toInt() == 0;
    } catch (const Platform::ComError&) {
        return false;
    }
}

} // namespace cvTSMap
