#pragma once

#include <memory>

namespace eng {
class AudioClip;
}

/// A registered sound: its clip (may be absent) and whether it loops (music does, effects don't).
class AudioInfo {
public:
    AudioInfo() = default;
    AudioInfo(std::shared_ptr<eng::AudioClip> clip, bool loop);

    std::shared_ptr<eng::AudioClip> audioClip;
    bool loop = false;
};
