#pragma once

#include "ElementDialogFixture.h"

#include "cvColor/ColorPicker.h"
#include "dialogs/page/frmPage.h"

#include <QList>
#include <QPair>
#include <QString>
#include <memory>

namespace PageDialogTesting {

// The program's page editor with the link updates recorded.
class LinkUpdateRecorder : public TamselStartup::AppPageEditorHost {
public:
    void UpdateLinksInProject(const QString& oldPath, const QString& newPath) override {
        linkUpdates << qMakePair(oldPath, newPath);
    }
    QList<QPair<QString, QString>> linkUpdates;
};

// What the program's services recorded: the help and the link updates.
struct Recording {
    QList<qint16>& help;
    QList<QPair<QString, QString>>& linkUpdates;
};

// A web site whose root holds index.htm ("Home Page", the default page), about.htm and a closed
// page links.htm that links to both pages of the folder Products; Products holds index.htm (its
// default page), news.htm and a stray page_1.htm that no page owns.
class PageDialogTest : public EditorTesting::EditorTest {
protected:
    static inline const QString kRootHome = QStringLiteral("W0001P0001");
    static inline const QString kAbout = QStringLiteral("W0001P0002");
    static inline const QString kLinks = QStringLiteral("W0001P0003");
    static inline const QString kProducts = QStringLiteral("W0001F0001");
    static inline const QString kProductsHome = QStringLiteral("W0001F0001P0001");
    static inline const QString kNews = QStringLiteral("W0001F0001P0002");

    void SetUp() override;
    void TearDown() override;
    std::unique_ptr<TamselStartup::AppServices> makeServices() override;
    Recording recording() const {
        return {static_cast<ElementDialogTesting::HelpRecorder&>(services->application()).help,
                static_cast<LinkUpdateRecorder&>(services->pageEditor()).linkUpdates};
    }

    // Writes the page's file anew with the HTML.
    void rewritePage(const QString& key, const QByteArray& html);
    // Opens the page in its editor (it becomes the current page) and the dialog on it, shown.
    TamselDialogs::frmPage& openDialog(const QString& key);
    // The dialog on the current page, made anew.
    TamselDialogs::frmPage& reopenDialog();
    TamselDialogs::frmPage& dialog() { return *m_dialog; }
    // OK, and whether the dialog closed.
    bool pressOK();
    // The page's document in its editor.
    Platform::Html::DocumentPtr documentOf(const QString& key);
    // An attribute of the page's BODY, "(none)" when it is absent.
    QString bodyAttribute(const QString& key, const QString& name);
    QString path(const QString& relative) const { return preview() + QLatin1Char('/') + relative; }

    cvColor::ColorPicker picker;

private:
    std::unique_ptr<TamselDialogs::frmPage> m_dialog;
};

} // namespace PageDialogTesting
