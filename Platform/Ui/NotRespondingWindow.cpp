/*
 * Builds an application-modal window with a notice and two buttons, and turns the ways of
 * answering it into two signals. It runs no event loop, so showing it returns at once and the
 * owner hears the choice later. The buttons, Enter and Esc emit their signal and leave the window
 * open; hiding it is up to the owner.
 */
#include "NotRespondingWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace Platform::Ui {

namespace {

// Rebuilds the whole notice, so a new name replaces the old one completely; without a name the
// sentence starts with "A page".
QString noticeText(const QString& name) {
    const QString page =
        name.isEmpty() ? QStringLiteral("A page") : QStringLiteral("The page '%1'").arg(name);
    return page +
           QStringLiteral(
               " is not responding, and the program waits for it.\n\n"
               "You can wait for it to answer, or stop the page. Stopping it ends the browser engine's "
               "process that shows it: changes the page has not reported yet are lost, and its window "
               "says what is kept of it and offers to load it again.");
}

} // namespace

// Qt::Dialog makes this a window of its own although it has a parent; without the flag it would be
// laid inside the parent.
NotRespondingWindow::NotRespondingWindow(QWidget* parent) : QWidget(parent, Qt::Dialog) {
    setObjectName(QStringLiteral("frmNotResponding"));
    setWindowTitle(QApplication::applicationDisplayName());
    setWindowModality(Qt::ApplicationModal);
    auto* icon = new QLabel(this);
    const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).pixmap(size, size));
    icon->setAlignment(Qt::AlignTop);
    m_text = new QLabel(noticeText(QString()), this);
    m_text->setObjectName(QStringLiteral("lblNotResponding"));
    m_text->setWordWrap(true);
    // The notice contains the page's name, and a name with tags in it must appear as written
    // instead of being formatted.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setMinimumWidth(360);
    m_wait = new QPushButton(QStringLiteral("&Wait"), this);
    m_wait->setObjectName(QStringLiteral("cmdWait"));
    m_wait->setDefault(true);
    m_stop = new QPushButton(QStringLiteral("&Stop Page"), this);
    m_stop->setObjectName(QStringLiteral("cmdStopPage"));
    m_stop->setAutoDefault(false);
    connect(m_wait, &QPushButton::clicked, this, &NotRespondingWindow::waitChosen);
    connect(m_stop, &QPushButton::clicked, this, &NotRespondingWindow::stopChosen);

    auto* top = new QHBoxLayout;
    top->addWidget(icon);
    top->addWidget(m_text, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_wait);
    buttons->addWidget(m_stop);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    // Ties the window's size to its content, so it adapts when another page name changes the
    // length of the notice, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void NotRespondingWindow::setPageName(const QString& name) {
    m_text->setText(noticeText(name));
}

QString NotRespondingWindow::text() const {
    return m_text->text();
}

// Closed by the user, the window says to go on waiting; hidden by its owner, it says nothing.
void NotRespondingWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    if (event->spontaneous())
        emit waitChosen();
}

void NotRespondingWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        emit waitChosen();
        return;
    }
    // Default buttons react to Enter from elsewhere only within a QDialog, and this is a plain
    // QWidget, so the key is handled here. It follows the focus: Stop Page must have it to be
    // chosen, and with the focus anywhere else, or nowhere, Enter means Wait.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier) {
        if (QWidget* focused = focusWidget(); focused == m_stop)
            emit stopChosen();
        else
            emit waitChosen();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace Platform::Ui
