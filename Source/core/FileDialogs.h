#pragma once

#include <QString>

class QWidget;

namespace TamselCore {

// The open and save dialogs of the program. Filters are written as description and pattern
// pairs separated by "|" ("HTML (*.htm;*.html)|*.htm;*.html|All Files (*.*)|*.*").

// The open dialog (the save dialog when save is true) starting at the start path; in save mode
// the start path's file name is offered. The chosen file's full path, or "" when cancelled.
QString ShowOpenDialog(QWidget* parent, const QString& startPath, const QString& filter, const QString& title,
                       bool save);

// The save dialog in the current path's folder offering its file name; it asks before an
// existing file is replaced. A name chosen without extension gets the default extension. The
// chosen full path, or "" when cancelled.
QString GetSaveFilename(QWidget* parent, const QString& currentPath, const QString& filter,
                        const QString& defaultExtension, qint16 filterIndex, const QString& title);

// The filter in the dialogs' own form ("HTML (*.htm *.html);;All Files (*)").
QString ConvertFileFilter(const QString& filter);

} // namespace TamselCore
