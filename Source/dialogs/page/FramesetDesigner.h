#pragma once

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace TamselDialogs {

// The frameset designer as the page properties dialog runs it: modal over the owner, for the
// page of the key, started from the page's current frame block (its FRAMESET between the two
// marker comments; "" for none) and page style. It gives back the new frame block, or nothing
// after Cancel.
using FramesetDesignerRun = std::function<std::optional<QString>(
    QWidget* owner, const QString& pageKey, const QString& frameBlock, qint32 pageStyle)>;

// Runs the designer that is installed; nothing while none is.
std::optional<QString> RunFramesetDesigner(QWidget* owner, const QString& pageKey, const QString& frameBlock,
                                           qint32 pageStyle);
// Installs the designer (an empty function removes it).
void SetFramesetDesigner(FramesetDesignerRun run);

} // namespace TamselDialogs
