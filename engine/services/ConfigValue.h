#pragma once

#include <cstdint>
#include <string>

namespace eng {

/// One remote-configuration value. Values travel as text and are read in the type asked for;
/// text that is not of that type reads as 0 / false.
struct ConfigValue {
    enum class Source { Static = 0, Remote = 1, Default = 2 };

    std::string text;
    Source source = Source::Static;

    const std::string& StringValue() const { return text; }
    std::int64_t LongValue() const;
    double DoubleValue() const;
    bool BooleanValue() const;
};

} // namespace eng
