#pragma once

#include "core/LevelMapBase.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"

#include <string>
#include <vector>

namespace eng {
class GameObject;
class ParticleSystem;
class Rigidbody2D;
class SkeletonAnimation;
} // namespace eng
class LinesDrawer;
class Q18PlayerController;

/// Draw a platform: the first kept line lets the player fall; it wins on the frame it comes to
/// rest (vertical speed exactly 0 after a frame that was not) and loses on touching `checkObj`.
class Level18 : public LevelMapBase {
public:
    eng::Ref<LinesDrawer> drawLine;
    eng::Ref<Q18PlayerController> player;
    /// The deadly thing, compared by name.
    eng::Ref<eng::GameObject> checkObj;
    eng::Ref<eng::ParticleSystem> winEff;
    eng::Ref<eng::Rigidbody2D> playerRb;
    eng::Ref<eng::SkeletonAnimation> playerAnim;
    bool firstDrawed = false;
    std::vector<std::string> dieAnim{"die", "die2"};
    bool isLose = false;
    float lastVelocityY = 0;

    void Start() override;
    void Update() override;
    void LevelComplete(bool forceShow, AudioType winSound) override;
    void LevelLose() override;
    static void Reflect(eng::Fields<Level18>& f);

private:
    void StartFall();
    void CheckTrigger(const std::string& name);
};
