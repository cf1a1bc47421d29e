#pragma once

#include "engine/core/Reflection.h"

#include <string>

/// One world-time service to ask. An empty `url` means the setting `clockUrl`.
class CloudClock {
public:
    std::string name;
    std::string url;
    /// Pattern of the reply's date-time text (see DateTime::ParseExact).
    std::string timeFormat = "yyyy-MM-dd'T'HH:mm:ss.ffffffzzz";

    static void Reflect(eng::Fields<CloudClock>& f) {
        f.Add("name", &CloudClock::name);
        f.Add("url", &CloudClock::url);
        f.Add("timeFormat", &CloudClock::timeFormat);
    }
};
