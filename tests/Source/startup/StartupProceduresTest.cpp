#include "startup/AppMain.h"
#include "startup/BrowserEngineCheck.h"
#include "startup/SingleInstance.h"
#include "support/TestResponder.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <gtest/gtest.h>

using TamselStartup::GetLongPath;
using TamselStartup::IsBrowserEngineInstalled;
using TamselStartup::IsFormLoaded;
using TamselStartup::SingleInstance;

namespace {

class StartupProceduresTest : public TamselTest::GuiTest {};

TEST_F(StartupProceduresTest, FormsAreFoundByTheirExactName) {
    QMainWindow main;
    main.setObjectName(QStringLiteral("frmMDIMain"));
    EXPECT_TRUE(IsFormLoaded(QStringLiteral("frmMDIMain")));
    EXPECT_FALSE(IsFormLoaded(QStringLiteral("frmmdimain")));
    EXPECT_FALSE(IsFormLoaded(QStringLiteral("frmTip")));
    QDialog hidden(&main);
    hidden.setObjectName(QStringLiteral("frmTip"));
    EXPECT_TRUE(IsFormLoaded(QStringLiteral("frmTip")));
}

TEST_F(StartupProceduresTest, LongPathOfExistingFilesOnly) {
    const QString file = env->path(QStringLiteral("sub/My Project.ctp"));
    TamselTest::writeFile(file, "x");
    const QString crooked = env->root() + QStringLiteral("/sub/../sub/./My Project.ctp");
    EXPECT_EQ(GetLongPath(crooked), QFileInfo(file).canonicalFilePath());
    const QString missing = env->root() + QStringLiteral("/sub/../none.ctp");
    EXPECT_EQ(GetLongPath(missing), missing);
    EXPECT_EQ(GetLongPath(QStringLiteral("\"") + file + QStringLiteral("\"")),
              QStringLiteral("\"") + file + QStringLiteral("\""));
}

TEST_F(StartupProceduresTest, BrowserEngineHelperMustRun) {
    const QByteArray saved = qgetenv("QTWEBENGINEPROCESS_PATH");
    const bool wasSet = qEnvironmentVariableIsSet("QTWEBENGINEPROCESS_PATH");
    const QString helper = env->path(QStringLiteral("engine/helper"));
    TamselTest::writeFile(helper, "#!/bin/sh\n");
    const struct {
        QString path;
        bool executable;
        bool found;
    } cases[] = {
        {helper, true, true}, {helper, false, false}, {env->root() + QStringLiteral("/none"), false, false}};
    for (const auto& c : cases) {
        QFile::setPermissions(helper, c.executable ? QFileDevice::ReadOwner | QFileDevice::ExeOwner
                                                   : QFileDevice::ReadOwner);
        qputenv("QTWEBENGINEPROCESS_PATH", c.path.toLocal8Bit());
        EXPECT_EQ(IsBrowserEngineInstalled(), c.found) << c.path.toStdString() << " " << c.executable;
    }
    if (wasSet)
        qputenv("QTWEBENGINEPROCESS_PATH", saved);
    else
        qunsetenv("QTWEBENGINEPROCESS_PATH");
    EXPECT_TRUE(IsBrowserEngineInstalled()); // the engine the build links is installed here
}

TEST_F(StartupProceduresTest, OneCopyPerConfigurationFolder) {
    SingleInstance first;
    SingleInstance second;
    EXPECT_TRUE(first.acquire());
    EXPECT_FALSE(second.acquire());
}

} // namespace
