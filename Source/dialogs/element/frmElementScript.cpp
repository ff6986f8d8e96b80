/*
 * Collects script code and a language and wraps the code as HTML. Choosing a language runs
 * optLanguage_Click, which stores the index in the Tag property of fraLanguage; LanguageIndex
 * reads it back for the readiness check and for HTML. Edits to the code or to the language name
 * run txtScript_Change, which enables or disables cmdOK[0]. The markup is built from the current
 * controls on demand.
 */
#include "frmElementScript.h"

#include "core/HelpTopics.h"
#include "dialogs/common/HtmlValues.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace TamselDialogs {

frmElementScript::frmElementScript(QWidget* parent) : ElementDialog(parent) {
    setWindowTitle(QStringLiteral("Script Properties"));
    SetHelpContextID(TamselCore::HelpTopic::Script);

    auto* tabMain = new QTabWidget(this);
    auto* general = new QWidget(tabMain);
    tabMain->addTab(general, QStringLiteral("General"));

    fraLanguage = new QGroupBox(QStringLiteral("Language"), general);
    auto* languageRow = new QHBoxLayout(fraLanguage);
    const char* const languages[] = {"&VBScript", "&JavaScript", "&Other"};
    for (int i = 0; i < 3; ++i) {
        optLanguage[i] = new QRadioButton(QString::fromLatin1(languages[i]), fraLanguage);
        languageRow->addWidget(optLanguage[i]);
        // A change of language toggles two buttons, one off and one on; acting on the one going on
        // runs the handler once.
        connect(optLanguage[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                optLanguage_Click(i);
        });
    }
    txtOther = new QLineEdit(fraLanguage);
    txtOther->setMaxLength(25);
    languageRow->addWidget(txtOther);
    chkServer = new QCheckBox(QStringLiteral("&Run script on server"), general);

    txtScript = new QPlainTextEdit(general);
    txtScript->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    txtScript->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtScript->setTabChangesFocus(true);
    txtScript->setMinimumSize(380, 160);
    auto* lblScript = new QLabel(QStringLiteral("&Script:"), general);
    lblScript->setBuddy(txtScript);

    auto* generalLayout = new QVBoxLayout(general);
    generalLayout->addWidget(fraLanguage);
    generalLayout->addWidget(chkServer);
    generalLayout->addWidget(lblScript);
    generalLayout->addWidget(txtScript);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabMain);
    layout->addLayout(makeButtonRow());

    connect(txtOther, &QLineEdit::textChanged, this, [this] { txtScript_Change(); });
    connect(txtScript, &QPlainTextEdit::textChanged, this, [this] { txtScript_Change(); });
    // This fires toggled and so runs optLanguage_Click, which touches chkServer, txtOther,
    // txtScript and cmdOK; it must come after they exist.
    optLanguage[0]->setChecked(true);
    txtScript_Change();
    txtScript->setFocus();
    setFixedSize(sizeHint());
}

void frmElementScript::optLanguage_Click(int index) {
    chkServer->setEnabled(index == 0);
    txtOther->setEnabled(index == 2);
    fraLanguage->setProperty("Tag", QString::number(index));
    // Moving to or from Other changes whether an empty language name blocks insertion.
    txtScript_Change();
}

int frmElementScript::LanguageIndex() const {
    return fraLanguage->property("Tag").toInt();
}

void frmElementScript::txtScript_Change() {
    // Blank code, or Other with a blank name, is not ready: cmdOK[0] is disabled and cmdOK[1]
    // becomes the default, so Enter cannot insert an empty script.
    const bool ready = !txtScript->toPlainText().trimmed().isEmpty() &&
                       (LanguageIndex() != 2 || !txtOther->text().trimmed().isEmpty());
    cmdOK[0]->setEnabled(ready);
    cmdOK[0]->setDefault(ready);
    cmdOK[1]->setDefault(!ready);
}

QString frmElementScript::HTML() const {
    const int index = LanguageIndex();
    const QString script = txtScript->toPlainText().trimmed();
    // The server box keeps its tick while disabled, so the index is tested too: a tick left over
    // from VBScript has no effect on JavaScript.
    if (index == 0 && chkServer->isChecked())
        return QStringLiteral("<BR><%") + script + QStringLiteral("%>\r\n");
    const QString language = index == 0   ? QStringLiteral("VBScript")
                             : index == 1 ? QStringLiteral("JavaScript")
                                          : txtOther->text();
    // For JavaScript the added // puts the closing comment marker behind a line comment, so that
    // it is not read as code.
    return QStringLiteral("<BR><script language=") + QuotedAttributeValue(language) +
           QStringLiteral("><!-- ") + script + (index == 1 ? QStringLiteral(" //") : QString()) +
           QStringLiteral(" --></script>\r\n");
}

} // namespace TamselDialogs
