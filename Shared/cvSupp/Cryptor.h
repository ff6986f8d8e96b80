#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace cvSupp {

// A symmetric byte-stream cipher of three 32-bit linear feedback shift registers. Register A
// chooses which of B and C steps; each data byte is combined by exclusive or with eight bits
// taken from B and C, so the same call enciphers and deciphers. Keys are ANSI byte strings of
// up to 12 characters (a shorter key is repeated to 12; a longer one counts only by its first
// 12). One object must not be used by two threads at once.
class Cryptor {
public:
    Cryptor();

    // Folds the key into the registers; an empty key means the cipher's default key.
    void SetKey(const QByteArray& lpstrKey);

    // Transforms one byte in place and advances the keystream.
    void TransformChar(char* lpstrTarget);

    // Keys the cipher (with the fallback key when lpstrKey is nullopt) and transforms lLength
    // bytes of lpstrSource, returned as ANSI text of lLength characters. Each call starts from
    // the state the key alone gives. A null source or a length of 0 or less gives an empty string.
    QString TransformString(const std::optional<QByteArray>& lpstrKey, const char* lpstrSource,
                            qint32 lLength);

    // The same transformation kept as bytes: keys the cipher and transforms bytes in place.
    void transformBytes(const std::optional<QByteArray>& key, QByteArray& bytes);

private:
    void transform(char* data, qsizetype size);

    quint32 m_a;
    quint32 m_b;
    quint32 m_c;
};

} // namespace cvSupp
