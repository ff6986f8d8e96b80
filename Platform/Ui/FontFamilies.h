#pragma once

#include <QString>
#include <QStringList>

namespace Platform::Ui {

// The name a page uses for a font family: the system lists a family that several foundries
// supply once per foundry, as "Nimbus Sans [urw]"; a page's face attribute and the browser
// engine know it only as "Nimbus Sans".
QString familyWithoutFoundry(const QString& family);

// Every screen font family by the name a page uses for it, each once, in the order the system
// lists them.
QStringList ScreenFontFamilies();

} // namespace Platform::Ui
