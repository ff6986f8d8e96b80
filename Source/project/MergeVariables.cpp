/*
 * Rebuilds the built-in merge variables and carries the values of all variables into pages. The
 * rebuild refills the project's variable collection, and the page updates only read that
 * collection, so a changed project property reaches the pages only when the rebuild runs first.
 * Open pages are changed through their editor's live document and closed pages through their
 * files, and both follow PlanMergeChanges. Errors are trapped per document or per page file, so
 * one failing page does not keep the rest from being updated.
 */
#include "MergeVariables.h"

#include "DocumentWindow.h"
#include "ErrorTrap.h"
#include "MergePageFile.h"
#include "MergeRule.h"
#include "ProgramObjects.h"
#include "ProjectItems.h"

#include "FunctionLibrary/FormatFunctions.h"
#include "FunctionLibrary/PathFunctions.h"
#include "Platform/Html/Document.h"
#include "Platform/Html/Element.h"
#include "Platform/Html/HtmlEditor.h"
#include "core/Settings.h"
#include "cvProj/Page.h"
#include "cvProj/PageID.h"
#include "cvProj/PageIDs.h"
#include "cvProj/Project.h"
#include "cvProj/Variable.h"
#include "cvProj/Variables.h"
#include "cvWHP/WHP.h"

#include <QFileInfo>
#include <functional>
#include <utility>
#include <vector>

