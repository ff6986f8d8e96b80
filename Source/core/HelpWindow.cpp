/*
 * Shows the help pages of one folder beside a contents tree and a word search. Pages asked for by
 * the tree, the results, links, Home or the help key go through ShowPage, which checks them with
 * PageUrl and adds them to the history. GoTo then moves to a step of that history, as Back and
 * Forward also do, and brings browser, buttons, title and tree in line with it. m_step is the
 * place of the current page in m_history, below 0 before the first one. The search index is built
 * when first needed, by GoTo or Search, and then kept.
 */
#include "HelpWindow.h"

#include "CBrand.h"
#include "FunctionLibrary/ShellFunctions.h"
#include "FunctionLibrary/TextFunctions.h"
#include "HelpContents.h"
#include "HelpTopics.h"
#include "Platform/ComError.h"
#include "Platform/Html/Browser.h"
#include "Platform/Ui/HelpKey.h"
#include "Platform/Ui/ThemeIcon.h"
#include "WebPages.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <QWindow>

namespace TamselCore {

namespace {

// Tree items and result items both carry their page's file name under this role.
constexpr int PageRole = Qt::UserRole;
constexpr qint32 HelpFileNotFound = 2;

QToolButton* makeButton(QWidget* parent, const QString& name, const QString& caption, const QString& icon,
                        const QString& tip) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(tip);
    button->setIcon(Platform::Ui::themeIcon(icon));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    return button;
}

// The fragment is no part of the local file, so "10010.htm#top" gives "10010.htm", the form in
// which the contents and the index name their pages.
QString fileNameOf(const QUrl& url) {
    return QFileInfo(url.toLocalFile()).fileName();
}

} // namespace

