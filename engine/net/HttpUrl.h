#pragma once

#include <string>

namespace eng {

/// What the request layer reads of a URL by itself, before any transfer: its host, and whether
/// that host is this machine.
class HttpUrl {
public:
    /// The host in lower case ("[::1]" keeps its brackets), empty when the URL is not http:// or
    /// https://.
    static std::string Host(const std::string& url);
    static bool IsLoopback(const std::string& host);
    static std::string Lower(std::string s);
};

} // namespace eng
