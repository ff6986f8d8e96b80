#include "SourceColouring.h"

namespace Platform::Html::SourceColouring {

quint8 State::packed() const {
    return static_cast<quint8>((inTag ? 1 : 0) | (inQuote ? 2 : 0) | (static_cast<quint8>(colour) << 2));
}

State State::unpacked(quint8 bits) {
    return {(bits & 1) != 0, (bits & 2) != 0, static_cast<Colour>((bits >> 2) & 3)};
}

State after(const QString& text, State state) {
    return colour(text, state, [](qsizetype, qsizetype, Colour) {});
}

} // namespace Platform::Html::SourceColouring
