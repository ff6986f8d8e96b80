#pragma once

namespace cvProj {
class Project;
}

namespace cvWHP {
class WHP;
}

namespace TamselMainWindow {

// The program-wide project and current provider profile.
class ProgramModels {
public:
    virtual ~ProgramModels() = default;

    virtual cvProj::Project& ProgramProject() = 0;
    virtual cvWHP::WHP& ProgramWHP() = 0;
};

} // namespace TamselMainWindow
