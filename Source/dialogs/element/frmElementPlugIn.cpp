/*
 * Builds the form for a browser plug-in and turns it into one EMBED element. The constructor lays
 * out the controls and sets the starting numbers; the base dialog then gets the markup through
 * BuildHTML, which forwards to HTML. HTML reads the controls afresh at each call and changes none
 * of them, so nothing has to be kept in step between edits.
 */
#include "frmElementPlugIn.h"

#include "core/HelpTopics.h"
#include "dialogs/common/DialogControls.h"
#include "dialogs/common/DialogLists.h"
#include "dialogs/common/HtmlValues.h"
#include "dialogs/common/UpDown.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace TamselDialogs {

namespace {} // namespace

frmElementPlugIn::frmElementPlugIn(QWidget* parent) : ElementDialog(parent) {
    setWindowTitle(QStringLiteral("Plug-In Properties"));
    SetHelpContextID(TamselCore::HelpTopic::PlugIn);

    auto* tabMain = new QTabWidget(this);
    auto* general = new QWidget(tabMain);
    tabMain->addTab(general, QStringLiteral("General"));

    txtSource = new QLineEdit(general);
    txtSource->setMinimumWidth(280);
    txtMessage = new QLineEdit(general);
    chkHide = new QCheckBox(QStringLiteral("Hi&de Plug-In"), general);

    QGroupBox* fraSize = MakeSizeFrame(general, txtSize, updSize);
    QGroupBox* fraLayout = MakeLayoutFrame(general, txtLayout, updLayout, cboAlignment);
    // The three layout numbers start at 0 instead of blank, so hspace, vspace and border have a
    // value from the start.
    for (QLineEdit* box : txtLayout)
        box->setText(QStringLiteral("0"));

    auto* generalGrid = new QGridLayout(general);
    generalGrid->addWidget(MakeBuddyLabel("&Source:", txtSource, general), 0, 0);
    generalGrid->addWidget(txtSource, 0, 1);
    generalGrid->addWidget(MakeBuddyLabel("No Plug-In &Message:", txtMessage, general), 1, 0);
    generalGrid->addWidget(txtMessage, 1, 1);
    generalGrid->addWidget(chkHide, 2, 0, 1, 2);
    auto* frames = new QHBoxLayout;
    frames->addWidget(fraSize);
    frames->addWidget(fraLayout);
    generalGrid->addLayout(frames, 3, 0, 1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabMain);
    layout->addLayout(makeButtonRow());
    txtSource->setFocus();
    // The size hint is taken last, once the layouts hold their contents, because the window cannot
    // be resized afterwards.
    setFixedSize(sizeHint());
}

QString frmElementPlugIn::HTML() const {
    // The file's address: blanks, "#" and the like encoded, so the whole path stays one address.
    const QString address = QUrl::fromLocalFile(txtSource->text().trimmed()).toString(QUrl::FullyEncoded);
    // Entry 0 stands for no alignment, so its text must not reach the markup.
    const QString align = cboAlignment->currentIndex() == 0 ? QString() : cboAlignment->currentText();
    return QStringLiteral("<embed src=") +
           QuotedAttributeValue(address.isEmpty() ? QStringLiteral("file://") : address) +
           QStringLiteral(" id=PlugIn") + AttributePart(QStringLiteral("align"), align) +
           QStringLiteral(" width=") + ObjectSizeValue(txtSize[0]->text()) + QStringLiteral(" height=") +
           ObjectSizeValue(txtSize[1]->text()) +
           AttributePart(QStringLiteral("hspace"), txtLayout[0]->text()) +
           AttributePart(QStringLiteral("vspace"), txtLayout[1]->text()) +
           AttributePart(QStringLiteral("border"), txtLayout[2]->text()) + QStringLiteral("></embed>");
}

} // namespace TamselDialogs
