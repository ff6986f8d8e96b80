#pragma once

#include <QString>
#include <memory>
#include <variant>

namespace cvProj {
class Project;
class Section;
class WebSite;
} // namespace cvProj

namespace TamselProject {

// Where a new page goes: a web site, a folder, or nothing (the project's first web site).
using PageParent =
    std::variant<std::monostate, std::shared_ptr<cvProj::WebSite>, std::shared_ptr<cvProj::Section>>;

// The procedures of project management that open windows of the libraries above it (the
// New/Open project dialog, the quick-start wizard, add-ins), and the two of its own that a host
// may put another in place of (page insertion, the blank page template).
class ProjectProceduresHost {
public:
    virtual ~ProjectProceduresHost() = default;

    // Adds a page made from a file to the web site or folder (the first web site without one);
    // 0 or the error number. The program's own InsertPage unless a host puts another in its place.
    virtual qint32 InsertPage(const QString& szFilename, bool bBlankPage, bool bShowPage,
                              PageParent& objParent, QString& szCopyName, QString& szPageTitle);
    // The same with a folder (nothing: the first web site).
    qint32 InsertPage(const QString& szFilename, bool bBlankPage, bool bShowPage,
                      std::shared_ptr<cvProj::Section>& objFolder, QString& szCopyName, QString& szPageTitle);
    // Writes the blank page template file and names it in Settings.HTMLTemplateFilename. The
    // program's own CreateBlankPageTemplate unless a host puts another in its place.
    virtual void CreateBlankPageTemplate();
    // The New/Open project dialog: mode 3 New only, 6 Open only, 0 both; shown modal.
    virtual void RunProjectOpenDialog(qint32 /*mode*/) {}
    // The quick-start wizard, shown modal without an owner.
    virtual void RunStartwell() {}
    // Starts an add-in (a project wizard) on the project; reports its own failures.
    virtual void LoadAddIn(const QString& /*progId*/, const QString& /*pageKey*/) {}
    // Starts an add-in on a project that is not the open one (the quick-start wizard's own).
    virtual void LoadAddInForProject(const QString& /*progId*/, cvProj::Project* /*project*/,
                                     const QString& /*pageKey*/) {}
};

// The procedures of the host in use (see setProjectHost).
ProjectProceduresHost& projectProceduresHost();

} // namespace TamselProject
