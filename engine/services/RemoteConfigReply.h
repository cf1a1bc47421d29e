#pragma once

#include <map>
#include <string>
#include <string_view>

namespace eng {

/// The body of a remote-configuration reply: a JSON object of key → value, or such an object
/// under "entries". Text values are kept as they are, anything else as its JSON text.
class RemoteConfigReply {
public:
    /// False (and `values` untouched) for a body that is not such an object, nests too deep, or
    /// is not JSON at all.
    static bool Parse(std::string_view body, std::map<std::string, std::string>& values);
};

} // namespace eng
