#pragma once

#include <curl/curl.h>
#include <mutex>

namespace Platform::Net {

// libcurl's global set-up, done once for the whole library before its first request.
inline void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace Platform::Net
