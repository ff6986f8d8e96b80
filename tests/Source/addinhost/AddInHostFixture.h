#pragma once

// The real main window with the program's services and a created project, the test add-in's
// classes registered by ProgID, and the script its eServices run in Display.
#include "Platform/Registry.h"
#include "addinhost/AddInServices.h"
#include "core/SettingsValues.h"
#include "editor/PageCommands.h"
#include "startup/AppServices.h"
#include "support/EditorFixture.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QStringList>
#include <memory>

namespace AddInTesting {

// The program's main window host, recording the user-interface reset that ends every run.
class ResetRecorder : public TamselStartup::AppMainWindowHost {
public:
    void ResetUI() override {
        ++resets;
        AppMainWindowHost::ResetUI();
    }
    int resets = 0;
};

// The parts of the program the host calls, recorded; scripts are inserted by the program's own
// insertion.
class RecordingAddInServices : public TamselAddInHost::AddInServices {
public:
    qint32 InsertScript(const QString& szPageKey, bool bInHead, const QString& szUrl, const QString& szText,
                        const QString& szType, bool bDefer, const QString& szScriptID,
                        cvProj::Project& objProject) override {
        calls << QStringLiteral("InsertScript %1 %2 %3 %4 %5 %6 %7")
                     .arg(szPageKey)
                     .arg(bInHead)
                     .arg(szUrl, szText, szType)
                     .arg(bDefer)
                     .arg(szScriptID);
        return TamselEditor::InsertScript(szPageKey, bInHead, szUrl, szText, szType, bDefer, szScriptID,
                                          objProject);
    }
    void UpdateProjectMergeVariables(cvProj::Project& /*objProject*/) override {
        calls << QStringLiteral("UpdateProjectMergeVariables");
    }
    void UpdateMergeVariablesInOpenPages() override {
        calls << QStringLiteral("UpdateMergeVariablesInOpenPages");
    }
    void UpdateMergeVariablesInClosedPages(cvProj::Project& /*objProject*/, bool bFlag) override {
        calls << QStringLiteral("UpdateMergeVariablesInClosedPages %1").arg(bFlag);
    }
    QWidget* StartwellWizard() override { return wizard; }

    QStringList calls;
    QWidget* wizard = nullptr;
};

class AddInHostTest : public EditorTesting::EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        Platform::Registry& registry = Platform::Registry::instance();
        const QString plugin = QStringLiteral(TEST_ADDIN_PLUGIN);
        int n = 0;
        for (const char* name : {"Current", "NoFormat", "Format3", "NoGuid", "Raises", "Nothing"})
            registry.registerClass(QStringLiteral("TamselTestAddIn.") + QString::fromLatin1(name),
                                   QStringLiteral("{%1}").arg(++n), plugin);
        registry.registerClass(QStringLiteral("Gone.Current"), QStringLiteral("{9}"),
                               env->path(QStringLiteral("gone.so")));
        TamselAddInHost::setAddInServices(&later);
        scriptFile = env->path(QStringLiteral("script.txt"));
        qputenv("TAMSEL_TEST_ADDIN_SCRIPT", scriptFile.toUtf8());
    }

    void TearDown() override {
        qunsetenv("TAMSEL_TEST_ADDIN_SCRIPT");
        TamselAddInHost::setAddInServices(nullptr);
        EditorTest::TearDown();
    }

    std::unique_ptr<TamselStartup::AppServices> makeServices() override {
        TamselStartup::AppServices::Parts parts;
        parts.mainWindow = std::make_unique<ResetRecorder>();
        return std::make_unique<TamselStartup::AppServices>(std::move(parts));
    }
    ResetRecorder& recording() { return static_cast<ResetRecorder&>(services->mainWindow()); }

    // The next Display runs these lines.
    void script(const QStringList& lines) {
        TamselTest::writeFile(scriptFile, lines.join(QLatin1Char('\n')).toUtf8());
        QFile::remove(scriptFile + QStringLiteral(".out"));
    }
    // One line for each line of the script that ran.
    QStringList results() const {
        return QString::fromUtf8(TamselTest::readFile(scriptFile + QStringLiteral(".out")))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    RecordingAddInServices later;
    QString scriptFile;
};

} // namespace AddInTesting
