// The map wizard's retrieval of a road map for the address of step 1.
#include "Main.h"
#include "Platform/PrivateTempFolder.h"
#include "Platform/Ui/ModalDialogs.h"
#include "Platform/Ui/WaitCursor.h"
#include "cvTSShared/CHttpWI.h"
#include "cvTSShared/RequestEncoding.h"
#include "frmMain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QUrl>

#include "Platform/Html/Browser.h"

namespace cvTSMap {

using cvTSShared::CHttpWI;
using cvTSShared::EncodeRequestValue;
namespace Ui = Platform::Ui;

namespace {

const QString kGetMapCaption = QStringLiteral("MaQuest eService for Tamsel");
const QString kGettingMap = QStringLiteral("Getting map...");
constexpr int LongestImageName = 64;

// A failure of the retrieval: one of the wizard's own numbers, or 0 for an unexpected one.
struct MapFailure {
    qint32 number = 0;
};

// The line after the first line equal to the key (case ignored); empty when there is none.
QString GetConfigValue(const QStringList& lines, const QString& key) {
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        if (lines[i].compare(key, Qt::CaseInsensitive) == 0)
            return lines[i + 1];
    return QString();
}

// The name of the map image: ASCII letters and digits of "<street>_<city>", "_" for the rest.
QString imageFileName(const QString& street, const QString& city) {
    QString name = street.trimmed() + QLatin1Char('_') + city.trimmed();
    for (QChar& c : name)
        if (!(c.unicode() < 128 && c.isLetterOrNumber()))
            c = QLatin1Char('_');
    return name.left(LongestImageName) + QStringLiteral(".gif");
}

QString textOf(const QByteArray& bytes) {
    return QString::fromLatin1(bytes);
}

// The body of a GET or POST; empty for any failure, as the wizard reads only the body.
QByteArray fetch(CHttpWI& http, const QString& host, const QString& method, const QString& uri,
                 const QString& body = QString()) {
    http.setHost(host);
    http.setMethod(method);
    http.setURI(uri);
    http.setRequest(body);
    http.GetFile();
    return http.Data();
}

// "http://host[:port]/path" with one host name or address and a path without blanks.
bool splitImageAddress(const QString& address, QString& host, QString& object) {
    static const QRegularExpression form(
        QStringLiteral(
            "^http://([A-Za-z0-9](?:[A-Za-z0-9.-]*[A-Za-z0-9])?(?::[0-9]{1,5})?)(/[\\x21-\\x7e]*)?$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = form.match(address);
    if (!match.hasMatch())
        return false;
    host = match.captured(1);
    object = match.captured(2).isEmpty() ? QStringLiteral("/") : match.captured(2);
    return true;
}

} // namespace

void frmMain::GetMap() {
    if (m_fetching)
        return;
    m_fetching = true;
    try {
        fetchMap();
    } catch (const MapFailure& failure) {
        failMap(failure.number, QString());
    } catch (const std::exception&) {
        failMap(0, QString());
    }
    lblStatus->clear();
    m_fetching = false;
}

void frmMain::failMap(qint32 number, const QString& /*missing*/) {
    m_mapNeeded = true;
    setInsertFlag(false);
    if (number == MapNotRetrieved)
        Ui::msgBox(QStringLiteral("Unable to retrieve map from MapQuest Web site. Please check your Internet "
                                  "connection and try again."),
                   Ui::vbCritical, kGetMapCaption, this);
    else
        Ui::msgBox(QStringLiteral(
                       "An unexpected error occurred. Please check your Internet connection and try again."),
                   Ui::vbCritical, kGetMapCaption, this);
}

void frmMain::fetchMap() {
    // 1. The address must be complete; the directions are optional.
    QStringList missing;
    for (int i = 0; i < 5; ++i)
        if (txtAddress[i]->text().trimmed().isEmpty())
            missing << lblAddress[i]
                           ->text()
                           .remove(QLatin1Char('.'))
                           .remove(QLatin1Char('&'))
                           .remove(QLatin1Char(':'));
    if (!missing.isEmpty()) {
        m_mapNeeded = true;
        setInsertFlag(false);
        Ui::msgBox(QStringLiteral("You must enter a complete address including ") +
                       missing.join(QStringLiteral(", ")) +
                       QStringLiteral(". Please complete the address and try again."),
                   Ui::vbExclamation, kGetMapCaption, this);
        NextButtons(0, 0);
        return;
    }

    // 2. A new client for this retrieval.
    const Ui::WaitCursor wait;
    const MapSettings settings = MapSettings::Load();
    m_HTTP = std::make_unique<CHttpWI>();
    m_HTTP->setTimeLimit(settings.timeLimit);
    m_HTTP->setLargestReply(settings.largestReply);
    connect(m_HTTP.get(), &CHttpWI::Status, this, &frmMain::m_HTTP_Status);
    lblStatus->setText(kGettingMap);
    lblStatus->repaint();

    // 3. The configuration page: a key alone on a line, its value on the next.
    QString config =
        textOf(fetch(*m_HTTP, settings.eServicesHost, QStringLiteral("GET"), settings.configPath));
    config.remove(QStringLiteral("<html>"), Qt::CaseInsensitive)
        .remove(QStringLiteral("</html>"), Qt::CaseInsensitive);
    config.replace(QStringLiteral("\r\n"), QStringLiteral("|"));
    const QStringList lines = config.split(QLatin1Char('|'));
    QString marker = settings.mapUrlMarker;
    QString mapHost = settings.mapHost;
    QString uidString = settings.uidString;
    QString postUri = settings.postUri;
    if (lines.size() >= 3) {
        marker = GetConfigValue(lines, QStringLiteral("MAP_URL_MARKER"));
        mapHost = GetConfigValue(lines, QStringLiteral("MAPQUEST_HOST"));
        uidString = GetConfigValue(lines, QStringLiteral("UID_STRING"));
        postUri = GetConfigValue(lines, QStringLiteral("POST_URI"));
    }

    // 4. The image of the last retrieval goes; the new one has a name made safe for a file.
    deleteMapImage();
    m_mapImagePath.clear();
    const QString folder = Platform::privateTempFolder();
    if (folder.isEmpty())
        throw MapFailure{};
    const QString imagePath =
        QDir(folder).filePath(imageFileName(txtAddress[0]->text(), txtAddress[1]->text()));

    // 5.
    m_previewTag.clear();

    // 6. The visitor id follows the marker up to the next "&".
    QString visitorId;
    const QString entry = textOf(fetch(*m_HTTP, mapHost, QStringLiteral("GET"), QStringLiteral("/")));
    const qsizetype uidAt = uidString.isEmpty() ? -1 : entry.indexOf(uidString, 0, Qt::CaseInsensitive);
    if (uidAt >= 0) {
        const qsizetype start = uidAt + uidString.size();
        const qsizetype end = entry.indexOf(QLatin1Char('&'), start);
        if (end < 0)
            throw MapFailure{};
        visitorId = EncodeRequestValue(entry.mid(start, end - start), false);
    }

    // 7. The search form, with every typed value encoded.
    m_HTTP->setHeaders(QStringLiteral("Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*"));
    const auto value = [](const QLineEdit* box) { return EncodeRequestValue(box->text(), true); };
    const QString body =
        QStringLiteral("screen=ia-map-form&link=ia-map-result&event=find_search&random=743") +
        QStringLiteral("&Address=") + value(txtAddress[0]) + QStringLiteral("&City=") + value(txtAddress[1]) +
        QStringLiteral("&State=") + value(txtAddress[2]) + QStringLiteral("&Zip=") + value(txtAddress[3]) +
        QStringLiteral("&Country=") + value(txtAddress[4]);
    const QString result = textOf(fetch(*m_HTTP, mapHost, QStringLiteral("POST"), postUri + visitorId, body));

    // 8. The map image's address starts at the marker and ends before the next double quote.
    const qsizetype markerAt = marker.isEmpty() ? -1 : result.indexOf(marker, 0, Qt::CaseInsensitive);
    if (markerAt >= 0) {
        lblStatus->setText(lblStatus->text() + QLatin1Char('.'));
        const qsizetype quote = result.indexOf(QLatin1Char('"'), markerAt);
        QString imageHost;
        QString imageObject;
        if (quote < 0 || !splitImageAddress(result.mid(markerAt, quote - markerAt), imageHost, imageObject))
            throw MapFailure{};
        const QByteArray image = fetch(*m_HTTP, imageHost, QStringLiteral("GET"), imageObject);
        if (!image.startsWith("GIF8") || QImage::fromData(image).isNull())
            throw MapFailure{};
        QFile file(imagePath);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(image) != image.size() ||
            !file.flush()) {
            file.close();
            QFile::remove(imagePath);
            throw MapFailure{};
        }
        file.close();
        m_mapImagePath = imagePath;
        m_mapNeeded = false;
        setInsertFlag(true);
    }

    // 9. The preview shows the image.
    if (m_mapImagePath.isEmpty() || !QFile::exists(m_mapImagePath))
        throw MapFailure{MapNotRetrieved};
    dhtmlMap->setBaseURL(QUrl::fromLocalFile(folder + QLatin1Char('/')).toString());
    showPreview(QStringLiteral("<BODY topMargin=0 leftMargin=0><img src=\"") +
                QUrl::fromLocalFile(m_mapImagePath).toString(QUrl::FullyEncoded) +
                QStringLiteral("\"></BODY>"));
    m_previewTag = m_mapImagePath;
}

void frmMain::m_HTTP_Status() {
    const QString longer = lblStatus->text() + QLatin1Char('.');
    if (QFontMetrics(lblStatus->font()).horizontalAdvance(longer) > lblStatus->width())
        lblStatus->setText(kGettingMap);
    else
        lblStatus->setText(longer);
    lblStatus->repaint();
}

} // namespace cvTSMap
