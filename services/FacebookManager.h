#pragma once

#include "engine/core/Component.h"

/// Starts the social SDK and reports app activation; while the SDK covers the game, game time
/// stands still (time scale 0).
class FacebookManager : public eng::Component {
public:
    static inline FacebookManager* instance = nullptr;

    void InitCallback();
    /// The cover callback: time scale 1 when the game is shown again, 0 while covered.
    void OnHideUnity(bool isGameShown);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
