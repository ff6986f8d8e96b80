#include "AppAddInServices.h"

#include "editor/PageCommands.h"

namespace TamselStartup {

qint32 AppAddInServices::InsertScript(const QString& szPageKey, bool bInHead, const QString& szUrl,
                                      const QString& szText, const QString& szType, bool bDefer,
                                      const QString& szScriptID, cvProj::Project& objProject) {
    return TamselEditor::InsertScript(szPageKey, bInHead, szUrl, szText, szType, bDefer, szScriptID,
                                      objProject);
}

} // namespace TamselStartup