// The folder is kept in canonical form because PageUrl compares the canonical folder of each page
// with it.
HelpWindow::HelpWindow(const QString& folder, QWidget* parent)
    : QWidget(parent, Qt::Window), m_folder(QFileInfo(folder).canonicalFilePath()) {
    setObjectName(QStringLiteral("frmHelp"));
    // An open help window does not keep the program running once its other windows are closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(CBrand::instance().FormCaption() + QStringLiteral(" Help"));

    cmdBack = makeButton(this, QStringLiteral("cmdBack"), QStringLiteral("&Back"),
                         QStringLiteral("go-previous"), QStringLiteral("The page shown before (Alt+Left)"));
    cmdForward = makeButton(this, QStringLiteral("cmdForward"), QStringLiteral("&Forward"),
                            QStringLiteral("go-next"), QStringLiteral("The page shown after (Alt+Right)"));
    cmdHome = makeButton(this, QStringLiteral("cmdHome"), QStringLiteral("&Contents"),
                         QStringLiteral("go-home"), QStringLiteral("The first page of the help"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdBack);
    buttons->addWidget(cmdForward);
    buttons->addWidget(cmdHome);
    buttons->addStretch();

    tvwContents = new QTreeWidget(this);
    tvwContents->setObjectName(QStringLiteral("tvwContents"));
    tvwContents->setHeaderHidden(true);
    tvwContents->setRootIsDecorated(true);

    auto* searchTab = new QWidget(this);
    lblSearch = new QLabel(QStringLiteral("&Type the words to find:"), searchTab);
    txtSearch = new QLineEdit(searchTab);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    lblSearch->setBuddy(txtSearch);
    cmdSearch = new QPushButton(QStringLiteral("&Search"), searchTab);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    lstResults = new QListWidget(searchTab);
    lstResults->setObjectName(QStringLiteral("lstResults"));
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(txtSearch, 1);
    searchRow->addWidget(cmdSearch);
    auto* searchLayout = new QVBoxLayout(searchTab);
    searchLayout->addWidget(lblSearch);
    searchLayout->addLayout(searchRow);
    searchLayout->addWidget(lstResults, 1);

    tabNavigation = new QTabWidget(this);
    tabNavigation->setObjectName(QStringLiteral("tabNavigation"));
    tabNavigation->addTab(tvwContents, QStringLiteral("C&ontents"));
    tabNavigation->addTab(searchTab, QStringLiteral("Sea&rch"));

    brwTopic = new Platform::Html::Browser(this);
    brwTopic->setObjectName(QStringLiteral("brwTopic"));
    brwTopic->setScriptsEnabled(false);
    // Clicked links arrive at OpenLink instead of being followed by the browser, so help pages
    // reached by a link enter the history too.
    brwTopic->setInterceptLinks(true);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(tabNavigation);
    splitter->addWidget(brwTopic);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({260, 640});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(splitter, 1);
    resize(900, 620);

    connect(cmdBack, &QToolButton::clicked, this, &HelpWindow::Back);
    connect(cmdForward, &QToolButton::clicked, this, &HelpWindow::Forward);
    connect(cmdHome, &QToolButton::clicked, this, &HelpWindow::Home);
    connect(new QShortcut(QKeySequence::Back, this), &QShortcut::activated, this, &HelpWindow::Back);
    connect(new QShortcut(QKeySequence::Forward, this), &QShortcut::activated, this, &HelpWindow::Forward);
    // A double click can bring both a click and an activation; the second call finds the page
    // already current in ShowPage and adds no step.
    const auto showItemPage = [this](QTreeWidgetItem* item) { ShowPage(item->data(0, PageRole).toString()); };
    connect(tvwContents, &QTreeWidget::itemClicked, this, showItemPage);
    connect(tvwContents, &QTreeWidget::itemActivated, this, showItemPage);
    connect(txtSearch, &QLineEdit::returnPressed, this, [this] { Search(txtSearch->text()); });
    connect(cmdSearch, &QPushButton::clicked, this, [this] { Search(txtSearch->text()); });
    const auto showResult = [this](QListWidgetItem* item) {
        // The note shown when nothing was found is an item without a page.
        if (const QString page = item->data(PageRole).toString(); !page.isEmpty())
            ShowPage(page);
    };
    connect(lstResults, &QListWidget::itemClicked, this, showResult);
    connect(lstResults, &QListWidget::itemActivated, this, showResult);
    connect(brwTopic, &Platform::Html::Browser::linkClicked, this, &HelpWindow::OpenLink);
    // The tab chosen takes the keys: the search box, ready for words, or the contents.
    connect(tabNavigation, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 1) {
            txtSearch->setFocus(Qt::TabFocusReason);
            txtSearch->selectAll();
        } else {
            tvwContents->setFocus(Qt::TabFocusReason);
        }
    });
    Platform::Ui::SetHelpKey(
        this, [this] { ShowPage(QString::number(HelpTopic::HelpWindow) + QStringLiteral(".htm")); });

    BuildContents();
    cmdBack->setEnabled(false);
    cmdForward->setEnabled(false);
}

HelpWindow::~HelpWindow() = default;

void HelpWindow::BuildContents() {
    // Holds the chain of items from the top level down to the last one added. For levels 0, 1, 1
    // the third entry cuts the chain to its first item and so becomes a sibling of the second.
    // ReadHelpContents lets no entry lie more than one level below the one before it, so the
    // resize never lengthens the chain with null pointers.
    QList<QTreeWidgetItem*> parents;
    for (const HelpContentsEntry& entry : ReadHelpContents(m_folder)) {
        parents.resize(entry.level);
        auto* item =
            parents.isEmpty() ? new QTreeWidgetItem(tvwContents) : new QTreeWidgetItem(parents.last());
        item->setText(0, entry.title);
        item->setData(0, PageRole, entry.page);
        parents.append(item);
    }
    for (int i = 0; i < tvwContents->topLevelItemCount(); ++i)
        tvwContents->topLevelItem(i)->setExpanded(true);
}

