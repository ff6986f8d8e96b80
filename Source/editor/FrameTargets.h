#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <memory>

namespace Platform {
class TreeView;
}
namespace cvProj {
class Page;
class Section;
class WebSites;
} // namespace cvProj

namespace TamselEditor {

// The tree of frame targets of the link dialog: the project's web sites, below them the folders
// and frames pages that lead to frame names, and below each frames page the names of its frames.
//
// | node         | key                      | image, selected | tag                        |
// | web site     | WebSite.ID (expanded)    | 2, 2            | 0                          |
// | folder       | Section.ID               | 7, 8            | 0                          |
// | frames page  | Page.ID                  | 5, 5            | none (under a site), 0     |
// | frame target | Page.ID + scan position  | 45, 45          | 1                          |
//
// A web site stays even when empty; a folder or frames page stays only when a frame name lies
// below it. Within a parent, frames pages come before folders, each in collection order. Errors
// are logged as "AppMain." and the procedure's name; the nodes added so far stay.

struct FrameTarget {
    QString name;
    qsizetype position = 0; // where the name's value starts in the text, 1-based
};

// The names of the FRAME tags (any letter case, any white space after "<frame") between the
// frame block's start and end markers, live or in editing form; a FRAME without a name gives
// none. Names are quoted either way or not.
QList<FrameTarget> FrameTargetNames(QStringView html);

void BuildTargetsList(const std::shared_ptr<cvProj::WebSites>& webSites, Platform::TreeView& tree);
void BuildTargetsTraverse(const std::shared_ptr<cvProj::Section>& section, Platform::TreeView& tree);
// Adds the frame names of a frames page under its node (already in the tree under Page.ID). The
// page is read from its open editor window, else from its file, else from its stored HTML.
void BuildTargetsFromPage(const std::shared_ptr<cvProj::Page>& page, Platform::TreeView& tree);

} // namespace TamselEditor
