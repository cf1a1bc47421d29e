#pragma once

#include "engine/core/SharedLibrary.h"

#include <curl/curl.h>

namespace eng {

/// libcurl, opened by the first request rather than at program start: with the TLS, LDAP and
/// Kerberos libraries it brings it would be a third of everything the loader maps before the first
/// frame, and a run that never goes online never needs it. Only the calls WebRequest makes.
class CurlLibrary {
public:
    /// The library, opened and globally initialised by the first call (from any thread); null when
    /// it cannot be opened (`Error` says why). It stays open for the rest of the run, since
    /// a worker ending at exit may still be inside it.
    static const CurlLibrary* Get();
    /// Why the library could not be opened (empty when it was).
    static const std::string& Error();

    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_multi_init) multi_init = nullptr;
    decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&curl_multi_perform) multi_perform = nullptr;
    decltype(&curl_multi_poll) multi_poll = nullptr;
    decltype(&curl_multi_info_read) multi_info_read = nullptr;
    decltype(&curl_multi_wakeup) multi_wakeup = nullptr;
    decltype(&curl_url) url = nullptr;
    decltype(&curl_url_cleanup) url_cleanup = nullptr;
    decltype(&curl_url_set) url_set = nullptr;
    decltype(&curl_url_get) url_get = nullptr;
    decltype(&curl_free) free = nullptr;

private:
    CurlLibrary();
    bool Open();

    SharedLibrary lib_;
};

} // namespace eng
