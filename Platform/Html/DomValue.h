#pragma once

#include "HtmlTypes.h"

#include <QString>
#include <QVariant>
#include <memory>

namespace Platform::Html {

// Turns the bridge's answers into handles and back. Elements come as {"$e": id, "t": tag},
// element lists as {"$c": [ids], "t": [tags]}, text ranges as {"$r": id} and control ranges as
// {"$ctl": [elements]}; every other value passes unchanged.
namespace DomValue {

QVariant fromBridge(const std::shared_ptr<Bridge>& bridge, const QString& token, const QVariant& raw);
ElementPtr element(const std::shared_ptr<Bridge>& bridge, const QString& token, const QVariant& raw);

// An argument for the bridge: an element handle becomes {"$e": id}; its document's token is
// put into token (a handle of another document than one already there makes the call stale).
QVariant toBridge(const QVariant& value, QString& token);

} // namespace DomValue
} // namespace Platform::Html
