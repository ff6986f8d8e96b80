/*
 * Runs the dialog that edits the style and the frames of a frames page. The model holds the style,
 * the records and the current frame; the controls show one frame at a time, and a change in them
 * is stored in that frame's record and drawn in the preview. The model's Loading flag is shared by
 * the handlers: while it is set, changes the code makes to the controls are not taken as edits.
 * RunFramesetDesigner shows the order of use: SetHTML, setTag, exec, then ExitMode and GetHtml.
 */
#include "frmFrames.h"

#include "FrameNumber.h"
#include "FrameStyles.h"
#include "FramesPreview.h"
#include "frmFrameSource.h"

#include "Platform/Ui/HelpKey.h"
#include "Platform/Ui/ModalDialogs.h"
#include "Platform/Ui/TreeWidgetView.h"
#include "core/FieldChecks.h"
#include "core/HelpTopics.h"
#include "dialogs/common/DialogControls.h"
#include "dialogs/common/DialogLists.h"
#include "dialogs/common/UpDown.h"
#include "editor/EditorHost.h"
#include "editor/PageDocuments.h"
#include "project/DialogButtons.h"
#include "project/ExplorerHost.h"
#include "project/ProgramObjects.h"
#include "project/ProjectLifeCycle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QValidator>

#include <functional>

using Platform::Ui::TreeWidgetView;
using TamselDialogs::GetSizeUnitName;
using TamselDialogs::UpDown;
using TamselEditor::editorHost;

