#pragma once

#include "Attachments.h"
#include "Components.h"
#include "Page.h"
#include "ProjectInfo.h"
#include "Tasks.h"
#include "Variables.h"
#include "WHPEvents.h"
#include "WebSites.h"

#include <memory>

namespace cvProj {

// What one load reads from a project file, held apart from the project until the whole read
// has succeeded, so that a damaged file never leaves a half-filled project behind.
struct ProjectContent {
    explicit ProjectContent(const ProjectInfo& current) : info(current) {}

    ProjectInfo info;
    qint16 filePageCount = 0;
    bool thumbnailRead = false;
    QString thumbnailFilename;
    std::shared_ptr<cvProj::Attachments> attachments = std::make_shared<cvProj::Attachments>();
    std::shared_ptr<cvProj::Variables> variables = std::make_shared<cvProj::Variables>();
    std::shared_ptr<cvProj::Tasks> tasks = std::make_shared<cvProj::Tasks>();
    std::shared_ptr<cvProj::Components> components = std::make_shared<cvProj::Components>();
    std::shared_ptr<cvProj::WHPEvents> events = std::make_shared<cvProj::WHPEvents>();
    std::shared_ptr<cvProj::WebSites> webSites = std::make_shared<cvProj::WebSites>();
    // Set only when the file holds a default template.
    std::shared_ptr<Page> defaultTemplate;
};

} // namespace cvProj
