#pragma once

#include "core/LevelMapBase.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/input/PointerEventData.h"

class Q6MoveController;

/// Feed the cat: one tap anywhere stops the swinging claw and drops it; the right food wins, any
/// other loses. The root needs a collider covering the play area; only the first tap counts.
class Level6 : public LevelMapBase, public eng::IPointerClickHandler {
public:
    eng::Ref<Q6MoveController> moveController;
    bool tapped = false;

    void Start() override;
    void OnPointerClick(eng::PointerEventData& e) override;
    static void Reflect(eng::Fields<Level6>& f);

private:
    void CheckLevel(bool win);
};
