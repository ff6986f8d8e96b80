/*
 * Fills a tree view with the frame names a link can point at, and takes out the branches that lead
 * to none. BuildTargetsList empties the tree and adds the web sites; frames pages and then folders
 * go below each, and BuildTargetsTraverse repeats this for a folder's own content. The leaves come
 * from BuildTargetsFromPage, which picks the page's text and has FrameTargetNames scan it. A node
 * has to stand in the tree before anything can hang below it, so pages and folders are added first
 * and removed afterwards if they stayed empty.
 */
#include "FrameTargets.h"

#include "FrameBlock.h"
#include "PageDocuments.h"
#include "Platform/AnsiCodec.h"
#include "Platform/Html/HtmlEditor.h"
#include "Platform/TreeView.h"
#include "cvProj/Page.h"
#include "cvProj/Pages.h"
#include "cvProj/ProjectConstants.h"
#include "cvProj/Section.h"
#include "cvProj/Sections.h"
#include "cvProj/WebSite.h"
#include "cvProj/WebSites.h"
#include "frmDocument.h"
#include "project/ErrorTrap.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

namespace TamselEditor {

using cvProj::PageStyleConstants::cvFrame;
using TamselProject::trapErrors;

namespace {

constexpr int kWebSiteImage = 2;
constexpr int kFolderImage = 7;
constexpr int kOpenFolderImage = 8;
constexpr int kPageImage = 5;
constexpr int kTargetImage = 45;

// The text of a page file: UTF-8 when it starts with its byte order mark or declares that
// character set, else Windows-1252.
QString pageFileText(const QString& file) {
    QFile in(file);
    // A file that cannot be opened gives an empty text and so no frame names; framesPageText has
    // already chosen the file by then and does not turn to the stored HTML.
    if (!in.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray bytes = in.readAll();
    static const QRegularExpression utf8(QStringLiteral("charset\\s*=\\s*[\"']?\\s*utf-?8"),
                                         QRegularExpression::CaseInsensitiveOption);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    // Latin-1 maps each byte to one character, so the start can be searched before the encoding is
    // known. A declaration after the first 4096 bytes is not seen, and the file is then read as
    // Windows-1252.
    if (utf8.match(QString::fromLatin1(bytes.left(4096))).hasMatch())
        return QString::fromUtf8(bytes);
    return Platform::AnsiCodec::decode(bytes);
}

// The page as its frame names are read: from its open editor window, else its file, else its
// stored HTML.
QString framesPageText(const cvProj::Page& page) {
    if (frmDocument* window = FindDocument(page.ID()); window && window->HoldsPage())
        return window->docDHTMLEditor->DocumentHTML();
    if (!page.Filename().isEmpty() && QFile::exists(page.Filename()))
        return pageFileText(page.Filename());
    return page.HTML();
}

// Adds a node of a frames page or folder, fills it and takes it out again when nothing came
// below it.
template <typename Fill>
void addPruned(Platform::TreeView& tree, const QString& parentKey, const QString& key, const QString& text,
               int image, int selectedImage, bool tagged, Fill&& fill) {
    tree.Add(parentKey, key, text, image);
    tree.SetSelectedImage(key, selectedImage);
    if (tagged)
        tree.SetTag(key, 0);
    fill();
    // Nested folders are pruned from the inside out: an inner folder without frame names is gone
    // before the outer one's children are counted, so a chain of empty folders disappears as a
    // whole.
    if (tree.ChildCount(key) == 0)
        tree.Remove(key);
}

void addFramesPages(const std::shared_ptr<cvProj::Pages>& pages, const QString& parentKey, bool tagged,
                    Platform::TreeView& tree) {
    // The collections count from 1; a null collection ends the loop before its first pass.
    for (qint32 i = 1; pages && i <= pages->Count(); ++i) {
        const auto page = pages->Item(i);
        if (page->Style() != cvFrame)
            continue;
        addPruned(tree, parentKey, page->ID(), page->Name(), kPageImage, kPageImage, tagged,
                  [&] { BuildTargetsFromPage(page, tree); });
    }
}

void addFolders(const std::shared_ptr<cvProj::Sections>& sections, const QString& parentKey,
                Platform::TreeView& tree) {
    for (qint32 i = 1; sections && i <= sections->Count(); ++i) {
        const auto section = sections->Item(i);
        addPruned(tree, parentKey, section->ID(), section->Name(), kFolderImage, kOpenFolderImage, true,
                  [&] { BuildTargetsTraverse(section, tree); });
    }
}

} // namespace

QList<FrameTarget> FrameTargetNames(QStringView html) {
    QList<FrameTarget> targets;
    const qsizetype start = html.indexOf(FrameBlockStart, 0, Qt::CaseInsensitive);
    if (start < 0)
        return targets;
    const qsizetype from = start + FrameBlockStart.size();
    const qsizetype end = html.indexOf(FrameBlockEnd, from, Qt::CaseInsensitive);
    if (end < 0)
        return targets;
    // The lookahead demands white space, "/" or ">" right after "<frame", which keeps "<frameset"
    // from matching.
    static const QRegularExpression frameTag(QStringLiteral("<frame(?=[\\s/>])[^>]*>"),
                                             QRegularExpression::CaseInsensitiveOption);
    // One group for each way of quoting: 1 for double quotes, 2 for single quotes, 3 for a bare
    // value. The white space or "/" before the word keeps an attribute such as data-name out.
    static const QRegularExpression nameAttribute(
        QStringLiteral("[\\s/]name\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s\"'>]+))"),
        QRegularExpression::CaseInsensitiveOption);
    const QStringView block = html.mid(from, end - from);
    for (auto tags = frameTag.globalMatch(block); tags.hasNext();) {
        const QRegularExpressionMatch tag = tags.next();
        const QRegularExpressionMatch name = nameAttribute.match(tag.capturedView());
        if (!name.hasMatch())
            continue;
        // A group that took no part starts at -1, while an empty quoted value has a start, so
        // name="" gives a target with an empty name.
        const int group = name.capturedStart(1) >= 0 ? 1 : name.capturedStart(2) >= 0 ? 2 : 3;
        // The three offsets add up to a place in the whole text. With the block at 200, the tag at
        // 10 in it and <frame name="main">, whose value starts at 13, the position is 200 + 10 +
        // 13 + 1 = 224.
        targets.append({name.captured(group), from + tag.capturedStart() + name.capturedStart(group) + 1});
    }
    return targets;
}

void BuildTargetsList(const std::shared_ptr<cvProj::WebSites>& webSites, Platform::TreeView& tree) {
    trapErrors(QStringLiteral("AppMain.BuildTargetsList"), [&] {
        tree.Clear();
        for (qint32 i = 1; webSites && i <= webSites->Count(); ++i) {
            const auto site = webSites->Item(i);
            tree.Add(QString(), site->ID(), site->Name(), kWebSiteImage);
            tree.SetSelectedImage(site->ID(), kWebSiteImage);
            tree.SetTag(site->ID(), 0);
            tree.SetExpanded(site->ID(), true);
            addFramesPages(site->Pages(), site->ID(), false, tree);
            addFolders(site->Sections(), site->ID(), tree);
        }
    });
}

void BuildTargetsTraverse(const std::shared_ptr<cvProj::Section>& section, Platform::TreeView& tree) {
    trapErrors(QStringLiteral("AppMain.BuildTargetsTraverse"), [&] {
        if (!section)
            return;
        addFramesPages(section->Pages(), section->ID(), true, tree);
        addFolders(section->Sections(), section->ID(), tree);
    });
}

void BuildTargetsFromPage(const std::shared_ptr<cvProj::Page>& page, Platform::TreeView& tree) {
    trapErrors(QStringLiteral("AppMain.BuildTargetsFromPage"), [&] {
        if (!page || page->Style() != cvFrame)
            return;
        for (const FrameTarget& target : FrameTargetNames(framesPageText(*page))) {
            // The position makes the key unique within the page, so two frames of the same name
            // each get a node.
            const QString key = page->ID() + QString::number(target.position);
            tree.Add(page->ID(), key, target.name, kTargetImage);
            tree.SetSelectedImage(key, kTargetImage);
            tree.SetTag(key, 1);
        }
    });
}

} // namespace TamselEditor
