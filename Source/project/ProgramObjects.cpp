#include "ProgramObjects.h"

#include "Platform/ComError.h"
#include "Platform/ErrorNumbers.h"
#include "cvProj/Page.h"
#include "cvProj/Project.h"
#include "cvWHP/WHP.h"

namespace TamselProject {

ProgramObjects& ProgramObjects::instance() {
    static ProgramObjects objects;
    return objects;
}

ProgramObjects::ProgramObjects() = default;
ProgramObjects::~ProgramObjects() = default;

OpenDocuments& ProgramObjects::Documents() {
    if (!m_documents)
        m_documents = std::make_unique<OpenDocuments>();
    return *m_documents;
}

namespace {

[[noreturn]] void raiseNotSet(const QString& what) {
    throw Platform::ComError(Platform::ErrorNumbers::ObjectVariableNotSet, QStringLiteral("Tamsel"),
                             QStringLiteral("Object variable not set: %1").arg(what));
}

} // namespace

cvProj::Project& TheProject() {
    auto& project = ProgramObjects::instance().project;
    if (!project)
        raiseNotSet(QStringLiteral("the project"));
    return *project;
}

cvWHP::WHP& TheWHP() {
    auto& whp = ProgramObjects::instance().whp;
    if (!whp)
        raiseNotSet(QStringLiteral("the provider profile"));
    return *whp;
}

} // namespace TamselProject
