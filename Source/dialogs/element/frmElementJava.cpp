/*
 * Edits a Java applet's source, size, layout, parameters and fallback message, and turns them into
 * markup. FillFrom reads an existing applet into the controls, splitting its content into
 * parameter rows and message; cmdMeta_Click changes the rows. Commit then either inserts the text
 * from HTML() or hands the selected element to RewriteElement. Both ways rest on sourceAccepted,
 * which must pass before the source is chopped for the id, and both join parametersHTML() with the
 * message again.
 */
#include "frmElementJava.h"

#include "NameValueTarget.h"
#include "dialogs/common/DialogControls.h"
#include "dialogs/common/DialogLists.h"
#include "dialogs/common/ElementAttributes.h"
#include "dialogs/common/HtmlValues.h"
#include "dialogs/common/UpDown.h"
#include "frmNameValue.h"

#include "Platform/ErrorNumbers.h"
#include "Platform/Html/Element.h"
#include "Platform/Html/ElementCollection.h"
#include "Platform/Ui/ModalDialogs.h"
#include "core/CBrand.h"
#include "core/HelpTopics.h"
#include "core/LogError.h"
#include "editor/ElementInsertion.h"
#include "editor/SelectedElement.h"
#include "project/PageEditorHost.h"
#include "project/ProjectItems.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using Platform::Html::ElementPtr;

namespace TamselDialogs {

namespace {

const QString kClassEnding = QStringLiteral("class");
// One more than the suffix tested above, as it counts the dot. A source of just "class" has 5
// characters, so it passes the ending test but is too short to chop.
constexpr qsizetype kClassFileEnding = 6; // ".class"

} // namespace

frmElementJava::frmElementJava(QWidget* parent) : ElementDialog(parent) {
    setWindowTitle(QStringLiteral("Java Applet Properties"));
    SetHelpContextID(TamselCore::HelpTopic::Applet);

    auto* tabMain = new QTabWidget(this);
    auto* general = new QWidget(tabMain);
    auto* other = new QWidget(tabMain);
    tabMain->addTab(general, QStringLiteral("General"));
    tabMain->addTab(other, QStringLiteral("Other"));

    txtSource = new QLineEdit(general);
    txtSource->setMinimumWidth(260);
    txtBaseURL = new QLineEdit(general);
    txtMessage = new QLineEdit(general);

    QGroupBox* fraSize = MakeSizeFrame(general, txtSize, updSize);
    QGroupBox* fraLayout = MakeLayoutFrame(general, txtLayout, updLayout, cboAlignment);
    // A new applet starts with zero spacing; FillFrom overwrites both boxes.
    for (QLineEdit* box : txtLayout)
        box->setText(QStringLiteral("0"));

    auto* generalGrid = new QGridLayout(general);
    generalGrid->addWidget(MakeBuddyLabel("&Source:", txtSource, general), 0, 0);
    generalGrid->addWidget(txtSource, 0, 1);
    generalGrid->addWidget(MakeBuddyLabel("&Base URL:", txtBaseURL, general), 1, 0);
    generalGrid->addWidget(txtBaseURL, 1, 1);
    generalGrid->addWidget(MakeBuddyLabel("No Java &Message:", txtMessage, general), 2, 0);
    generalGrid->addWidget(txtMessage, 2, 1);
    auto* frames = new QHBoxLayout;
    frames->addWidget(fraSize);
    frames->addWidget(fraLayout);
    generalGrid->addLayout(frames, 3, 0, 1, 2);

    auto* fraParameters = new QGroupBox(QStringLiteral("Parameters"), other);
    lvwParameters = new QTreeWidget(fraParameters);
    lvwParameters->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Value")});
    lvwParameters->setRootIsDecorated(false);
    // The rows stay sorted by the column chosen in the header, at first by name. parametersHTML()
    // walks them in that order, so the PARAMs are written in list order and not in the order the
    // page had them.
    lvwParameters->setSortingEnabled(true);
    lvwParameters->sortByColumn(0, Qt::AscendingOrder);
    lvwParameters->header()->resizeSection(0, 157);
    lvwParameters->header()->resizeSection(1, 67);
    auto* buttons = new QVBoxLayout;
    const char* const metaCaptions[] = {"A&dd...", "&Modify...", "&Delete"};
    for (int i = 0; i < 3; ++i) {
        cmdMeta[i] = new QPushButton(QString::fromLatin1(metaCaptions[i]), fraParameters);
        // Push buttons in a dialog are auto-default otherwise, and Enter in a text box could then
        // press Add.
        cmdMeta[i]->setAutoDefault(false);
        buttons->addWidget(cmdMeta[i]);
        // The lambda copies i, as the loop variable is gone by the time of a click.
        connect(cmdMeta[i], &QPushButton::clicked, this, [this, i] { cmdMeta_Click(i); });
    }
    buttons->addStretch();
    auto* parameterRow = new QHBoxLayout(fraParameters);
    parameterRow->addWidget(lvwParameters);
    parameterRow->addLayout(buttons);
    auto* otherLayout = new QVBoxLayout(other);
    otherLayout->addWidget(fraParameters);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabMain);
    layout->addLayout(makeButtonRow());
    txtSource->setFocus();
    setFixedSize(sizeHint());
}

