#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace eng {

/// The ears of the scene: sources with a spatial blend fade by their distance to the enabled
/// listener. Also owns the global pause of all sound output.
class AudioListener : public Component {
public:
    /// Pauses or resumes every source at once; paused sources keep their place (and count as
    /// playing).
    static void SetPause(bool pause);
    static bool Pause();

    /// The listener enabled most recently, or null.
    static AudioListener* Current();

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(Fields<AudioListener>&) {}
};

} // namespace eng