namespace TamselProject {

using FunctionLibrary::FormatDateByName;
using FunctionLibrary::GetFileName;
using Platform::Html::DocumentPtr;
using TamselCore::Settings;

namespace {

// The category that marks a variable as rebuilt: whatever carries it is deleted at the next
// UpdateProjectMergeVariables.
const QString kBuiltIn = QStringLiteral("S");
constexpr qint32 kGeneralDate = 0;
constexpr qint32 kHtmlView = 2;

using ValueOf = std::function<QString(cvProj::Project&)>;

QString generalDate(double date) {
    return FormatDateByName(date, kGeneralDate);
}

// Takes the getter as a member pointer so that its callers share one null check. Without a profile
// the value is empty, but the variable is still made.
QString profileValue(QString (cvWHP::WHP::*member)() const) {
    const auto& whp = ProgramObjects::instance().whp;
    return whp ? ((*whp).*member)() : QString();
}

// The built-in variables in the order they are made.
const std::vector<std::pair<QString, ValueOf>>& builtIns() {
    // Built once, at the first call, yet it holds functions and not values, so every rebuild reads
    // the current state. Page elements find their variable by these names: after renaming an
    // entry, elements with the old name no longer match it and keep their last content.
    static const std::vector<std::pair<QString, ValueOf>> table{
        {QStringLiteral("Project Name"), [](cvProj::Project& p) { return p.Name(); }},
        {QStringLiteral("Project Description"), [](cvProj::Project& p) { return p.Description(); }},
        {QStringLiteral("Author Name"), [](cvProj::Project& p) { return p.AuthorName(); }},
        {QStringLiteral("Author E-mail"), [](cvProj::Project& p) { return p.AuthorEMail(); }},
        {QStringLiteral("Author Location"), [](cvProj::Project& p) { return p.AuthorLocation(); }},
        {QStringLiteral("Project Version Number"),
         [](cvProj::Project& p) {
             // Versions 2, 0 and 15 give "2.0.15", without padding.
             return QStringLiteral("%1.%2.%3")
                 .arg(p.VersionMajor())
                 .arg(p.VersionMinor())
                 .arg(p.VersionRevision());
         }},
        {QStringLiteral("Project Filename"),
         [](cvProj::Project&) { return GetFileName(Settings::instance().ProjectFilename); }},
        {QStringLiteral("Project Pages"), [](cvProj::Project& p) { return QString::number(p.PageCount()); }},
        {QStringLiteral("Project Size"), [](cvProj::Project& p) { return QString::number(p.Size()); }},
        {QStringLiteral("Project Created"), [](cvProj::Project& p) { return generalDate(p.Created()); }},
        {QStringLiteral("Project Created By"), [](cvProj::Project& p) { return p.CreatedBy(); }},
        {QStringLiteral("Project Modified"), [](cvProj::Project& p) { return generalDate(p.Modified()); }},
        {QStringLiteral("Project Modified By"), [](cvProj::Project& p) { return p.ModifiedBy(); }},
        {QStringLiteral("Company Name"), [](cvProj::Project& p) { return p.CompanyName(); }},
        {QStringLiteral("Company Tag Line"), [](cvProj::Project& p) { return p.CompanyTagLine(); }},
        {QStringLiteral("Company Street"), [](cvProj::Project& p) { return p.CompanyStreet(); }},
        {QStringLiteral("Company City"), [](cvProj::Project& p) { return p.CompanyCity(); }},
        {QStringLiteral("Company Province/State"), [](cvProj::Project& p) { return p.CompanyState(); }},
        {QStringLiteral("Company Country"), [](cvProj::Project& p) { return p.CompanyCountry(); }},
        {QStringLiteral("Company ZIP/Postal Code"), [](cvProj::Project& p) { return p.CompanyPostal(); }},
        {QStringLiteral("Company Phone"), [](cvProj::Project& p) { return p.CompanyPhone(); }},
        {QStringLiteral("Company Fax"), [](cvProj::Project& p) { return p.CompanyFax(); }},
        {QStringLiteral("Company Web Site"), [](cvProj::Project& p) { return p.CompanyWeb(); }},
        {QStringLiteral("Company E-mail"), [](cvProj::Project& p) { return p.CompanyEmail(); }},
        {QStringLiteral("WHP Name"), [](cvProj::Project&) { return profileValue(&cvWHP::WHP::Name); }},
        {QStringLiteral("WHP Web Address"),
         [](cvProj::Project&) { return profileValue(&cvWHP::WHP::PublishingWebURL); }},
    };
    return table;
}

void updateDocument(const DocumentPtr& document, cvProj::Project& project) {
    if (!document)
        return;
    // A change's index counts merge elements only, so positions translates it to the place among
    // all anchors: with merge elements at anchors 0, 2 and 5, index 2 means anchor 5.
    const DocumentMergeElements found = ReadMergeElements(document);
    // The plan runs from the last element to the first, so replacing a whole element cannot shift
    // the positions of those still to be changed.
    for (const MergeChange& change : PlanMergeChanges(found.elements, project)) {
        const auto element = found.anchors.item(found.positions.at(change.index));
        if (!element)
            continue;
        // The html holds the element's own content when the value was already shown, so a whole
        // replacement then drops just the A tags around it.
        if (change.whole)
            element->setOuterHTML(change.html);
        else
            element->setInnerHTML(change.html);
    }
}

void updateOpenWindow(DocumentWindow& window, cvProj::Project& project) {
    Platform::Html::HtmlEditor* editor = window.DHTMLEditor();
    if (!editor)
        return;
    // The source view would later put its older HTML back over the update.
    if (window.CurrentViewState() == kHtmlView)
        window.SetToNormalEditMode();
    // The document is asked for after the view switch, so the update goes into the one the editor
    // holds then.
    UpdateMergeVariablesOnThisPage(editor->DOM(), project);
}

} // namespace

void RemoveVariablesOfCategory(const QString& category, cvProj::Project& project) {
    const auto variables = project.Variables();
    // Counting down keeps the 1-based positions valid: removing item 2 of 3 moves item 3 to 2,
    // which has already been checked.
    for (int position = variables->Count(); position >= 1; --position)
        if (variables->Item(position)->Category() == category)
            variables->Remove(position);
}

// Removing first and adding afterwards puts the built-in variables behind the user's own. As the
// later of two matching names wins in a page, a built-in value beats a custom variable of the same
// name.
void UpdateProjectMergeVariables(cvProj::Project& project) {
    trapErrors(QStringLiteral("AppMain.UpdateProjectMergeVariables"), [&] {
        RemoveVariablesOfCategory(kBuiltIn, project);
        const auto variables = project.Variables();
        for (const auto& [name, valueOf] : builtIns()) {
            // Read before Add, so a getter that throws leaves no nameless, half-filled variable in
            // the collection.
            const QString value = valueOf(project);
            const auto variable = variables->Add();
            if (!variable)
                continue;
            variable->setCategory(kBuiltIn);
            variable->setName(name);
            variable->setValue(value);
        }
    });
}

// PlanMergeChanges uses the result both as the content to write and to recognise content that is
// already up to date, so a change here can make it rewrite elements whose value is the same.
QString EscapeMergeValue(const QString& value) {
    QString text = value;
    // "&" has to go first, or the "&" of a fresh "&lt;" would be escaped again. "a<b & c" becomes
    // "a&lt;b &amp; c".
    text.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    text.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    text.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    // Breaks come after the escaping, so their own brackets survive, and CR LF comes before the
    // lone CR, which would otherwise leave a stray LF behind each "<br>". A lone LF is kept as it
    // is.
    text.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
    text.replace(QLatin1Char('\r'), QLatin1String("<br>"));
    return text;
}

// The name stands in double quotes, so a quote in it must be escaped or it would end the
// attribute: R&D "x" is written as R&amp;D &quot;x&quot;.
QString MergeElementHTML(const QString& name, const QString& value) {
    QString attribute = name;
    attribute.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    attribute.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    attribute.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    return QStringLiteral("<A type=cvMerge name=\"") + attribute + QStringLiteral("\">") +
           EscapeMergeValue(value) + QStringLiteral("</A>");
}

// A null document is passed over without an error, so callers may hand on an editor's DOM
// unchecked.
void UpdateMergeVariablesOnThisPage(const DocumentPtr& document, cvProj::Project& project) {
    trapErrors(QStringLiteral("AppMain.UpdateMergeVariablesOnThisPage"),
               [&] { updateDocument(document, project); });
}

void UpdateMergeVariablesInOpenPages() {
    OpenDocuments& documents = ProgramObjects::instance().Documents();
    cvProj::Project& project = TheProject();
    for (int position = 1; position <= documents.Count(); ++position)
        if (DocumentWindow* window = documents.Item(position))
            updateOpenWindow(*window, project);
}

// The outer trap covers walking the page list; the inner one ends a failure at its own page.
void UpdateMergeVariablesInClosedPages(cvProj::Project& project, bool skipOpen) {
    trapErrors(QStringLiteral("AppMain.UpdateMergeVariablesInClosedPages"), [&] {
        const auto pageIds = project.PageIDs();
        for (const auto& pageId : *pageIds) {
            const QString key = pageId->ID();
            // With skipOpen false, the file of an open page is updated too, while the document in
            // its window is left alone.
            if (skipOpen && FindDocumentWindow(key))
                continue;
            // Pages without a file name, or whose file does not exist, are passed over without a
            // log entry.
            const auto page = GetPage(key, project);
            if (!page || page->Filename().isEmpty() || !QFileInfo(page->Filename()).isFile())
                continue;
            trapErrors(QStringLiteral("AppMain.UpdateMergeVariablesInClosedPages"),
                       [&] { UpdateMergeVariablesInPageFile(page->Filename(), project); });
        }
    });
}

} // namespace TamselProject
