#pragma once

// An add-in's wizard end to end: the add-ins registered from their folder, the home page open in
// the real main window, the scripted HTTP server in the service's place and the wizard run
// through the real host.
#include "AddInHostFixture.h"
#include "Platform/Registry.h"
#include "WizardDriver.h"
#include "addinhost/LoadAddIn.h"
#include "cvTSShared/AddInSettings.h"
#include "editor/frmDocument.h"
#include "startup/AddInRegistration.h"
#include "support/HttpTestServer.h"

#include <QDialog>
#include <QJsonArray>
#include <QString>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace AddInTesting {

class AddInWizardTest : public AddInHostTest {
protected:
    // The add-in's library, and the name of its setting that holds the service's host.
    AddInWizardTest(const char* library, const char* hostSetting)
        : m_library(QString::fromLatin1(library)), m_hostSetting(QString::fromLatin1(hostSetting)) {}

    void SetUp() override {
        AddInHostTest::SetUp();
        TamselStartup::RegisterAddIns(QStringLiteral(TAMSEL_ADDINS_DIR));
    }

    // Adds the home page to the first web site and opens it in the editor.
    void openHome() {
        addPage(QStringLiteral("W0001"), QStringLiteral("Home"), QStringLiteral("index.htm"),
                "<html><head><title>Home</title></head><body><p id=p>Bread</p></body></html>");
        showProject();
        clickNode(kHome);
        ASSERT_NE(document(kHome), nullptr);
        document(kHome)->docDHTMLEditor->waitWhileBusy();
    }

    // Stores one of the add-in's settings.
    void setting(const QString& name, const Platform::RegValue& value) {
        const QString key = cvTSShared::AddInSettings::keyPath(m_library);
        Platform::Registry::instance().createKey(Platform::Hive::CurrentUser, key);
        Platform::Registry::instance().setValue(Platform::Hive::CurrentUser, key, name, value);
    }

    // Starts the server with the rules and makes it the add-in's service.
    void startServer(const QJsonArray& rules) {
        ASSERT_TRUE(server.start(env->path(QStringLiteral("server")), rules))
            << server.errorText().toStdString();
        setting(m_hostSetting, Platform::RegValue::fromString(server.address()));
    }

    // Runs the wizard through the host; the action drives it while it is shown.
    void run(std::function<void(QDialog&)> action) {
        onWizard([action = std::move(action)](QDialog& form) {
            // The wizard's window keeps the size of its skin: nothing in it would use more room.
            EXPECT_EQ(form.minimumSize(), form.maximumSize());
            action(form);
        });
        EXPECT_EQ(TamselAddInHost::LoadAddIn(m_library + QStringLiteral(".Wizard"), &project(), QString()),
                  0);
    }

    // The step whose panel is shown, -1 on the face alone.
    static int step(QDialog& form) {
        for (int i = 0;; ++i) {
            auto* panel = form.findChild<QWidget*>(QStringLiteral("picStep_%1").arg(i));
            if (!panel)
                return -1;
            if (panel->isVisible())
                return i;
        }
    }

    QString homeHtml() { return document(kHome)->docDHTMLEditor->DocumentHTML(); }

    static inline const QString kHome = QStringLiteral("W0001P0001");
    PublishingTest::HttpTestServer server;

private:
    QString m_library;
    QString m_hostSetting;
};

} // namespace AddInTesting
