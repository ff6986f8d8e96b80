#include "Cryptor.h"

#include "CipherConstants.h"
#include "Platform/AnsiCodec.h"

#include <array>
#include <bit>

namespace cvSupp {

using namespace CipherConstants;

namespace {

struct Register {
    quint32 feedback;
    quint32 andMask;
    quint32 orMask;
};

constexpr Register kA{FeedbackA, AndA, OrA};
constexpr Register kB{FeedbackB, AndB, OrB};
constexpr Register kC{FeedbackC, AndC, OrC};

// A key byte widened as a signed character: 0x80 and above set every higher bit.
quint32 signExtended(char c) {
    return static_cast<quint32>(static_cast<qint32>(static_cast<signed char>(c)));
}

// One step of a register: with its low bit set it takes the feedback (and is not shifted),
// otherwise it shifts. Returns the low bit it had, which is its output.
quint32 step(quint32& reg, const Register& r) {
    if (reg & 1u) {
        reg = (reg ^ (r.feedback >> 1)) | r.orMask;
        return 1u;
    }
    reg = (reg >> 1) & r.andMask;
    return 0u;
}

// The keystream byte of one call, round by round; the first round gives the highest bit.
quint8 keystreamByte(quint32& a, quint32& b, quint32& c) {
    // The register not stepped in a round keeps its last output.
    quint32 outB = b & 1u;
    quint32 outC = c & 1u;
    quint32 keystream = 0;
    for (int round = 0; round < 8; ++round) {
        if (step(a, kA))
            outB = step(b, kB);
        else
            outC = step(c, kC);
        keystream = (keystream << 1) | (outB ^ outC);
    }
    return static_cast<quint8>(keystream);
}

// Bulk transformation does eight rounds at a time from tables. n steps of a register depend
// only on its n low bits (a step shifts by at most one), and every step moves all other bits
// the same way, so n steps amount to: reg := ((reg >> shift) & keep) ^ flip.
struct Steps {
    quint32 keep = 0;
    quint32 flip = 0;
    quint8 shift = 0;
    // The low bit before each step (bit i before step i); bit 0 is the low bit even for 0 steps.
    quint8 lowBits = 0;
};

// Found by running the steps on two registers that differ only above the low eight bits.
Steps stepsOf(quint32 low8, int n, const Register& r) {
    quint32 zeros = low8;
    quint32 ones = low8 | 0xFFFFFF00u;
    Steps s;
    s.lowBits = static_cast<quint8>(low8 & 1u);
    for (int i = 0; i < n; ++i) {
        const quint32 bit = step(zeros, r);
        step(ones, r);
        s.lowBits = static_cast<quint8>(s.lowBits | (bit << i));
        s.shift = static_cast<quint8>(s.shift + (bit ^ 1u));
    }
    s.keep = zeros ^ ones;
    s.flip = zeros;
    return s;
}

// The output of B (or C) over one byte: rounds is the set of rounds in which it steps (bit r
// for round r), lowBits its outputs in order; the result has round 0 in its highest bit.
quint8 spreadOutputs(quint32 rounds, quint32 lowBits) {
    quint32 out = lowBits & 1u;
    int steps = 0;
    quint32 result = 0;
    for (int round = 0; round < 8; ++round) {
        if (rounds & (1u << round))
            out = (lowBits >> steps++) & 1u;
        result = (result << 1) | out;
    }
    return static_cast<quint8>(result);
}

struct Tables {
    std::array<Steps, 256> a;
    std::array<std::array<Steps, 256>, 9> b; // [number of steps][low eight bits]
    std::array<std::array<Steps, 256>, 9> c;
    std::array<quint8, 65536> spread; // [rounds << 8 | lowBits]

    Tables() {
        for (quint32 low = 0; low < 256; ++low) {
            a[low] = stepsOf(low, 8, kA);
            for (int n = 0; n <= 8; ++n) {
                b[n][low] = stepsOf(low, n, kB);
                c[n][low] = stepsOf(low, n, kC);
            }
        }
        for (quint32 i = 0; i < spread.size(); ++i)
            spread[i] = spreadOutputs(i >> 8, i & 0xFFu);
    }

    static const Tables& instance() {
        static const Tables tables;
        return tables;
    }
};

inline quint32 advance(quint32 reg, const Steps& s) {
    return ((reg >> s.shift) & s.keep) ^ s.flip;
}

} // namespace

Cryptor::Cryptor() : m_a(StartA), m_b(StartB), m_c(StartC) {}

void Cryptor::SetKey(const QByteArray& lpstrKey) {
    const QByteArray key = lpstrKey.isEmpty() ? QByteArray(DefaultKey, KeyLength) : lpstrKey;
    char k[KeyLength];
    for (int i = 0; i < KeyLength; ++i)
        k[i] = key.at(i % key.size());
    for (int i = 0; i < 4; ++i) {
        m_a = (m_a << 8) | signExtended(k[i]);
        m_b = (m_b << 8) | signExtended(k[i + 4]);
        m_c = (m_c << 8) | signExtended(k[i + 8]);
    }
    if (m_a == 0)
        m_a = StartA;
    if (m_b == 0)
        m_b = StartB;
    if (m_c == 0)
        m_c = StartC;
}

void Cryptor::TransformChar(char* lpstrTarget) {
    *lpstrTarget = static_cast<char>(static_cast<quint8>(*lpstrTarget) ^ keystreamByte(m_a, m_b, m_c));
}

void Cryptor::transform(char* data, qsizetype size) {
    const Tables& t = Tables::instance();
    quint32 a = m_a;
    quint32 b = m_b;
    quint32 c = m_c;
    for (qsizetype i = 0; i < size; ++i) {
        const Steps& sa = t.a[a & 0xFFu];
        const quint32 roundsB = sa.lowBits; // A's low bit set: B steps
        const quint32 roundsC = ~roundsB & 0xFFu;
        const int stepsB = std::popcount(roundsB);
        const Steps& sb = t.b[stepsB][b & 0xFFu];
        const Steps& sc = t.c[8 - stepsB][c & 0xFFu];
        const quint8 keystream = t.spread[roundsB << 8 | sb.lowBits] ^ t.spread[roundsC << 8 | sc.lowBits];
        data[i] = static_cast<char>(static_cast<quint8>(data[i]) ^ keystream);
        a = advance(a, sa);
        b = advance(b, sb);
        c = advance(c, sc);
    }
    m_a = a;
    m_b = b;
    m_c = c;
}

void Cryptor::transformBytes(const std::optional<QByteArray>& key, QByteArray& bytes) {
    SetKey(key ? *key : QByteArray(FallbackKey, KeyLength));
    transform(bytes.data(), bytes.size());
}

QString Cryptor::TransformString(const std::optional<QByteArray>& lpstrKey, const char* lpstrSource,
                                 qint32 lLength) {
    if (lLength <= 0 || lpstrSource == nullptr)
        return QString();
    QByteArray work(lpstrSource, lLength);
    transformBytes(lpstrKey, work);
    return Platform::AnsiCodec::decode(work);
}

} // namespace cvSupp
