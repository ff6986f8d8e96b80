/*
 * Lets the Options dialog run without a main window: questions are answered from public fields
 * that a test sets beforehand, and most commands are written to one list of calls as text, in the
 * order they arrive. A test runs the dialog against the host and then compares that list, usually
 * through applied(). The colour picker is a real one, shared by reference, so the host has to
 * outlive the dialog that uses it.
 */
#pragma once

#include "cvColor/ColorPicker.h"
#include "dialogs/options/OptionsHost.h"
#include "support/TestEnvironment.h"
#include "support/ToolPrinting.h"

#include <QDialog>
#include <QDir>
#include <QPixmap>
#include <QPointer>
#include <QStringList>

// Stands in for the main window and the editor windows: records what the Options dialog asks
// of them, and lends it a real colour picker over the shipped palettes.
class FakeOptionsHost : public TamselDialogs::OptionsHost {
public:
    FakeOptionsHost() {
        picker.setFolder(TamselTest::dataDir() + QStringLiteral("/palettes"));
        // User palettes go to the temporary folder, which keeps them apart from the shipped ones
        // set above.
        picker.setUserFolder(QDir::tempPath() + QStringLiteral("/user-palettes"));
    }

    QStringList calls;
    bool pageExplorerVisible = true;
    bool mainWindowVisible = true;
    QString currentPageKey;
    int documents = 0;
    // The pointer clears itself when the dialog is destroyed, so SetupToolbars then records
    // "hidden" instead of reaching a dead object.
    QPointer<QDialog> dialog; // whose visibility SetupToolbars records
    cvColor::ColorPicker picker;

    QIcon FramePicture(int number) override {
        calls << QStringLiteral("FramePicture %1").arg(number);
        QPixmap picture(32, 32);
        // The shade of red depends on the number, so pictures can be told apart: 3 gives a red of
        // 30. Numbers up to 25 stay within the colour range of 255.
        picture.fill(QColor(number * 10, 0, 0));
        return QIcon(picture);
    }
    QString GetConnectionSpeedName(qint32 speed) override { return QStringLiteral("Speed %1").arg(speed); }
    QString PreviewToolCaption(TamselCore::ToolId tool) override {
        // Any tool other than the first browser's gets the second caption.
        return tool == TamselCore::Tool::PreviewWithFirstBrowser ? QStringLiteral("Internet &Explorer")
                                                                 : QStringLiteral("Netscape &Navigator");
    }
    bool PageExplorerVisible() override { return pageExplorerVisible; }
    bool MainWindowVisible() override { return mainWindowVisible; }
    void MenuDownload(TamselCore::ToolId tool) override {
        calls << TamselTest::toolCall("MenuDownload", tool);
    }
    void SetupToolbars() override {
        calls << QStringLiteral("SetupToolbars, dialog %1")
                     .arg(dialog && dialog->isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden"));
    }
    QString GetCurrentPageKey() override { return currentPageKey; }
    int OpenDocumentCount() override { return documents; }
    void ColorCodeSourceViews() override { calls << QStringLiteral("ColorCodeSourceViews"); }
    void UpdatePageExplorer(const QString& pageKey) override {
        calls << QStringLiteral("UpdatePageExplorer ") + pageKey;
    }
    void UpdateDownloadTimePanel() override { calls << QStringLiteral("UpdateDownloadTimePanel"); }
    void SetSnapToGrid(qint32 x, qint32 y) override {
        calls << QStringLiteral("SetSnapToGrid %1 %2").arg(x).arg(y);
    }
    cvColor::ColorPicker& Picker() override { return picker; }

    // The calls after loading, without the frame pictures.
    QStringList applied() const {
        // Loading asks for many pictures, which would bury the calls that matter; the others keep
        // their order.
        QStringList list;
        for (const QString& call : calls)
            if (!call.startsWith(QLatin1String("FramePicture")))
                list << call;
        return list;
    }
};