// Needs a non-null element and an empty parameter list, since rows are appended and nothing is
// cleared first.
void frmElementJava::FillFrom(const ElementPtr& element) {
    txtSource->setText(AttributeText(element, "code"));
    txtBaseURL->setText(AttributeText(element, "codebase"));
    txtLayout[0]->setText(AttributeText(element, "hspace"));
    txtLayout[1]->setText(AttributeText(element, "vspace"));
    txtSize[0]->setText(AttributeText(element, "width"));
    txtSize[1]->setText(AttributeText(element, "height"));
    SelectEntryByText(cboAlignment, AttributeText(element, "align"));
    // The PARAMs become rows; the rest of the content is the message.
    QString message = element->innerHTML();
    for (const ElementPtr& child : element->children().toList()) {
        if (child->tagName() != QLatin1String("PARAM"))
            continue;
        auto* row = new QTreeWidgetItem(lvwParameters);
        row->setText(0, AttributeText(child, "name"));
        row->setText(1, AttributeText(child, "value"));
        const QString tag = child->outerHTML();
        // The PARAM is cut out of the message where its own markup occurs there word for word;
        // otherwise the message is left as it is. Content of one PARAM followed by "No Java"
        // leaves "No Java". Two identical PARAMs both go, as each pass removes the first one still
        // left.
        const qsizetype at = message.indexOf(tag);
        if (at >= 0)
            message.remove(at, tag.size());
    }
    txtMessage->setText(message);
}

void frmElementJava::cmdMeta_Click(int index) {
    QTreeWidgetItem* selected = lvwParameters->currentItem();
    // Add needs no row, while Modify and Delete do nothing without a current one.
    if (index > 0 && !selected)
        return;
    if (index == 2) {
        // No is the default button, so Enter keeps the row. Deleting a QTreeWidgetItem also takes
        // it out of its tree.
        if (Platform::Ui::msgBox(QStringLiteral("Are you sure you want to delete this Parameter?"),
                                 Platform::Ui::vbYesNo | Platform::Ui::vbQuestion |
                                     Platform::Ui::vbDefaultButton2,
                                 QStringLiteral("Remove Parameter"), this) == Platform::Ui::vbYes)
            delete selected;
        return;
    }
    frmNameValue dialog(this);
    dialog.setWindowTitle(index == 0 ? QStringLiteral("Add Parameter") : QStringLiteral("Modify Parameter"));
    dialog.SetTag(index == 0 ? QStringLiteral("11") : QStringLiteral("12"));
    // The dialog takes ownership of the target and reaches the list through it; nothing is read
    // back here after exec().
    dialog.SetTarget(std::make_unique<ListViewTarget>(lvwParameters));
    if (index == 1) {
        dialog.txtName->setText(selected->text(0));
        dialog.txtValue->setText(selected->text(1));
    }
    dialog.exec();
}

bool frmElementJava::sourceAccepted() const {
    const QString source = txtSource->text().trimmed();
    // The comparison is case-sensitive, and a mismatch is rejected without a log entry.
    if (!source.endsWith(kClassEnding))
        return false;
    // chopped() must not be asked for more characters than the string has, so shorter sources stop
    // here.
    if (source.size() < kClassFileEnding) {
        TamselCore::LogError(Platform::ErrorNumbers::InvalidProcedureCall,
                             QStringLiteral("ElementJava.cmdOK_Click"),
                             QStringLiteral("The source \"%1\" holds no class name.").arg(source));
        return false;
    }
    return true;
}

