#pragma once

#include <QString>

class QWidget;

namespace TamselCore {

class HelpWindow;

// Shows the help at the topic of the context id (the contents for an id below 1, or for a topic
// that has no page) in the program's help window, in front of parent's window. When the help
// file is missing, offers the maker's online help instead.
void ShowHelp(qint16 contextId, QWidget* parent = nullptr);

// The page of the help file's topic: "<context id>.htm" beside the help file, or the help
// file itself for an id below 1 or a topic that has no page.
QString HelpTopicFile(const QString& helpFile, qint16 contextId);

// The program's help window over the folder of the help file, made when there is none or it shows
// another folder.
HelpWindow& ProgramHelpWindowOf(const QString& helpFile);
// The program's help window once help has been shown, else nullptr.
HelpWindow* ProgramHelpWindow();
// Closes and deletes the program's help window (at the end of the program).
void DeleteProgramHelpWindow();

} // namespace TamselCore
