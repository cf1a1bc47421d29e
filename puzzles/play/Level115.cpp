/*
 * Plays a dig sequence over an ordered list of spots. A tap starts two things side by side: a 1 s
 * delay that leads to Uncover, and the digger's animation, whose end leads to DugOut. DugOut sends
 * the diamond to its seat and Next then advances index, which either wins or moves the tap area
 * on. The tapping flag stays set from the tap until the next spot is ready.
 */
#include "puzzles/play/Level115.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/Tweener.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "puzzles/drag/DragLevelKit.h"
#include "puzzles/play/Q13TouchController.h"

ML_REGISTER_COMPONENT(Level115, LevelMapBase);

void Level115::Reflect(eng::Fields<Level115>& f) {
    f.Inherit<LevelMapBase>();
    f.Add("touchObj", &Level115::touchObj);
    f.Add("anim", &Level115::anim);
    f.Add("entries", &Level115::entries);
    f.Add("winEff", &Level115::winEff);
    f.Add("blinkEff", &Level115::blinkEff);
    f.Add("diamondIndex", &Level115::diamondIndex);
}

void Level115::Start() {
    tapping = false;
    if (Q13TouchController* t = touchObj.Get())
        t->SetTapCallback([this] { OnTap(); });
    PointAtNext();
}

void Level115::PointAtNext() {
    Q13TouchController* t = touchObj.Get();
    if (!t)
        return;
    bool more = index < static_cast<int>(entries.size());
    // The tap area lies on the next spot only, so a tap on another spot digs nothing.
    eng::GameObject* spot = more ? entries[index].tapObj.Get() : nullptr;
    if (spot) {
        // The tap area takes the spot's x and y but keeps its own z.
        eng::Vec3 at = spot->transform.Position();
        at.z = t->transform().Position().z;
        t->transform().SetPosition(at);
    }
    t->gameObject->SetActive(more && spot);
}

void Level115::OnTap() {
    if (tapping || gameState != GameState::Playing || index >= static_cast<int>(entries.size()))
        return;
    tapping = true;
    DragLevelKit::Show(touchObj ? touchObj->gameObject : nullptr, false);
    // Both callbacks keep this copy, because index can move on before they run: with no animation
    // and no diamond, DugOut advances index at once, while Uncover still has to clear the old spot
    // 1 s later.
    int at = index;
    eng::Tweener::DelayedCall(
        1.0f, [this, at] { Uncover(at); }, gameObject);
    eng::SkeletonAnimation* a = anim.Get();
    // When no track entry is available, no completion would ever arrive, so DugOut is called
    // directly to keep the sequence going.
    auto entry = a ? a->AnimationState().SetAnimation(0, "idle", false) : nullptr;
    if (entry)
        entry->Complete = [this, at](eng::TrackEntry&) { DugOut(at); };
    else
        DugOut(at);
}

void Level115::Uncover(int at) {
    Q115TapEntry& e = entries[at];
    DragLevelKit::Sound(AudioType::Connect);
    if (eng::GameObject* spot = e.tapObj.Get()) {
        spot->SetActive(false);
        DragLevelKit::PlayAt(blinkEff, spot->transform.Position());
    }
    DragLevelKit::Show(e.diamondObj);
}

void Level115::DugOut(int at) {
    Q115TapEntry& e = entries[at];
    eng::GameObject* diamond = e.diamondObj.Get();
    // A spot without a diamond has no flight to wait for, so this branch advances by itself and
    // skips the win check in Next.
    if (!diamond) {
        ++index;
        tapping = false;
        PointAtNext();
        return;
    }
    DragLevelKit::Sound(AudioType::Through);
    eng::Vec3 to = e.seat ? e.seat->transform.Position() : diamond->transform.Position();
    // The time grows with the distance, so diamonds fly at the same average speed: 5 units take
    // 0.5 s. Without a seat the target is the diamond's own place and the duration is 0.
    float duration = eng::Vec3::Distance(diamond->transform.Position(), to) * 0.1f;
    eng::Tweener::Move(diamond, to.xy(), duration)->OnComplete([this] { Next(); });
}

void Level115::Next() {
    ++index;
    if (index == static_cast<int>(entries.size())) {
        // The tapping flag is left set here, so no further dig can start after the last spot.
        DragLevelKit::Play(winEff);
        if (gameState == GameState::Playing)
            LevelComplete(false, AudioType::Win);
    } else {
        tapping = false;
        PointAtNext();
    }
}