QString frmElementJava::parametersHTML() const {
    QString html;
    for (int i = 0; i < lvwParameters->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = lvwParameters->topLevelItem(i);
        html += QStringLiteral("<param name=") + QuotedAttributeValue(row->text(0)) +
                QStringLiteral(" value=") + QuotedAttributeValue(row->text(1)) + QLatin1Char('>');
    }
    return html;
}

std::optional<QString> frmElementJava::HTML() const {
    if (!sourceAccepted())
        return std::nullopt;
    // Trimmed in the same way as in sourceAccepted(), so the length checked there holds for
    // chopped(): "Hello.class" gives the id "Hello".
    const QString source = txtSource->text().trimmed();
    // Entry 0 stands for no alignment and yields an empty value.
    const QString align = cboAlignment->currentIndex() == 0 ? QString() : cboAlignment->currentText();
    return QStringLiteral("<applet code=") + QuotedAttributeValue(source) + QStringLiteral(" codebase=") +
           QuotedAttributeValue(txtBaseURL->text().trimmed()) +
           AttributePart(QStringLiteral("id"), source.chopped(kClassFileEnding)) +
           AttributePart(QStringLiteral("align"), align) + QStringLiteral(" width=") +
           ObjectSizeValue(txtSize[0]->text()) + QStringLiteral(" height=") +
           ObjectSizeValue(txtSize[1]->text()) +
           AttributePart(QStringLiteral("hspace"), txtLayout[0]->text()) +
           AttributePart(QStringLiteral("vspace"), txtLayout[1]->text()) + QStringLiteral(" viewastext>") +
           parametersHTML() + txtMessage->text() + QStringLiteral("</applet>");
}

// A source that names no class file closes the dialog without writing anything.
bool frmElementJava::Commit() {
    // Mode 1 inserts a new applet; any other mode rewrites the selected one.
    if (TamselEditor::GetDialogMode() != 1)
        return sourceAccepted()
                   ? RewriteElement(TamselEditor::GetValidElement(TamselEditor::SelectedElement()))
                   : true;
    // Built before anything is shown, so a rejected source ends here without the message or the
    // attachments page.
    const std::optional<QString> html = HTML();
    if (!html)
        return true;
    Platform::Ui::msgBox(QStringLiteral("Please choose dependant classes inorder to enable java applet."),
                         Platform::Ui::vbInformation, TamselCore::CBrand::instance().FormCaption(), this);
    TamselProject::pageEditorHost().ShowPageAttachments();
    TamselEditor::InsertHTMLAtCursor(TamselProject::GetCurrentPageKey(), *html);
    return true;
}

// Expects a source that sourceAccepted() has passed, as Commit ensures; the id is chopped without
// a further check. A null element counts as done and nothing is written.
bool frmElementJava::RewriteElement(const ElementPtr& element) {
    if (!element)
        return true;
    const QString source = txtSource->text().trimmed();
    element->setAttribute(QStringLiteral("code"), source);
    element->setAttribute(QStringLiteral("codebase"), txtBaseURL->text().trimmed());
    SetOrRemoveAttribute(element, QStringLiteral("id"), source.chopped(kClassFileEnding));
    SetOrRemoveAttribute(element, QStringLiteral("align"),
                         cboAlignment->currentIndex() == 0 ? QString() : cboAlignment->currentText());
    // An empty box falls back to 125px, so width and height are set in either case.
    element->setAttribute(QStringLiteral("width"),
                          txtSize[0]->text().isEmpty() ? QStringLiteral("125px") : txtSize[0]->text());
    element->setAttribute(QStringLiteral("height"),
                          txtSize[1]->text().isEmpty() ? QStringLiteral("125px") : txtSize[1]->text());
    SetOrRemoveAttribute(element, QStringLiteral("hspace"), txtLayout[0]->text());
    SetOrRemoveAttribute(element, QStringLiteral("vspace"), txtLayout[1]->text());
    // Replaces the whole content: the PARAMs from the list first, then the message as markup,
    // matching how FillFrom took it from innerHTML.
    element->setInnerHTML(parametersHTML() + txtMessage->text());
    return true;
}

} // namespace TamselDialogs
