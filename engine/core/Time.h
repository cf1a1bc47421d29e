#pragma once

namespace eng {

/// Frame clock. Scaled time follows timeScale (0 freezes timers, tweens, physics and animations);
/// unscaled time always runs. Values are seconds.
struct Time {
    static inline float timeScale = 1.0f;
    static inline float deltaTime = 0;         ///< scaled; fixedDeltaTime inside FixedUpdate
    static inline float unscaledDeltaTime = 0; ///< real frame time
    static inline double time = 0;             ///< scaled seconds since start
    static inline double unscaledTime = 0;
    static inline double fixedTime = 0;
    static inline float fixedDeltaTime = 0.02f;
    static inline int frameCount = 0;
    static inline int targetFrameRate = 60;
    static inline bool inFixedStep = false;

    static void Reset() {
        timeScale = 1;
        deltaTime = unscaledDeltaTime = 0;
        time = unscaledTime = fixedTime = 0;
        frameCount = 0;
        inFixedStep = false;
    }
};

} // namespace eng
