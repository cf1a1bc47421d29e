#pragma once

#include "core/LevelMapBase.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"

#include <string>
#include <vector>

namespace eng {
class Collider2D;
class ParticleSystem;
} // namespace eng
class Q9DragController;

/// Choose the right piece: a drop on the target locks every piece and is tried there; the right one
/// wins, a wrong one is marked wrong and flies back after 0.5 s. A drop off the target stays.
class Level32 : public LevelMapBase {
public:
    std::vector<eng::Ref<Q9DragController>> dragObjs;
    eng::Ref<eng::Collider2D> checkPoint;
    int trueIndex = 0;
    eng::Ref<eng::GameObject> trueObj;
    eng::Ref<eng::GameObject> falseObj;
    eng::Ref<eng::GameObject> finalArt;
    eng::Ref<eng::ParticleSystem> trueEff;
    eng::Ref<eng::ParticleSystem> winEff;
    /// The dragged piece touches the target (only the target's own reports change it).
    bool triggerCheckPoint = false;

    void Start() override;
    void EnableDrag(bool enable);
    static void Reflect(eng::Fields<Level32>& f);

private:
    void OnCollision(const std::string& name, bool enter);
    void EndDrag(int index);
};
