#pragma once

#include <QtGlobal>

namespace cvSupp {

// Every constant the string cipher and the data files depend on. Stored files and registry
// values were made with these values: changing any of them makes them unreadable.
namespace CipherConstants {

// Registers A (selects which of B and C steps), B and C (the two output registers).
constexpr quint32 StartA = 0xA21B1F11u;
constexpr quint32 StartB = 0x525F18D7u;
constexpr quint32 StartC = 0x9E7B81AFu;

// Feedback masks, shifted right by one bit when applied.
constexpr quint32 FeedbackA = 0xFB568027u;
constexpr quint32 FeedbackB = 0x0ABE3CCEu;
constexpr quint32 FeedbackC = 0xB9A62673u;

// Applied after a plain shift.
constexpr quint32 AndA = 0x7FFFFFFFu;
constexpr quint32 AndB = 0xFFFFFFFFu;
constexpr quint32 AndC = 0x7FFFFFFFu;

// Applied after a feedback step.
constexpr quint32 OrA = 0x40000000u;
constexpr quint32 OrB = 0x80000000u;
constexpr quint32 OrC = 0xC0000000u;

// A key is folded into the registers as 12 bytes.
constexpr int KeyLength = 12;

// The key used for an empty key, and the one used when no key is given at all.
constexpr char DefaultKey[] = "Vq3#hT8m!Rz2";
constexpr char FallbackKey[] = "k9P@wL4s%Ny7";

// The key of the string fields of project and provider-profile files, unless the setting
// "File Key" names another (see FileKey.h).
constexpr char DefaultFileKey[] = "Tz6$Kp1x^Gm8";

static_assert(sizeof(DefaultKey) == KeyLength + 1);
static_assert(sizeof(FallbackKey) == KeyLength + 1);
static_assert(sizeof(DefaultFileKey) == KeyLength + 1);

} // namespace CipherConstants

} // namespace cvSupp
