#include "ModalWatchdog.h"

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QMessageBox>
#include <gtest/gtest.h>

namespace TamselTest {

namespace {
ModalWatchdog* g_instance = nullptr;
} // namespace

ModalWatchdog* ModalWatchdog::instance() {
    return g_instance;
}

ModalWatchdog::~ModalWatchdog() {
    if (g_instance == this)
        g_instance = nullptr;
}

ModalWatchdog::ModalWatchdog(int limitMs, QObject* parent) : QObject(parent), m_limitMs(limitMs) {
    g_instance = this;
    connect(&m_timer, &QTimer::timeout, this, &ModalWatchdog::check);
    m_timer.start(100);
}

ModalWatchdog::Driving::Driving(QWidget* window)
    : m_watchdog(g_instance), m_window(window), m_oneWindow(window != nullptr) {
    if (!m_watchdog)
        return;
    if (m_oneWindow)
        m_watchdog->m_drivenWindows.append(m_window);
    else
        ++m_watchdog->m_driving;
}

ModalWatchdog::Driving::~Driving() {
    if (!m_watchdog)
        return;
    // A window deleted meanwhile left a null entry behind: that is the one removed.
    if (m_oneWindow)
        m_watchdog->m_drivenWindows.removeOne(m_window);
    else
        --m_watchdog->m_driving;
    m_watchdog->m_seenSince = QDateTime::currentMSecsSinceEpoch();
}

bool ModalWatchdog::driven(QWidget* modal) const {
    return m_driving > 0 || (modal && m_drivenWindows.contains(modal));
}

void ModalWatchdog::check() {
    look();
    emit checked();
}

void ModalWatchdog::look() {
    QWidget* modal = QApplication::activeModalWidget();
    // The window that tells of a page that does not answer goes with the wait that shows it, at
    // the latest at the wait's time limit: a slow page on a busy machine is no window left open.
    if (modal && modal->objectName() == QLatin1String("frmNotResponding"))
        modal = nullptr;
    if (modal != m_seen || driven(modal)) {
        m_seen = modal;
        m_seenSince = QDateTime::currentMSecsSinceEpoch();
        return;
    }
    if (!modal || QDateTime::currentMSecsSinceEpoch() - m_seenSince < m_limitMs)
        return;
    QString text;
    if (auto* box = qobject_cast<QMessageBox*>(modal))
        text = box->text();
    ADD_FAILURE() << "a modal window was left open: \"" << modal->windowTitle().toStdString() << "\" "
                  << text.toStdString();
    if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
    else
        modal->close();
    m_seen = nullptr;
}

} // namespace TamselTest
