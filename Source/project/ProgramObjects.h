#pragma once

#include "OpenDocuments.h"

#include <QString>
#include <memory>

namespace cvProj {
class Page;
class Project;
} // namespace cvProj

namespace cvWHP {
class WHP;
}

namespace TamselProject {

// The program-wide objects that project management works on. Start-up creates the project
// and the provider profile; the editor windows set the current page; shutdown releases them in
// a fixed order.
class ProgramObjects {
public:
    static ProgramObjects& instance();

    std::unique_ptr<cvProj::Project> project;
    std::unique_ptr<cvWHP::WHP> whp;
    // The page of the active editor window, set together with the current page key.
    std::shared_ptr<cvProj::Page> currentPage;

    // The open editor windows, created on first use.
    OpenDocuments& Documents();
    void releaseDocuments() { m_documents.reset(); }

private:
    ProgramObjects();
    ~ProgramObjects();

    std::unique_ptr<OpenDocuments> m_documents;
};

// The program's project and provider profile; raise Platform::ComError 91 (object variable not
// set) while start-up has not created them.
cvProj::Project& TheProject();
cvWHP::WHP& TheWHP();

} // namespace TamselProject