// Takes a file name or a full path, either with "#fragment", and returns an empty URL for what is
// not a file directly in the help folder. Comparing canonical paths also turns away pages in
// subfolders and symbolic links that lead elsewhere. A bare "#top" has no path and is refused as
// well.
QUrl HelpWindow::PageUrl(const QString& page) const {
    const qsizetype hash = page.indexOf(QLatin1Char('#'));
    const QString path = hash < 0 ? page : page.left(hash);
    const QFileInfo file(QFileInfo(path).isRelative() ? QDir(m_folder).filePath(path) : path);
    if (path.isEmpty() || !file.isFile() || file.canonicalPath() != m_folder)
        return QUrl();
    // The canonical path gives one page the same URL however it was written, which the comparison
    // in ShowPage relies on.
    QUrl url = QUrl::fromLocalFile(file.canonicalFilePath());
    if (hash >= 0)
        url.setFragment(page.mid(hash + 1));
    return url;
}

QString HelpWindow::CurrentPage() const {
    if (m_step < 0)
        return QString();
    const QUrl& url = m_history.at(m_step);
    // Path and fragment are joined in the form ShowPage accepts, so the result can be passed back
    // to it.
    return url.toLocalFile() + (url.hasFragment() ? QLatin1Char('#') + url.fragment() : QString());
}

void HelpWindow::ShowPage(const QString& page) {
    const QUrl url = PageUrl(page);
    if (url.isEmpty()) {
        ShowNotOpenedMessage(QStringLiteral("The help page ") + FunctionLibrary::QuoteText(page),
                             HelpFileNotFound, this);
        return;
    }
    // Asking for the current page adds no step but still sends the signal. The fragment is part of
    // the URL, so another place on the same page does count as a step.
    if (m_step >= 0 && m_history.at(m_step) == url) {
        emit pageShown(CurrentPage());
        return;
    }
    // A new page drops the steps ahead of the current one: with four steps and m_step 1, two are
    // kept and the new page becomes step 2. Before the first page m_step + 1 is 0 and the list
    // stays empty.
    m_history.resize(m_step + 1);
    m_history.append(url);
    GoTo(int(m_history.size()) - 1);
}

void HelpWindow::Back() {
    if (CanGoBack())
        GoTo(m_step - 1);
}

void HelpWindow::Forward() {
    if (CanGoForward())
        GoTo(m_step + 1);
}

void HelpWindow::Home() {
    const QList<HelpContentsEntry> contents = ReadHelpContents(m_folder);
    // Without usable contents entries the first page is taken to be "index.htm".
    ShowPage(contents.isEmpty() ? QStringLiteral("index.htm") : contents.first().page);
}

// The step must be a valid place in m_history; callers make sure of that before calling.
void HelpWindow::GoTo(int step) {
    m_step = step;
    // The buttons are set before the page is loaded, so Back works even from a page that fails to
    // open. In that case title and tree stay as they were and pageShown is not sent.
    cmdBack->setEnabled(CanGoBack());
    cmdForward->setEnabled(CanGoForward());
    const QUrl& url = m_history.at(m_step);
    try {
        brwTopic->Navigate(url.toString());
    } catch (const Platform::ComError&) {
        // The page went away since it was listed.
        ShowNotOpenedMessage(QStringLiteral("The help page ") + FunctionLibrary::QuoteText(url.toLocalFile()),
                             HelpFileNotFound, this);
        return;
    }
    if (!m_index)
        m_index = std::make_unique<HelpIndex>(m_folder);
    const QString title = m_index->Title(fileNameOf(url));
    const QString caption = CBrand::instance().FormCaption() + QStringLiteral(" Help");
    setWindowTitle(title.isEmpty() ? caption : title + QStringLiteral(" - ") + caption);
    SelectContentsOf(url);
    emit pageShown(CurrentPage());
}

