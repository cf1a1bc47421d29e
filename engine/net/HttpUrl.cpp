/*
 * Cuts the host out of a URL by plain string search and matches it against loopback names, which
 * are compared in lower case.
 */
#include "engine/net/HttpUrl.h"

#include <algorithm>
#include <cctype>

namespace eng {

std::string HttpUrl::Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

std::string HttpUrl::Host(const std::string& url) {
    auto colon = url.find("://");
    if (colon == std::string::npos)
        return {};
    std::string scheme = Lower(url.substr(0, colon));
    if (scheme != "http" && scheme != "https")
        return {};
    std::string rest = url.substr(colon + 3);
    // Cut before the searches below, so an '@' or ':' in a path or query is not taken for user
    // info or a port.
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (auto at = rest.rfind('@'); at != std::string::npos)
        rest = rest.substr(at + 1);
    // An IPv6 host has colons of its own, so it ends at the bracket: "[::1]:8080" gives "[::1]".
    if (!rest.empty() && rest[0] == '[') {
        auto close = rest.find(']');
        return close == std::string::npos ? std::string() : Lower(rest.substr(0, close + 1));
    }
    return Lower(rest.substr(0, rest.find(':')));
}

bool HttpUrl::IsLoopback(const std::string& host) {
    return host == "localhost" || host.rfind("127.", 0) == 0 || host == "[::1]" || host == "::1";
}

} // namespace eng
