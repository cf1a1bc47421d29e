#pragma once

#include "core/LevelMapBase.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"

#include <string>
#include <vector>

namespace eng {
class BoxCollider2D;
class ParticleSystem;
} // namespace eng
class Q9DragController;

/// Choose the right piece: every drop on the target is tried there; the right one wins, a wrong one
/// is marked wrong and flies back, and a drop off the target flies back at once.
class Level28 : public LevelMapBase {
public:
    std::vector<eng::Ref<Q9DragController>> dragObjs;
    int trueIndex = 0;
    eng::Ref<eng::GameObject> trueObj;
    eng::Ref<eng::GameObject> falseObj;
    eng::Ref<eng::BoxCollider2D> checkPoint;
    eng::Ref<eng::ParticleSystem> winEff;
    /// The last contact report was the target's enter (any other report clears it).
    bool triggerCheckPoint = false;

    void Start() override;
    void DisableAllDrag();
    static void Reflect(eng::Fields<Level28>& f);

private:
    void OnCollision(const std::string& name, bool enter);
    void EndDrag(int index);
};
