#pragma once

#include <QString>
#include <QtGlobal>

namespace Platform::Html {

// The colours of HTML source in the source view, character by character: from the character after
// each "<" the tag colour; after a blank or a tab inside a tag and outside double quotes the
// property colour; after an "=" inside a tag (quoted or not) the value colour; from each ">" on
// the plain colour. A double quote anywhere turns quoting on or off. These are the rules of the
// program's HTML colouring of the source's RTF (cvSupp::ColorHTML), applied to the text itself.
namespace SourceColouring {

enum class Colour : quint8 { Plain, Tag, Property, Value };

// Where the colouring stands between two characters.
struct State {
    bool inTag = false;
    bool inQuote = false;
    Colour colour = Colour::Plain;

    bool operator==(const State&) const = default;
    quint8 packed() const;
    static State unpacked(quint8 bits);
};

// Colours the text from the state on, calling run(start, length, colour) for each run of one
// colour in order; the state after the text.
template <typename Run> State colour(const QString& text, State state, Run&& run);

// The state after the text, from the state on.
State after(const QString& text, State state);

} // namespace SourceColouring

template <typename Run>
SourceColouring::State SourceColouring::colour(const QString& text, State state, Run&& run) {
    qsizetype start = 0;
    const auto switchTo = [&](qsizetype at, Colour next) {
        if (next == state.colour)
            return;
        if (at > start)
            run(start, at - start, state.colour);
        start = at;
        state.colour = next;
    };
    const qsizetype size = text.size();
    const QChar* characters = text.constData();
    for (qsizetype i = 0; i < size; ++i) {
        switch (characters[i].unicode()) {
        case u'<':
            state.inTag = true;
            switchTo(i + 1, Colour::Tag);
            break;
        case u'>':
            switchTo(i, Colour::Plain);
            state.inTag = false;
            break;
        case u' ':
        case u'\t':
            if (state.inTag && !state.inQuote)
                switchTo(i + 1, Colour::Property);
            break;
        case u'=':
            if (state.inTag)
                switchTo(i + 1, Colour::Value);
            break;
        case u'"':
            state.inQuote = !state.inQuote;
            break;
        default:
            break;
        }
    }
    if (size > start)
        run(start, size - start, state.colour);
    return state;
}

} // namespace Platform::Html
