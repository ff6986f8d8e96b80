/*
 * Builds a centred message with a button below it and passes the button's click on as the
 * loadAgain signal; the loading itself is left to whoever connects to it.
 */
#include "LostPageNotice.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace TamselEditor {

LostPageNotice::LostPageNotice(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("LostPageNotice"));
    // A child widget paints no background by default, so whatever lies beneath would show through.
    setAutoFillBackground(true);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("lblLostPage"));
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignCenter);
    // Markup characters in the text are shown as they are and not interpreted.
    m_text->setTextFormat(Qt::PlainText);
    m_loadAgain = new QPushButton(QStringLiteral("&Load the Page Again"), this);
    m_loadAgain->setObjectName(QStringLiteral("cmdLoadAgain"));
    m_loadAgain->setAutoDefault(false);
    connect(m_loadAgain, &QPushButton::clicked, this, &LostPageNotice::loadAgain);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->addStretch(1);
    layout->addWidget(m_text);
    layout->addSpacing(12);
    layout->addWidget(m_loadAgain, 0, Qt::AlignHCenter);
    layout->addStretch(1);
}

void LostPageNotice::setText(const QString& text) {
    m_text->setText(text);
}

QString LostPageNotice::text() const {
    return m_text->text();
}

} // namespace TamselEditor