namespace TamselFrames {

namespace {

constexpr qint16 kHelpContextID = TamselCore::HelpTopic::FramesetDesigner;

// A number box takes at most three typed characters; a longer value set from a page is kept
// and can be shortened. A change that would make it longer is refused and told.
class TypedLength : public QValidator {
public:
    TypedLength(QLineEdit* box, int length, std::function<void()> refused)
        : QValidator(box), m_box(box), m_length(length), m_refused(std::move(refused)) {}
    State validate(QString& input, int&) const override {
        // Text up to the limit passes whatever it says, so the box can be emptied for retyping and
        // can show the -1 of a "*" size. The range is checked elsewhere, when the value is stored
        // or committed.
        if (input.size() <= m_length || input.size() < m_box->text().size())
            return Acceptable;
        m_refused();
        return Invalid;
    }

private:
    QLineEdit* m_box;
    int m_length;
    std::function<void()> m_refused;
};

QLineEdit* NumberBox(QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setFixedWidth(48);
    return box;
}

// Takes the ASCII digits alone; QChar::isDigit would also let through the digits of other scripts.
bool IsDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

// The controls and their connections must exist first, because Form_Load fills the lists and
// relies on the row change to show the first style.
frmFrames::frmFrames(QWidget* parent) : QDialog(parent) {
    buildControls();
    Form_Load();
}

frmFrames::~frmFrames() = default;

void frmFrames::buildControls() {
    setWindowTitle(QStringLiteral("Frame Properties"));
    tabMain = new QTabWidget(this);
    auto* general = new QWidget(tabMain);
    tabMain->addTab(general, QStringLiteral("General"));

    Frame2 = new QGroupBox(QStringLiteral("Frame Style"), general);
    Label8 = new QLabel(QStringLiteral("S&tyle:"), Frame2);
    lstStyles = new QListWidget(Frame2);
    Label8->setBuddy(lstStyles);
    lstStyles->setFixedWidth(200);
    Label10 = new QLabel(QStringLiteral("&Click on frame to set properties:"), Frame2);
    Picture1 = new FramesPreview(Frame2);
    // A click here takes the focus from a number box, and losing it makes eventFilter check that
    // box's text.
    Picture1->setFocusPolicy(Qt::ClickFocus);
    Label10->setBuddy(Picture1);
    auto* styleLayout = new QGridLayout(Frame2);
    styleLayout->addWidget(Label8, 0, 0);
    styleLayout->addWidget(lstStyles, 1, 0);
    styleLayout->addWidget(Label10, 0, 1);
    styleLayout->addWidget(Picture1, 1, 1, Qt::AlignTop);

    fraProperties = new QGroupBox(QStringLiteral("Properties"), general);
    Label1 = new QLabel(QStringLiteral("&Filename:"), fraProperties);
    txtPage = new QLineEdit(fraProperties);
    // The source is changed through the chooser alone. Setting the text from code still emits
    // textChanged, and that is how a chosen source reaches the record.
    txtPage->setReadOnly(true);
    txtPage->setEnabled(false);
    cmdFrameSource = new QPushButton(QStringLiteral("..."), fraProperties);
    cmdFrameSource->setFixedWidth(32);
    Label1->setBuddy(cmdFrameSource);
    Label2 = new QLabel(QStringLiteral("&Size:"), fraProperties);
    txtSize = NumberBox(fraProperties);
    udSize = new UpDown(txtSize, 0, 999, fraProperties);
    cboSize = new QComboBox(fraProperties);
    Label3 = new QLabel(QStringLiteral("&Name:"), fraProperties);
    txtName = new QLineEdit(fraProperties);
    Label4 = new QLabel(QStringLiteral("S&crolling:"), fraProperties);
    cboScrolling = new QComboBox(fraProperties);
    chkResize = new QCheckBox(QStringLiteral("Resi&ze"), fraProperties);
    Label5 = new QLabel(QStringLiteral("Margin &Height:"), fraProperties);
    txtMarginHeight = NumberBox(fraProperties);
    udMarginHeight = new UpDown(txtMarginHeight, 0, 999, fraProperties);
    Label6 = new QLabel(QStringLiteral("Margin &Width:"), fraProperties);
    txtMarginWidth = NumberBox(fraProperties);
    udMarginWidth = new UpDown(txtMarginWidth, 0, 999, fraProperties);
    Label7 = new QLabel(QStringLiteral("&Borders:"), fraProperties);
    txtBorders = NumberBox(fraProperties);
    udBorders = new UpDown(txtBorders, 0, 999, fraProperties);
    Label2->setBuddy(txtSize);
    Label3->setBuddy(txtName);
    Label4->setBuddy(cboScrolling);
    Label5->setBuddy(txtMarginHeight);
    Label6->setBuddy(txtMarginWidth);
    Label7->setBuddy(txtBorders);
    udSize->setFieldName(QStringLiteral("Size"));
    udMarginHeight->setFieldName(QStringLiteral("Margin Height"));
    udMarginWidth->setFieldName(QStringLiteral("Margin Width"));
    udBorders->setFieldName(QStringLiteral("Borders"));
    // NumberBoxes hands out the four arrow controls, so all of them must have been created by now.
    for (UpDown* arrows : NumberBoxes())
        SetUpNumberBox(arrows);

    auto* grid = new QGridLayout(fraProperties);
    auto* source = new QHBoxLayout;
    source->addWidget(txtPage, 1);
    source->addWidget(cmdFrameSource);
    grid->addWidget(Label1, 0, 0);
    grid->addLayout(source, 0, 1, 1, 5);
    const auto number = [](QLineEdit* box, UpDown* arrows) {
        auto* row = new QHBoxLayout;
        row->setSpacing(0);
        row->addWidget(box);
        row->addWidget(arrows);
        row->addStretch();
        return row;
    };
    grid->addWidget(Label2, 1, 0);
    grid->addLayout(number(txtSize, udSize), 1, 1);
    grid->addWidget(cboSize, 1, 2);
    grid->addWidget(Label3, 2, 0);
    grid->addWidget(txtName, 2, 1, 1, 2);
    grid->addWidget(Label4, 3, 0);
    grid->addWidget(cboScrolling, 3, 1, 1, 2);
    grid->addWidget(chkResize, 4, 1, 1, 2);
    grid->addWidget(Label5, 1, 3);
    grid->addLayout(number(txtMarginHeight, udMarginHeight), 1, 4);
    grid->addWidget(Label6, 2, 3);
    grid->addLayout(number(txtMarginWidth, udMarginWidth), 2, 4);
    grid->addWidget(Label7, 3, 3);
    grid->addLayout(number(txtBorders, udBorders), 3, 4);

    auto* page = new QVBoxLayout(general);
    page->addWidget(Frame2);
    page->addWidget(fraProperties);

    QHBoxLayout* buttons = TamselProject::makeOkCancelHelpRow(this, cmdOK, cmdHelp);
    cmdOK[0]->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabMain);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // These signals also fire when code changes a control, not just the user. Both handlers
    // therefore test Loading first, and code that fills the controls must set it.
    connect(lstStyles, &QListWidget::currentRowChanged, this, [this] { lstStyles_Click(); });
    for (QLineEdit* box : {txtSize, txtName, txtPage, txtBorders, txtMarginHeight, txtMarginWidth})
        connect(box, &QLineEdit::textChanged, this, [this] { propertyChanged(); });
    for (QComboBox* list : {cboSize, cboScrolling})
        connect(list, &QComboBox::currentIndexChanged, this, [this] { propertyChanged(); });
    connect(chkResize, &QCheckBox::stateChanged, this, [this] { propertyChanged(); });
    connect(Picture1, &FramesPreview::pressed, this, [this](QPoint point) { Picture1_MouseDown(point); });
    connect(cmdFrameSource, &QPushButton::clicked, this, [this] { cmdFrameSource_Click(); });
    connect(cmdOK[0], &QPushButton::clicked, this, [this] { cmdOK_Click(0); });
    connect(cmdOK[1], &QPushButton::clicked, this, [this] { cmdOK_Click(1); });
    connect(cmdHelp, &QPushButton::clicked, this, [] { editorHost().ShowHelp(kHelpContextID); });
    Platform::Ui::SetHelpKey(this, [] { editorHost().ShowHelp(kHelpContextID); });
}

void frmFrames::Form_Load() {
    // Stays 0 unless OK is clicked, so closing the dialog by Escape or the window frame counts as
    // Cancel.
    m_exitMode = 0;
    // SetHTML selects a style by row as style - 1, so the styles must be added in number order,
    // starting with style 1 in row 0.
    for (int style = kFirstStyle; style <= kLastStyle; ++style) {
        auto* item = new QListWidgetItem(FrameStyleName(style), lstStyles);
        item->setData(Qt::UserRole, style);
    }
    // The position of an entry is the value kept in the record: 0 yes, 1 no, 2 auto, the same
    // numbers GetFrameScrolling writes out. Reordering the entries would change the meaning of
    // stored values.
    cboScrolling->addItems({QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Auto")});
    cboSize->addItems({GetSizeUnitName(0), GetSizeUnitName(1)});
    m_model.setCurrentFrame(1);
    // Comes last because the row change runs lstStyles_Click, which shows frame 1 and needs both
    // combo boxes filled.
    lstStyles->setCurrentRow(0);
}

void frmFrames::lstStyles_Click() {
    const QListWidgetItem* item = lstStyles->currentItem();
    // The item is null when the row is set to -1, as SetHTML does for a page without a known
    // style.
    if (m_model.Loading() || !item)
        return;
    // The style goes into the model first: the three calls after it read it to enable the
    // controls, draw the preview and decide whether the size can be edited.
    m_model.ApplyStyle(item->data(Qt::UserRole).toInt());
    EnableForStyle();
    RefreshFramesPreview();
    ShowFrameProperties(1);
}

void frmFrames::propertyChanged() {
    if (m_model.Loading())
        return;
    // Stores all the controls, not just the changed one. This is correct only while every control
    // shows the current frame, so a frame has to be loaded into them as a whole with Loading set.
    StoreFrameProperty(m_model.CurrentFrame());
    RefreshFramesPreview();
}

int frmFrames::HitTestFramesPreview(int x, int y) const {
    return FramesPreview::HitTest(m_model.FrameStyle(), m_model.Records(), x, y);
}

// A press while no style is shown changes nothing.
void frmFrames::Picture1_MouseDown(QPoint point) {
    if (!IsFrameStyle(m_model.FrameStyle()))
        return;
    // The order matters here. The controls still show the old frame, so they are stored before the
    // current frame changes; then the new frame is loaded, and the preview is drawn last to mark
    // it.
    StoreFrameProperty(m_model.CurrentFrame());
    m_model.setCurrentFrame(HitTestFramesPreview(point.x(), point.y()));
    ShowFrameProperties(m_model.CurrentFrame());
    RefreshFramesPreview();
}

void frmFrames::ShowFrameProperties(int frame) {
    const bool wasLoading = m_model.Loading();
    // Without this flag the first setText would run propertyChanged and store the controls of the
    // previous frame over the record being shown. The former value is put back at the end, so a
    // call from SetHTML, which has the flag set already, does not clear it too early.
    m_model.setLoading(true);
    const FrameRecord& r = m_model.Record(frame);
    txtSize->setText(QString::number(r.size));
    cboSize->setCurrentIndex(r.unit == 0 ? 0 : 1);
    // A frame of size "*" takes what is left, so its size and unit are locked and the box shows
    // -1. With no style chosen they are locked as well.
    const bool sized = r.size != -1 && IsFrameStyle(m_model.FrameStyle());
    for (QWidget* control :
         {static_cast<QWidget*>(txtSize), static_cast<QWidget*>(udSize), static_cast<QWidget*>(cboSize)})
        control->setEnabled(sized);
    txtPage->setText(r.source);
    txtName->setText(r.name);
    txtBorders->setText(QString::number(r.borderWidth));
    chkResize->setChecked(r.resizable);
    // A scrolling value outside 0 to 2 is shown as Auto, which is also what the writer makes of
    // it.
    cboScrolling->setCurrentIndex(r.scrolling >= 0 && r.scrolling <= 2 ? r.scrolling : 2);
    txtMarginHeight->setText(QString::number(r.marginHeight));
    txtMarginWidth->setText(QString::number(r.marginWidth));
    m_model.setLoading(wasLoading);
}

// A number box whose text may not stand (empty, or beyond the range) leaves the frame's value
// as it was.
void frmFrames::StoreFrameProperty(int frame) {
    FrameRecord& r = m_model.Record(frame);
    // A text of 250 is stored as 250. An empty box, or the -1 of a "*" size, is outside 0 to 999
    // and is skipped, so a "*" frame stays "*" although its other fields are stored.
    for (const UpDown* arrows : NumberBoxes())
        if (TamselDialogs::NumberBoxInRange(arrows))
            RecordValue(r, arrows->buddy()) = ReadFrameNumber(arrows->buddy()->text()).value;
    r.unit = qint16(cboSize->currentIndex() == 0 ? 0 : 1);
    r.resizable = chkResize->checkState() != Qt::Unchecked;
    r.source = txtPage->text();
    r.name = txtName->text();
    r.scrolling = qint16(cboScrolling->currentIndex());
}

void frmFrames::RefreshFramesPreview() {
    Picture1->Draw(m_model.FrameStyle(), m_model.Records(), m_model.CurrentFrame());
}

// Without a style the block would be just the two markers, so OK stays disabled until one is
// chosen.
void frmFrames::EnableForStyle() {
    const bool chosen = IsFrameStyle(m_model.FrameStyle());
    fraProperties->setEnabled(chosen);
    cmdOK[0]->setEnabled(chosen);
}

// The boxes listed here get the typing limits, the check on commit and the storing. A new number
// box has to be added here and in RecordValue.
std::array<UpDown*, 4> frmFrames::NumberBoxes() const {
    return {udSize, udMarginHeight, udMarginWidth, udBorders};
}

// The box takes the digits 0 to 9 and at most three of them; what it refuses is named under it.
// Its value is checked when it is committed (Return, or the focus moving on within the dialog).
void frmFrames::SetUpNumberBox(UpDown* arrows) {
    QLineEdit* box = arrows->buddy();
    box->setValidator(new TypedLength(
        box, 3, [this, arrows] { TamselCore::ShowFieldTip(arrows->buddy(), RangeText(arrows)); }));
    TamselCore::RefuseTypedCharacters(
        box, IsDigit, QStringLiteral("this field takes a whole number, typed with the digits 0 to 9."));
    // Lets eventFilter see Return and the loss of focus before the box handles them.
    box->installEventFilter(this);
}

QString frmFrames::RangeText(const UpDown* arrows) {
    return TamselDialogs::NumberBoxRangeText(arrows, this);
}

// Returns a reference, so the same mapping serves reading and storing. A box not named here falls
// through to the border width.
qint16& frmFrames::RecordValue(FrameRecord& record, const QLineEdit* box) const {
    if (box == txtSize)
        return record.size;
    if (box == txtMarginHeight)
        return record.marginHeight;
    if (box == txtMarginWidth)
        return record.marginWidth;
    return record.borderWidth;
}

// A value may stand when it is a number within the range, or the frame's value as it is (a
// size of "*", or a value read from a page beyond the range).
bool frmFrames::MayStand(const UpDown* arrows) {
    QLineEdit* box = arrows->buddy();
    // A page value of 1500 is beyond the range but equals the record, so it stands as long as it
    // is left alone. StoreFrameProperty skips texts it cannot take, so the record still holds the
    // last good value to compare with.
    return TamselDialogs::NumberBoxInRange(arrows) ||
           box->text() == QString::number(RecordValue(m_model.Record(m_model.CurrentFrame()), box));
}

bool frmFrames::CommitNumberBox(UpDown* arrows, bool focusMovedOn) {
    if (MayStand(arrows))
        return true;
    // Refused: the frame keeps its last value, shown again in the box, and the user is told.
    QLineEdit* box = arrows->buddy();
    const qint16 kept = RecordValue(m_model.Record(m_model.CurrentFrame()), box);
    const bool wasLoading = m_model.Loading();
    // Putting the old number back is not an edit; the flag keeps propertyChanged from storing and
    // redrawing for it.
    m_model.setLoading(true);
    box->setText(QString::number(kept));
    m_model.setLoading(wasLoading);
    const QString message = RangeText(arrows) + QStringLiteral(" It keeps %1.").arg(kept);
    // The message is captured by value because the timer may run this after the function has
    // returned. By then the dialog may be hidden, and in that case nothing is shown.
    const auto tell = [this, message] {
        if (isVisible())
            Platform::Ui::msgBox(message, Platform::Ui::vbExclamation | Platform::Ui::vbOKOnly, windowTitle(),
                                 this);
    };
    if (focusMovedOn) {
        // Told once the focus has settled where the user moved it.
        QTimer::singleShot(0, this, tell);
    } else {
        // After Return the focus is still in this box, so the user is told at once and the text is
        // selected, ready to be typed over.
        tell();
        box->setFocus();
        box->selectAll();
    }
    return false;
}

bool frmFrames::eventFilter(QObject* watched, QEvent* event) {
    for (UpDown* arrows : NumberBoxes()) {
        if (watched != arrows->buddy())
            continue;
        // Only Return and Enter commit. When the value stands, the key is passed on and can press
        // the default button; returning true stops it here.
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // A refused value does not press OK as well.
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !CommitNumberBox(arrows, false))
                return true;
        } else if (event->type() == QEvent::FocusOut) {
            // The focus moving on within the dialog commits; the dialog closing or a menu
            // opening does not.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && isVisible())
                CommitNumberBox(arrows, true);
        }
        break;
    }
    return QDialog::eventFilter(watched, event);
}

// Loads a page's frame block into the model and the controls. The problems found are kept for
// showEvent, so this should be called before the dialog is shown.
void frmFrames::SetHTML(const QString& text) {
    m_problems = m_model.SetHTML(text);
    // Stays set until the end, because choosing the row below would otherwise run lstStyles_Click
    // and apply the style to the records just read.
    m_model.setLoading(true);
    m_model.setCurrentFrame(1);
    ShowFrameProperties(1);
    RefreshFramesPreview();
    const int style = m_model.FrameStyle();
    // Style 4 selects row 3. An unknown style selects no row, and EnableForStyle then disables the
    // properties and OK until the user picks a style.
    lstStyles->setCurrentRow(IsFrameStyle(style) ? style - 1 : -1);
    if (!IsFrameStyle(style))
        lstStyles->clearSelection();
    EnableForStyle();
    m_model.setLoading(false);
}

void frmFrames::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A dialog can be shown more than once, so m_problemsShown limits the message to the first
    // time. The zero timer opens it from the event loop, after the show event has finished.
    if (!m_problems.isEmpty() && !m_problemsShown) {
        m_problemsShown = true;
        QTimer::singleShot(0, this, [this] { ShowProblems(); });
    }
}

