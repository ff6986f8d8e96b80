#include "Cryptor.h"

#include "AnsiCodec.h"
#include "CipherConstants.h"

using namespace CipherConstants;

namespace {

// A key byte widened as a signed character: 0x80 and above set every higher bit.
quint32 signExtended(char c) {
    return static_cast<quint32>(static_cast<qint32>(static_cast<signed char>(c)));
}

// One step of a register; returns its output bit.
inline quint32 step(quint32& reg, quint32 feedback, quint32 andMask, quint32 orMask) {
    if (reg & 1u) {
        reg = (reg ^ (feedback >> 1)) | orMask;
        return 1u;
    }
    reg = (reg >> 1) & andMask;
    return 0u;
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
    transform(lpstrTarget, 1);
}

void Cryptor::transform(char* data, qsizetype size) {
    quint32 a = m_a;
    quint32 b = m_b;
    quint32 c = m_c;
    for (qsizetype i = 0; i < size; ++i) {
        // The register not stepped in a round keeps its last output.
        quint32 outB = b & 1u;
        quint32 outC = c & 1u;
        quint32 keystream = 0;
        for (int round = 0; round < 8; ++round) {
            if (a & 1u) {
                a = (a ^ (FeedbackA >> 1)) | OrA;
                outB = step(b, FeedbackB, AndB, OrB);
            } else {
                a = (a >> 1) & AndA;
                outC = step(c, FeedbackC, AndC, OrC);
            }
            keystream = (keystream << 1) | (outB ^ outC);
        }
        data[i] = static_cast<char>(static_cast<quint8>(data[i]) ^ (keystream & 0xFFu));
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
