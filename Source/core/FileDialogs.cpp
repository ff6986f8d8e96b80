/*
 * Turns filters written as "|"-separated pairs into Qt's ";;" form and runs the platform's file
 * dialogs with them. Both dialog functions pass their filter through ConvertFileFilter, which has
 * patternsOf rewrite the pattern half of each pair. GetSaveFilename alone goes on to
 * withDefaultExtension, so ShowOpenDialog returns the dialog's answer unchanged, even in save
 * mode.
 */
#include "FileDialogs.h"

#include "FunctionLibrary/PathFunctions.h"
#include "Platform/Ui/ModalDialogs.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace TamselCore {

namespace {

// "*.htm; *.html" becomes "*.htm *.html". A pattern half with no parts gives "*", so the brackets
// in the filter are not left empty.
QString patternsOf(const QString& pattern) {
    QStringList patterns;
    for (QString part : pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        part = part.trimmed();
        // "*.*" means every file, also those without a dot.
        patterns << (part == QLatin1String("*.*") ? QStringLiteral("*") : part);
    }
    return patterns.isEmpty() ? QStringLiteral("*") : patterns.join(QLatin1Char(' '));
}

// A chosen name without extension gets the default one; a file of that name is replaced only
// when the user agrees.
QString withDefaultExtension(const QString& chosen, const QString& extension, const QString& title,
                             QWidget* parent) {
    // A cancelled dialog gives an empty name, which must leave here before "." and the extension
    // are added to it.
    if (chosen.isEmpty() || extension.isEmpty() || !FunctionLibrary::GetExtensionName(chosen).isEmpty())
        return chosen;
    const QString path = chosen + QLatin1Char('.') + extension;
    // The name tested is the extended one, which is not the name the dialog returned.
    if (!QFileInfo::exists(path))
        return path;
    using namespace Platform::Ui;
    const QString question =
        FunctionLibrary::GetFileName(path) + QStringLiteral(" already exists.\r\nDo you want to replace it?");
    // The second button, No, is the default, and an answer other than Yes returns the same empty
    // string as a cancelled dialog.
    return msgBox(question, vbYesNo | vbExclamation | vbDefaultButton2, title, parent) == vbYes ? path
                                                                                                : QString();
}

} // namespace

QString ConvertFileFilter(const QString& filter) {
    static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    // A last description without a pattern is dropped: "A|*.a|B" has three parts and gives one
    // filter.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts.at(i);
        // "HTML (*.htm;*.html)" is cut to "HTML", as the patterns are added again below in Qt's
        // form.
        description.remove(trailingPatterns);
        filters << description.trimmed() + QStringLiteral(" (") + patternsOf(parts.at(i + 1)) +
                       QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;"));
}

QString ShowOpenDialog(QWidget* parent, const QString& startPath, const QString& filter, const QString& title,
                       bool save) {
    const QString qtFilter = ConvertFileFilter(filter);
    if (save)
        return Platform::Ui::getSaveFileName(title, startPath, qtFilter, parent);
    return Platform::Ui::getOpenFileName(title, startPath, qtFilter, parent);
}

QString GetSaveFilename(QWidget* parent, const QString& currentPath, const QString& filter,
                        const QString& defaultExtension, qint16 filterIndex, const QString& title) {
    Q_UNUSED(filterIndex) // the dialog offers the filters in their order; the first is chosen
    const QString chosen =
        Platform::Ui::getSaveFileName(title, currentPath, ConvertFileFilter(filter), parent);
    return withDefaultExtension(chosen, defaultExtension, title, parent);
}

} // namespace TamselCore
