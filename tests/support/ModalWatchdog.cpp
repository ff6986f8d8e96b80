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

ModalWatchdog::Driving::Driving() {
    if (g_instance)
        ++g_instance->m_driving;
}

ModalWatchdog::Driving::~Driving() {
    if (!g_instance)
        return;
    --g_instance->m_driving;
    g_instance->m_seenSince = QDateTime::currentMSecsSinceEpoch();
}

void ModalWatchdog::check() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal != m_seen || m_driving > 0) {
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
