#pragma once

#include "Platform/ComError.h"
#include "cvTheme/CTheme.h"
#include "cvTheme/PropertyBagX.h"
#include "support/TextPrinting.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <ostream>

namespace ThemeTesting {

// One file of a test bundle.
struct BundleFile {
    QByteArray name;
    QByteArray data;
};

// The bytes of a bundle: the version line, the count, one "name,length" line per file (each line
// ended by eol), then each file's marker and bytes.
QByteArray bundleBytes(const QList<BundleFile>& files, const QByteArray& eol = "\n",
                       const QByteArray& version = "1.0");
// Writes a bundle of these files to the path (its folder created) and returns the path.
QString writeBundle(const QString& path, const QList<BundleFile>& files, const QByteArray& eol = "\n");

// A style sheet of these lines, each ended by CR LF.
QByteArray sheetBytes(std::initializer_list<const char*> lines);
QString sheet(std::initializer_list<const char*> lines);

// A string of these 16-bit units.
QString units(std::initializer_list<ushort> values);

// The Contents of a bag that holds the theme under "Theme": every value the theme stores.
QString themeContents(const std::shared_ptr<cvTheme::CTheme>& theme);

// The component error the action raises, if any.
std::optional<Platform::ComError> raisedBy(const std::function<void()>& action);

// A new theme working in the folder.
std::shared_ptr<cvTheme::CTheme> themeIn(const QString& workingFolder);

} // namespace ThemeTesting