void HelpWindow::SelectContentsOf(const QUrl& url) {
    const QString name = fileNameOf(url);
    QTreeWidgetItemIterator it(tvwContents);
    // A page listed more than once selects its first entry.
    for (; *it; ++it) {
        if ((*it)->data(0, PageRole).toString() == name) {
            // The tree's signals are held back while its selection follows the page.
            const QSignalBlocker quiet(tvwContents);
            tvwContents->setCurrentItem(*it);
            tvwContents->scrollToItem(*it);
            return;
        }
    }
    // A page that the contents do not list leaves no entry selected.
    tvwContents->clearSelection();
}

void HelpWindow::OpenLink(const QUrl& url) {
    if (url.isLocalFile()) {
        // A local link outside the help folder is refused by PageUrl, and ShowPage then shows its
        // message.
        ShowPage(url.toLocalFile() + (url.hasFragment() ? QLatin1Char('#') + url.fragment() : QString()));
        return;
    }
    OpenWebPage(this, url.toString(), FunctionLibrary::SW_SHOWNORMAL, false, false);
}

void HelpWindow::Search(const QString& words) {
    if (!m_index)
        m_index = std::make_unique<HelpIndex>(m_folder);
    tabNavigation->setCurrentIndex(1);
    // The text is usually there already when the search starts from the box; setting it again
    // would move the cursor.
    if (txtSearch->text() != words)
        txtSearch->setText(words);
    lstResults->clear();
    const QList<HelpIndex::Hit> hits = m_index->Search(words);
    for (const HelpIndex::Hit& hit : hits) {
        auto* item = new QListWidgetItem(hit.title.isEmpty() ? hit.page : hit.title, lstResults);
        item->setData(PageRole, hit.page);
    }
    if (hits.isEmpty()) {
        auto* none = new QListWidgetItem(words.trimmed().isEmpty()
                                             ? QStringLiteral("Type one or more words.")
                                             : QStringLiteral("No page holds all of these words."),
                                         lstResults);
        none->setFlags(Qt::NoItemFlags);
    } else {
        lstResults->setCurrentRow(0);
    }
}

void HelpWindow::Present(QWidget* requester) {
    // A window opened for a modal one belongs to it, so that the modal window does not block it.
    QWidget* modal = QApplication::activeModalWidget();
    // The requester's window can be modal without being the active modal one.
    if (!modal && requester && requester->window()->isModal())
        modal = requester->window();
    // Asking for the id creates the native window; without it windowHandle() is null before the
    // first show and no parent could be set.
    winId();
    if (QWindow* own = windowHandle())
        own->setTransientParent(modal ? modal->windowHandle() : nullptr);
    // A window already on view stays where the user has put it.
    if (!isVisible())
        PlaceOnScreen(requester);
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

void HelpWindow::PlaceOnScreen(QWidget* requester) {
    const QWidget* asking = requester ? requester->window() : nullptr;
    QScreen* screen = asking ? asking->screen() : this->screen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    // The frame the desktop adds is known once the window has been shown; until then a title bar
    // and borders are allowed for.
    QSize frame = frameGeometry().size() - size();
    if (frame.width() <= 0 && frame.height() <= 0)
        frame = QSize(16, 48);
    // The window is cut to the screen's free area less the frame, so that the limits for its
    // position below leave room for it.
    resize(size().boundedTo(room.size() - frame));
    QRect outer(pos(), size() + frame);
    // Centring happens once; later calls keep the window's position and just pull it back into the
    // screen's free area.
    if (!m_placed) {
        outer.moveCenter(asking ? asking->frameGeometry().center() : room.center());
        m_placed = true;
    }
    // QRect::right() is left + width - 1, hence the + 1. On a screen 1920 wide starting at 0, a
    // window of 900 + 16 may start at 1004 at most.
    outer.moveLeft(qBound(room.left(), outer.left(), room.right() + 1 - outer.width()));
    outer.moveTop(qBound(room.top(), outer.top(), room.bottom() + 1 - outer.height()));
    // For a top-level window move() places the frame's corner, so the outer rectangle is the one
    // to use.
    move(outer.topLeft());
}

} // namespace TamselCore
