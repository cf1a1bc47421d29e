#include "engine/net/CurlLibrary.h"

namespace eng {

namespace {
std::string& OpenError() {
    static std::string error;
    return error;
}
} // namespace

CurlLibrary::CurlLibrary() : lib_("libcurl.so.4") {}

bool CurlLibrary::Open() {
    bool found = lib_.IsOpen() && lib_.Find(global_init, "curl_global_init") &&
                 lib_.Find(easy_init, "curl_easy_init") && lib_.Find(easy_cleanup, "curl_easy_cleanup") &&
                 lib_.Find(easy_setopt, "curl_easy_setopt") && lib_.Find(easy_getinfo, "curl_easy_getinfo") &&
                 lib_.Find(easy_strerror, "curl_easy_strerror") && lib_.Find(multi_init, "curl_multi_init") &&
                 lib_.Find(multi_cleanup, "curl_multi_cleanup") &&
                 lib_.Find(multi_add_handle, "curl_multi_add_handle") &&
                 lib_.Find(multi_remove_handle, "curl_multi_remove_handle") &&
                 lib_.Find(multi_perform, "curl_multi_perform") && lib_.Find(multi_poll, "curl_multi_poll") &&
                 lib_.Find(multi_info_read, "curl_multi_info_read") &&
                 lib_.Find(multi_wakeup, "curl_multi_wakeup") && lib_.Find(url, "curl_url") &&
                 lib_.Find(url_cleanup, "curl_url_cleanup") && lib_.Find(url_set, "curl_url_set") &&
                 lib_.Find(url_get, "curl_url_get") && lib_.Find(free, "curl_free");
    if (!found) {
        OpenError() = lib_.Error();
        return false;
    }
    // Never cleaned up: workers may still be ending while statics are destroyed.
    if (global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        OpenError() = "curl_global_init failed";
        return false;
    }
    return true;
}

const CurlLibrary* CurlLibrary::Get() {
    // Kept for the whole run on purpose (see the header). No log here: workers call this, and the
    // reason reaches the caller as the request's error.
    static const CurlLibrary* const loaded = [] {
        auto* lib = new CurlLibrary();
        if (lib->Open())
            return static_cast<const CurlLibrary*>(lib);
        delete lib;
        return static_cast<const CurlLibrary*>(nullptr);
    }();
    return loaded;
}

const std::string& CurlLibrary::Error() {
    Get();
    return OpenError();
}

} // namespace eng
