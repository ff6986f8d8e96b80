#pragma once

#include "Platform/Html/HtmlEditor.h"
#include "project/DocumentWindow.h"
#include "project/ProgramObjects.h"
#include "project/ProjectItems.h"

#include <QString>
#include <QVBoxLayout>
#include <QWidget>

namespace TamselTest {

// A page's editor window as the status bar and printing see it: a shown window with a caption
// and a real editing control, the open window of its page key and the current page while it
// lives. Header only: the test programs that use it link the project and the engine layer.
class PageWindow : public QWidget, public TamselProject::DocumentWindow {
public:
    PageWindow(const QString& key, const QString& caption) : m_key(key) {
        setWindowTitle(caption);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        editor = new Platform::Html::HtmlEditor(this);
        layout->addWidget(editor);
        resize(800, 600);
        show();
        TamselProject::ProgramObjects::instance().Documents().Add(this, key);
        TamselProject::SetCurrentPageKey(key);
    }
    ~PageWindow() override {
        TamselProject::ProgramObjects::instance().Documents().Remove(this);
        if (TamselProject::GetCurrentPageKey() == m_key)
            TamselProject::SetCurrentPageKey(QString());
    }

    // Loads the page file and waits until it is shown.
    void load(const QString& path) {
        editor->LoadDocument(path);
        editor->waitWhileBusy();
    }

    QString Tag() const override { return m_key; }
    void Hide() override { hide(); }
    void NewDocument() override { editor->NewDocument(); }
    bool Busy() const override { return editor->Busy(); }
    void Unload() override {}
    Platform::Html::HtmlEditor* DHTMLEditor() override { return editor; }

    Platform::Html::HtmlEditor* editor = nullptr;

private:
    QString m_key;
};

} // namespace TamselTest
