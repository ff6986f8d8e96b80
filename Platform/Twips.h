#pragma once

namespace Platform::Twips {

// Layouts and stored window geometry are in twips: 1440 per logical inch.
constexpr int kPerInch = 1440;
constexpr int kDefaultDpi = 96;

constexpr int toPixels(int twips, int dpi = kDefaultDpi) {
    const long long scaled = static_cast<long long>(twips) * dpi;
    return static_cast<int>(scaled >= 0 ? (scaled + kPerInch / 2) / kPerInch
                                        : (scaled - kPerInch / 2) / kPerInch);
}

constexpr int fromPixels(int pixels, int dpi = kDefaultDpi) {
    return dpi > 0 ? static_cast<int>(static_cast<long long>(pixels) * kPerInch / dpi) : 0;
}

} // namespace Platform::Twips
