#include "RtfText.h"

#include "Platform/AnsiCodec.h"

#include <QHash>
#include <algorithm>
#include <cctype>

namespace Platform::Html::RtfText {

namespace {

void appendEscaped(QByteArray& out, const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const ushort u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out.append('\\');
            out.append(static_cast<char>(u));
        } else if (u == '\n') {
            out.append("\\par\r\n");
        } else if (u == '\r') {
            continue;
        } else if (u == '\t') {
            out.append("\\tab ");
        } else if (u >= 0x20 && u < 0x80) {
            out.append(static_cast<char>(u));
        } else if (u < 0x20) {
            continue;
        } else {
            const char byte = AnsiCodec::encodeChar(c);
            if (byte != '?') {
                out.append(QByteArrayLiteral("\\'") +
                           QByteArray::number(static_cast<uchar>(byte), 16).rightJustified(2, '0'));
            } else {
                out.append("\\u" + QByteArray::number(static_cast<qint16>(u)) + '?');
            }
        }
    }
}

QByteArray colourEntry(quint32 colour) {
    return "\\red" + QByteArray::number((colour >> 16) & 0xFF) + "\\green" +
           QByteArray::number((colour >> 8) & 0xFF) + "\\blue" + QByteArray::number(colour & 0xFF) + ';';
}

} // namespace

QByteArray write(const QList<Run>& runs, const QString& fontFamily, int pointSize) {
    QList<quint32> table{0x000000};
    QHash<quint32, int> index{{0x000000, 0}};
    for (const Run& run : runs) {
        const quint32 colour = run.colour == Auto ? 0x000000 : run.colour;
        if (!index.contains(colour)) {
            index.insert(colour, static_cast<int>(table.size()));
            table.append(colour);
        }
    }
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fmodern ";
    appendEscaped(out, fontFamily);
    out.append(";}}\r\n{\\colortbl");
    for (quint32 colour : table)
        out.append(colourEntry(colour));
    out.append("}\r\n\\viewkind4\\uc1\\pard\\f0\\fs" + QByteArray::number(pointSize * 2) + ' ');
    int current = 0;
    for (const Run& run : runs) {
        const int wanted = index.value(run.colour == Auto ? 0x000000 : run.colour);
        if (wanted != current) {
            out.append("\\cf" + QByteArray::number(wanted) + ' ');
            current = wanted;
        }
        appendEscaped(out, run.text);
    }
    out.append("\\par\r\n}\r\n");
    return out;
}

namespace {

// The reader: one pass over the bytes with a stack of group states.
class Reader {
public:
    explicit Reader(const QByteArray& rtf) : m_in(rtf) {}

    QList<Run> read() {
        while (m_pos < m_in.size()) {
            const char c = m_in.at(m_pos);
            if (c == '{') {
                ++m_pos;
                m_stack.append(m_state);
                m_state.starting = true;
            } else if (c == '}') {
                ++m_pos;
                endGroup();
            } else if (c == '\\') {
                controlWord();
            } else if (c == '\r' || c == '\n') {
                ++m_pos;
            } else {
                ++m_pos;
                character(AnsiCodec::decodeByte(static_cast<quint8>(c)));
            }
        }
        // The last paragraph mark of a document ends it; it adds no empty line.
        if (!m_runs.isEmpty() && m_runs.last().text.endsWith(QLatin1Char('\n')))
            m_runs.last().text.chop(1);
        if (!m_runs.isEmpty() && m_runs.last().text.isEmpty())
            m_runs.removeLast();
        return m_runs;
    }

private:
    enum class Destination { Text, Skip, ColourTable };
    struct State {
        Destination destination = Destination::Text;
        int colour = 0;
        int unicodeSkip = 1;
        bool starting = false; // no control word read yet in this group
    };

    void endGroup() {
        if (m_state.destination == Destination::ColourTable && m_haveComponent)
            finishColour();
        if (m_stack.isEmpty())
            return; // a closing brace too many
        m_state = m_stack.takeLast();
    }

    void finishColour() {
        m_colours.append(m_haveComponent ? (m_red << 16) | (m_green << 8) | m_blue : Auto);
        m_red = m_green = m_blue = 0;
        m_haveComponent = false;
    }

