#pragma once

#include "addinhost/AddInServices.h"

namespace TamselStartup {

// What the add-in host uses of the running program: the page commands' script insertion.
class AppAddInServices : public TamselAddInHost::AddInServices {
public:
    qint32 InsertScript(const QString& szPageKey, bool bInHead, const QString& szUrl, const QString& szText,
                        const QString& szType, bool bDefer, const QString& szScriptID,
                        cvProj::Project& objProject) override;
};

} // namespace TamselStartup