void frmFrames::ShowProblems() {
    Platform::Ui::msgBox(
        QStringLiteral("The frames of this page could not all be read:\n\n") + m_problems.join(u'\n') +
            QStringLiteral("\n\nChoose a frame style and check each frame before you click OK, "
                           "or click Cancel to keep the page's frames as they are."),
        Platform::Ui::vbExclamation | Platform::Ui::vbOKOnly, windowTitle(), this);
}

void frmFrames::cmdFrameSource_Click() {
    // m_tag serves as the key of the frames page, so setTag has to be called before the dialog
    // runs.
    frmFrameSource chooser(m_tag, this);
    chooser.Prepare(txtPage->text());
    chooser.exec();
    const QString tag = chooser.Tag();
    // An empty tag means the chooser was closed by its window frame, and the source stays as it
    // is.
    if (tag.isEmpty())
        return;
    // 0|a.htm sets a.htm, and 1| changes nothing. The second section runs to the end of the tag,
    // so an address with a bar in it is kept whole: 0|x|y gives x|y.
    if (tag.section(u'|', 0, 0) == u"0")
        txtPage->setText(tag.section(u'|', 1));
}

void frmFrames::cmdOK_Click(int index) {
    // Set before accept or reject, since RunFramesetDesigner reads it as soon as exec returns. The
    // explorer is refreshed after Cancel as well as after OK.
    m_exitMode = index == 0 ? 1 : 0;
    if (TamselProject::ProgramObjects::instance().project)
        RefreshExplorer();
    if (index == 0)
        accept();
    else
        reject();
}

