#pragma once

#include "support/ActiveWindow.h"
#include "support/HtmlTestSupport.h"
#include "support/ModalWatchdog.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

// Menus used as the user uses them: the menu bar's title clicked, then each entry down to the
// command.
namespace MenuClicks {

// The visible action of the menu (or menu bar) whose text is the caption, or nullptr.
inline QAction* entry(QWidget* menu, const QString& caption) {
    for (QAction* action : menu->actions())
        if (action->isVisible() && action->text() == caption)
            return action;
    return nullptr;
}

// A click on the action of the menu or menu bar; a click on an entry that opens a sub-menu shows
// that sub-menu, which is returned.
inline QMenu* click(QWidget* menu, QAction* action) {
    QRect place;
    if (auto* bar = qobject_cast<QMenuBar*>(menu))
        place = bar->actionGeometry(action);
    else
        place = qobject_cast<QMenu*>(menu)->actionGeometry(action);
    EXPECT_TRUE(place.isValid()) << action->text().toStdString();
    QTest::mouseMove(menu, place.center());
    QTest::mouseClick(menu, Qt::LeftButton, {}, place.center());
    if (QMenu* sub = action->menu()) {
        EXPECT_TRUE(HtmlTest::waitUntil([&] { return sub->isVisible(); })) << action->text().toStdString();
        return sub;
    }
    return nullptr;
}

// Opens the menus of the path from the menu bar ("&Insert", "Auto&Text") and gives the last one
// shown, nullptr (and a failure) when an entry is missing.
inline QMenu* open(QMenuBar* bar, const QStringList& path) {
    QWidget* menu = bar;
    QMenu* shown = nullptr;
    for (const QString& caption : path) {
        QAction* action = entry(menu, caption);
        EXPECT_NE(action, nullptr) << caption.toStdString();
        if (!action)
            return nullptr;
        shown = click(menu, action);
        EXPECT_NE(shown, nullptr) << caption.toStdString();
        if (!shown)
            return nullptr;
        menu = shown;
    }
    return shown;
}

// The entry at the end of the path, the menus before it opened; nullptr when it is missing.
inline QAction* find(QMenuBar* bar, const QStringList& path, QMenu** menu = nullptr) {
    QMenu* shown = open(bar, path.mid(0, path.size() - 1));
    if (menu)
        *menu = shown;
    return shown ? entry(shown, path.last()) : nullptr;
}

// Chooses the entry at the end of the path, as a click; false when it is missing or disabled.
inline bool choose(QMenuBar* bar, const QStringList& path) {
    QMenu* menu = nullptr;
    QAction* action = find(bar, path, &menu);
    if (!action || !action->isEnabled()) {
        if (menu)
            menu->close();
        return false;
    }
    click(menu, action);
    return true;
}

// Runs act on the first modal dialog of type Dialog once it is the active window; a dialog act
// leaves open fails the test and is cancelled. Lives as long as the object.
template <typename Dialog> class WhenModal {
public:
    explicit WhenModal(std::function<void(Dialog&)> act) : m_act(std::move(act)) {
        QObject::connect(&m_poll, &QTimer::timeout, &m_poll, [this] {
            auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            if (m_acted || !dialog || !dialog->isVisible())
                return;
            m_acted = true;
            m_poll.stop();
            {
                const TamselTest::ModalWatchdog::Driving driving(dialog);
                EXPECT_TRUE(TamselTest::makeActiveWindow(dialog));
                m_act(*dialog);
            }
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the dialog stayed open";
                dialog->reject();
            }
        });
        m_poll.start(10);
    }
    bool acted() const { return m_acted; }

private:
    std::function<void(Dialog&)> m_act;
    QTimer m_poll;
    bool m_acted = false;
};

} // namespace MenuClicks
