/*
 * Keeps one replaceable designer function in a function-local static, created on first use, which
 * installing and running share, so that callers depend only on its signature.
 */
#include "FramesetDesigner.h"

namespace TamselDialogs {

namespace {

FramesetDesignerRun& installed() {
    static FramesetDesignerRun run;
    return run;
}

} // namespace

std::optional<QString> RunFramesetDesigner(QWidget* owner, const QString& pageKey, const QString& frameBlock,
                                           qint32 pageStyle) {
    if (!installed())
        return std::nullopt;
    return installed()(owner, pageKey, frameBlock, pageStyle);
}

void SetFramesetDesigner(FramesetDesignerRun run) {
    installed() = std::move(run);
}

} // namespace TamselDialogs
