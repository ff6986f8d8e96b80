// The main of every test program: a private HOME, configuration and temporary folder for the
// whole run, one application object, and (for widget tests) the modal-window responder.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#ifdef TAMSEL_TEST_GUI
#include "ModalWatchdog.h"
#include "TestResponder.h"

#include <QApplication>
#else
#include <QCoreApplication>
#endif

namespace {

void setPrivateFolders(const QString& root) {
    const auto set = [&](const char* name, const QString& sub) {
        const QString path = root + QLatin1Char('/') + sub;
        QDir().mkpath(path);
        qputenv(name, path.toLocal8Bit());
    };
    set("HOME", QStringLiteral("home"));
    set("XDG_CONFIG_HOME", QStringLiteral("home/.config"));
    set("XDG_DATA_HOME", QStringLiteral("home/.local/share"));
    set("XDG_CACHE_HOME", QStringLiteral("home/.cache"));
    set("XDG_DOCUMENTS_DIR", QStringLiteral("home/Documents"));
    set("TAMSEL_CONFIG_DIR", QStringLiteral("config"));
    set("TMPDIR", QStringLiteral("tmp"));
    if (qEnvironmentVariableIsEmpty("TAMSEL_DATA_DIR"))
        qputenv("TAMSEL_DATA_DIR", TAMSEL_DATA_DIR);
    if (qEnvironmentVariableIsEmpty("TAMSEL_SOURCE_DIR"))
        qputenv("TAMSEL_SOURCE_DIR", TAMSEL_SOURCE_DIR);
    // The program's checks of its own use (a page view deleted while a wait for its page runs)
    // end a test run at the fault instead of only writing it to the error output.
    qputenv("TAMSEL_STRICT_CHECKS", "1");
    const QString runtime = root + QStringLiteral("/runtime");
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    // No desktop session: a bus that is not there, so that nothing reaches the keyring of the
    // desktop the tests run on (PrivateKeyring starts one of the test's own), and no desktop that
    // would choose another keyring.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + QFile::encodeName(runtime) + "/no-session-bus");
    for (const char* desktop :
         {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "KDE_SESSION_VERSION"})
        qunsetenv(desktop);
}

#ifdef TAMSEL_TEST_GUI
// Each test starts with no expected answers; a test that wants to know that every expected
// answer was used calls TestResponder::verifyAndReset() (GuiTest does so in TearDown).
class ResponderListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { TamselTest::TestResponder::instance().reset(); }
};
#endif

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir root;
    if (!root.isValid())
        return 2;
    setPrivateFolders(root.path());
    ::testing::InitGoogleTest(&argc, argv);
#ifdef TAMSEL_TEST_GUI
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    Platform::Ui::setResponder(&TamselTest::TestResponder::instance());
    TamselTest::ModalWatchdog watchdog;
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResponderListener); // owned by gtest
#else
    QCoreApplication app(argc, argv);
#endif
    QCoreApplication::setApplicationName(QStringLiteral("Tamsel"));
    return RUN_ALL_TESTS();
}