void frmFrames::RefreshExplorer() {
    // The selection is remembered as a key and looked up again after the refresh, so it does not
    // depend on the tree items surviving. If the key is no longer found, no node is selected from
    // here.
    QString selected;
    if (QTreeWidget* explorer = TamselProject::explorerHost().ProjectExplorer()) {
        if (const QTreeWidgetItem* item = explorer->currentItem())
            selected = item->data(0, TreeWidgetView::KeyRole).toString();
    }
    TamselProject::RefreshProjectExplorer();
    if (QTreeWidget* explorer = TamselProject::explorerHost().ProjectExplorer()) {
        if (QTreeWidgetItem* item = selected.isEmpty() ? nullptr : TamselEditor::FindProjectNode(selected))
            explorer->setCurrentItem(item);
    }
}

std::optional<QString> RunFramesetDesigner(QWidget* owner, const QString& pageKey, const QString& frameBlock,
                                           qint32 /*pageStyle*/) {
    frmFrames designer(owner);
    // With an empty block the dialog keeps what Form_Load set up, the first style in the list.
    if (!frameBlock.isEmpty())
        designer.SetHTML(frameBlock);
    designer.setTag(pageKey);
    designer.exec();
    // No value means the user did not click OK, and the caller can tell this apart from a finished
    // block.
    if (designer.ExitMode() != 1)
        return std::nullopt;
    return designer.GetHtml(designer.FrameStyle());
}

} // namespace TamselFrames
