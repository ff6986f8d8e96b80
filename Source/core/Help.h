#pragma once

#include <QString>

class QWidget;

namespace TamselCore {

// Opens the help at the topic of the context id (the contents page for an id below 1) in the
// desktop's browser. When the help file is missing, offers the maker's online help instead.
// A page that no program opens is named in a message with the reason.
void ShowHelp(qint16 contextId, QWidget* parent = nullptr);

// The page of the help file's topic: "<context id>.htm" beside the help file, or the help
// file itself for an id below 1 or a topic that has no page.
QString HelpTopicFile(const QString& helpFile, qint16 contextId);

} // namespace TamselCore
