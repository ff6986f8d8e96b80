#include "UnstorableNames.h"

#include "FunctionLibrary/PathFunctions.h"
#include "FunctionLibrary/TextFunctions.h"
#include "Platform/EncodingCheck.h"
#include "cvProj/Page.h"
#include "cvProj/Pages.h"
#include "cvProj/Project.h"
#include "cvProj/Section.h"
#include "cvProj/Sections.h"
#include "cvProj/WebSite.h"
#include "cvProj/WebSites.h"

namespace TamselProject {

namespace {

using FunctionLibrary::QuoteText;

void check(QStringList& lines, const QString& kind, const QString& name, const QString& where) {
    const QStringList lost = Platform::unencodableCharacters(name);
    if (lost.isEmpty())
        return;
    QString line = kind + QLatin1Char(' ') + QuoteText(name);
    if (!where.isEmpty())
        line += QStringLiteral(" (") + where + QLatin1Char(')');
    lines << line + QStringLiteral(": ") + Platform::characterListText(lost);
}

void checkPages(QStringList& lines, cvProj::Pages& pages) {
    for (const auto& page : pages)
        check(lines, QStringLiteral("Page"), page->Name(), FunctionLibrary::GetFileName(page->Filename()));
}

void checkFolder(QStringList& lines, cvProj::Section& folder) {
    check(lines, QStringLiteral("Folder"), folder.Name(), QString());
    checkPages(lines, *folder.Pages());
    for (const auto& inner : *folder.Sections())
        checkFolder(lines, *inner);
}

} // namespace

QStringList UnstorableNames(cvProj::Project& project) {
    QStringList lines;
    for (const auto& site : *project.WebSites()) {
        check(lines, QStringLiteral("Web site"), site->Name(), QString());
        checkPages(lines, *site->Pages());
        for (const auto& folder : *site->Sections())
            checkFolder(lines, *folder);
    }
    return lines;
}

} // namespace TamselProject