    void controlWord() {
        ++m_pos; // the backslash
        if (m_pos >= m_in.size())
            return;
        const char c = m_in.at(m_pos);
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            ++m_pos;
            symbol(c);
            return;
        }
        const qsizetype start = m_pos;
        while (m_pos < m_in.size() && std::isalpha(static_cast<unsigned char>(m_in.at(m_pos))))
            ++m_pos;
        const QByteArray word = m_in.mid(start, m_pos - start);
        bool hasNumber = false;
        qint64 number = 0;
        const qsizetype numberStart = m_pos;
        if (m_pos < m_in.size() && m_in.at(m_pos) == '-')
            ++m_pos;
        while (m_pos < m_in.size() && std::isdigit(static_cast<unsigned char>(m_in.at(m_pos))) &&
               m_pos - numberStart < 10) {
            ++m_pos;
            hasNumber = true;
        }
        if (hasNumber)
            number = m_in.mid(numberStart, m_pos - numberStart).toLongLong();
        else
            m_pos = numberStart;
        if (m_pos < m_in.size() && m_in.at(m_pos) == ' ')
            ++m_pos; // the delimiter belongs to the word
        apply(word, hasNumber, number);
        m_state.starting = false;
    }

    void symbol(char c) {
        switch (c) {
        case '\\':
        case '{':
        case '}':
            character(QLatin1Char(c));
            break;
        case '\'': {
            const QByteArray hex = m_in.mid(m_pos, 2);
            bool ok = false;
            const int value = hex.toInt(&ok, 16);
            if (ok && hex.size() == 2) {
                m_pos += 2;
                character(AnsiCodec::decodeByte(static_cast<quint8>(value)));
            }
            break;
        }
        case '~':
            character(QChar(0x00A0));
            break;
        case '_':
            character(QLatin1Char('-'));
            break;
        case '*':
            m_state.destination = Destination::Skip;
            break;
        case '\r':
        case '\n':
            character(QLatin1Char('\n'));
            break;
        default:
            break; // \- and other symbols
        }
        m_state.starting = false;
    }

    void apply(const QByteArray& word, bool hasNumber, qint64 number) {
        static const QList<QByteArray> skipped{"fonttbl", "stylesheet", "info",      "pict",
                                               "header",  "footer",     "headerl",   "headerr",
                                               "footerl", "footerr",    "listtable", "listoverridetable",
                                               "rsidtbl", "generator",  "xmlnstbl"};
        if (word == "colortbl") {
            m_state.destination = Destination::ColourTable;
            m_colours.clear();
            m_haveComponent = false;
            return;
        }
        if (m_state.starting && skipped.contains(word)) {
            m_state.destination = Destination::Skip;
            return;
        }
        if (m_state.destination == Destination::ColourTable) {
            const int value = static_cast<int>(std::clamp<qint64>(number, 0, 255));
            if (word == "red")
                m_red = value;
            else if (word == "green")
                m_green = value;
            else if (word == "blue")
                m_blue = value;
            else
                return;
            m_haveComponent = true;
            return;
        }
        if (word == "cf")
            m_state.colour = hasNumber ? static_cast<int>(std::clamp<qint64>(number, 0, 65535)) : 0;
        else if (word == "par" || word == "line")
            character(QLatin1Char('\n'));
        else if (word == "tab")
            character(QLatin1Char('\t'));
        else if (word == "uc")
            m_state.unicodeSkip = static_cast<int>(std::clamp<qint64>(number, 0, 8));
        else if (word == "u" && hasNumber) {
            character(QChar(static_cast<char16_t>(static_cast<qint16>(number))));
            skipFallback();
        } else if (word == "plain")
            m_state.colour = 0;
    }

    void skipFallback() {
        for (int i = 0; i < m_state.unicodeSkip && m_pos < m_in.size(); ++i) {
            const char c = m_in.at(m_pos);
            if (c == '{' || c == '}')
                return;
            if (c == '\\') {
                if (m_pos + 3 < m_in.size() && m_in.at(m_pos + 1) == '\'')
                    m_pos += 4;
                else
                    return;
            } else {
                ++m_pos;
            }
        }
    }

    void character(QChar c) {
        if (m_state.destination == Destination::ColourTable) {
            if (c == QLatin1Char(';'))
                finishColour();
            return;
        }
        if (m_state.destination != Destination::Text)
            return;
        const int index = m_state.colour;
        const quint32 colour = index >= 0 && index < m_colours.size() ? m_colours.at(index) : Auto;
        if (m_runs.isEmpty() || m_runs.last().colour != colour)
            m_runs.append(Run{QString(), colour});
        m_runs.last().text.append(c);
    }

    const QByteArray& m_in;
    qsizetype m_pos = 0;
    State m_state;
    QList<State> m_stack;
    QList<quint32> m_colours;
    quint32 m_red = 0, m_green = 0, m_blue = 0;
    bool m_haveComponent = false;
    QList<Run> m_runs;
};

} // namespace

QList<Run> read(const QByteArray& rtf) {
    return Reader(rtf).read();
}

} // namespace Platform::Html::RtfText
