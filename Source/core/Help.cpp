#include "Help.h"

#include "AppInfo.h"
#include "CBrand.h"
#include "FunctionLibrary/PathFunctions.h"
#include "FunctionLibrary/ShellFunctions.h"
#include "FunctionLibrary/TextFunctions.h"
#include "Platform/Ui/ModalDialogs.h"
#include "Settings.h"
#include "WebPages.h"

#include <QFileInfo>

namespace TamselCore {

QString HelpTopicFile(const QString& helpFile, qint16 contextId) {
    if (contextId < 1)
        return helpFile;
    const QString topic = FunctionLibrary::BuildPath(FunctionLibrary::GetParentFolderName(helpFile),
                                                     QString::number(contextId) + QStringLiteral(".htm"));
    return QFileInfo(topic).isFile() ? topic : helpFile;
}

void ShowHelp(qint16 contextId, QWidget* parent) {
    using namespace Platform::Ui;
    const QString helpFile = Settings::instance().HelpFile;
    if (QFileInfo(helpFile).isFile()) {
        const QString topic = HelpTopicFile(helpFile, contextId);
        const qint32 result = FunctionLibrary::OpenDocument(nullptr, topic, FunctionLibrary::SW_SHOWNORMAL);
        if (result <= 32)
            ShowNotOpenedMessage(QStringLiteral("The help page ") + FunctionLibrary::QuoteText(topic), result,
                                 parent);
        return;
    }
    const QString question =
        QStringLiteral("The help file cannot be located or is out of date.\r\n\r\n"
                       "Would you like to get the most recent help file via the Internet?");
    if (msgBox(question, vbYesNo | vbQuestion, CBrand::instance().FormCaption(), parent) == vbYes)
        OpenWebPage(parent, MakerWebPage(AppInfo::OnlineHelpPage), FunctionLibrary::SW_SHOWNORMAL, true,
                    false);
}

} // namespace TamselCore
