/*
 * Loads the weather add-in's settings, fetches service pages as documents, turns their selection
 * boxes into lists and passes the finished forecast to the host. Data runs one way: the settings
 * give GetServicePage its host and limits, FindElement picks a SELECT out of the resulting
 * document, and FillListFromSelect copies its options into a ListPair. A null document or element
 * passes through these helpers as an empty result, so one failed step needs no special handling in
 * the next.
 */
#include "rAzedazevLibrary.h"

#include "Platform/ComError.h"
#include "Platform/Html/Document.h"
#include "Platform/Html/Element.h"
#include "Platform/Html/ElementCollection.h"
#include "Platform/Html/PageLoader.h"
#include "Platform/MetaInvoke.h"
#include "Platform/PrivateTempFolder.h"
#include "cvTSShared/AddInSettings.h"
#include "cvTSShared/CHttpWI.h"

#include <QFile>
#include <QListWidget>
#include <QTemporaryFile>
#include <QUrl>

namespace cvTSWeather {

using Platform::getProperty;
using Platform::invokeByName;
using Platform::Html::DocumentPtr;
using Platform::Html::ElementPtr;

// Returned by reference so that a caller can assign the host as well as read it; the static is
// created on the first call.
QPointer<QObject>& HostObject() {
    static QPointer<QObject> host;
    return host;
}

// The paths have built-in defaults, while the service host and both web addresses stay empty until
// they are configured.
WeatherSettings WeatherSettings::Load() {
    const cvTSShared::AddInSettings settings(QStringLiteral("cvTSWeather"));
    WeatherSettings values;
    values.host = settings.text(QStringLiteral("ServiceHost"), QString());
    values.termsPath =
        settings.text(QStringLiteral("TermsPath"), QStringLiteral("/fcgi-bin/oap/display_legal_form"));
    values.newUserPath =
        settings.text(QStringLiteral("NewUserPath"), QStringLiteral("/fcgi-bin/oap/new_user"));
    values.loginPath = settings.text(QStringLiteral("LoginPath"), QStringLiteral("/fcgi-bin/oap/user_login"));
    values.navigatePath =
        settings.text(QStringLiteral("NavigatePath"), QStringLiteral("/fcgi-bin/oap/navigate"));
    values.registerPath =
        settings.text(QStringLiteral("RegisterPath"), QStringLiteral("/fcgi-bin/oap/register_product"));
    values.partnerWeb = settings.text(QStringLiteral("PartnerWeb"), QString());
    values.authorWeb = settings.text(QStringLiteral("AuthorWeb"), QString());
    values.timeLimit = settings.requestTimeLimit();
    values.largestReply = settings.largestReply();
    return values;
}

QString WeatherSettings::address(const QString& path) const {
    return QStringLiteral("http://") + host + path;
}

// The row is checked against the values, not the visible list; with nothing chosen the current row
// is -1 and the result is empty.
QString ListPair::chosenValue() const {
    const int row = list->currentRow();
    return row >= 0 && row < values.size() ? values[row] : QString();
}

QString ListPair::chosenText() const {
    return list->currentItem() ? list->currentItem()->text() : QString();
}

// Both halves are emptied together because a row number indexes each of them. Signals are blocked
// so that clearing does not run the list's selection handler.
void ListPair::clear() {
    const QSignalBlocker quiet(list);
    list->clear();
    values.clear();
}

DocumentPtr GetServicePage(const WeatherSettings& settings, const QString& uri) {
    cvTSShared::CHttpWI http;
    http.setHost(settings.host);
    http.setMethod(QStringLiteral("GET"));
    http.setURI(uri);
    http.setTimeLimit(settings.timeLimit);
    http.setLargestReply(settings.largestReply);
    // Any status other than 200 counts as no page, even another success code.
    if (http.GetFile() != 200)
        return nullptr;
    const QString folder = Platform::privateTempFolder();
    if (folder.isEmpty())
        return nullptr;
    // The file keeps the character set the reply declared, ahead of anything the page says.
    QByteArray bytes = http.Data();
    if (!http.Charset().isEmpty())
        bytes.prepend("<meta charset=\"" + http.Charset().toLatin1() + "\">");
    // The temporary file is deleted when this function returns, so it exists only while the page
    // loads.
    QTemporaryFile file(folder + QStringLiteral("/page-XXXXXX.htm"));
    // The loader opens the file by name, so bytes still in the write buffer would be missing
    // without the flush. A short write also counts as failure.
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush())
        return nullptr;
    try {
        return Platform::Html::PageLoader::load(QUrl::fromLocalFile(file.fileName()), settings.timeLimit);
    } catch (const Platform::ComError&) {
        return nullptr;
    }
}

QList<ElementPtr> GetElementsByTag(const DocumentPtr& document, const QString& tag) {
    if (!document)
        return {};
    const ElementPtr body = document->body();
    return body ? document->all().tags(tag).toList() : QList<ElementPtr>();
}

ElementPtr FindElement(const DocumentPtr& document, const QString& tag, const QString& name) {
    const QList<ElementPtr> elements = GetElementsByTag(document, tag);
    // Without a name, two matching elements give null rather than an arbitrary first one.
    if (name.isEmpty())
        return elements.size() == 1 ? elements.first() : nullptr;
    for (const ElementPtr& element : elements)
        if (element->getAttribute(QStringLiteral("name"))
                .value_or(QString())
                .compare(name, Qt::CaseInsensitive) == 0)
            return element;
    return nullptr;
}

void FillListFromSelect(const ElementPtr& select, ListPair& pair) {
    // A missing SELECT leaves the pair untouched. Entries are appended, so a caller that wants a
    // fresh list must clear the pair first.
    if (!select)
        return;
    {
        // The blocker covers only the filling; its scope ends before the first row is chosen, so
        // the handler runs with text and values complete.
        const QSignalBlocker quiet(pair.list);
        for (const ElementPtr& option : select->children().tags(QStringLiteral("OPTION")).toList()) {
            const QString text = option->property(QStringLiteral("text")).toString().trimmed();
            if (text.isEmpty())
                continue;
            pair.list->addItem(text);
            pair.values << option->property(QStringLiteral("value")).toString();
        }
    }
    if (pair.list->count() > 0)
        pair.list->setCurrentRow(0);
}

// A ComError from the host does not escape: its number becomes the result.
qint32 InsertForecast(const QString& html) {
    QObject* host = HostObject();
    if (html.isEmpty() || !host)
        return -1;
    try {
        QObject* project = getProperty(host, QStringLiteral("Project")).value<QObject*>();
        const bool startwell =
            project && getProperty(project, QStringLiteral("IsCreatedByStartwell")).toBool();
        // A Startwell project passes 3 and 1 after the HTML; any other, or no project at all,
        // passes 1 and 0.
        return invokeByName(host, QStringLiteral("SetHTML"), {html, startwell ? 3 : 1, startwell ? 1 : 0})
            .toInt();
    } catch (const Platform::ComError& error) {
        return error.number();
    }
}

} // namespace cvTSWeather
