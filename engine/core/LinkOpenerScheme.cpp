// The scheme of a link, read the same way whoever opens it: the desktop's opener or the browser.
#include "engine/core/LinkOpener.h"

#include <cctype>

namespace eng {

std::string LinkOpener::Scheme(const std::string& url) {
    auto colon = url.find(':');
    if (colon == std::string::npos || colon == 0)
        return {};
    std::string s = url.substr(0, colon);
    for (char& c : s) {
        unsigned char u = static_cast<unsigned char>(c);
        if (!std::isalnum(u) && c != '+' && c != '-' && c != '.')
            return {};
        c = static_cast<char>(std::tolower(u));
    }
    return std::isalpha(static_cast<unsigned char>(s[0])) ? s : std::string();
}

} // namespace eng
