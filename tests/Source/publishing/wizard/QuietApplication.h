#pragma once

#include "startup/services/AppApplicationServices.h"

namespace PublishWizardTesting {

// The program's application core, except that closing the main window does not end the test
// program.
class QuietApplication : public TamselStartup::AppApplicationServices {
public:
    void Shutdown() override {}
};

} // namespace PublishWizardTesting
