/*
 * Runs a repeating knife throw that the player interrupts with drawn lines. Start wires the
 * callbacks, and the end of the woman's first idle animation makes the first throw. A line that
 * meets the knife leads through KnifeTrigger back to ThrowKnife, which closes the loop. Collisions
 * reported by the two controllers either lose the level or set womanDead, which ends the loop and
 * is what CheckLevelCondition needs before it grants the win. Both endings also stop the drawing.
 */
#include "puzzles/play/Level88.h"

#include "engine/render/ParticleSystem.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/Tweener.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "puzzles/drag/DragLevelKit.h"
#include "puzzles/play/DrawLevelKit.h"
#include "puzzles/play/LinesDrawer.h"
#include "puzzles/play/Q34PlayerController.h"
#include "puzzles/play/Q34TriggerCollision.h"
#include "puzzles/play/Q88KnifeController.h"

ML_REGISTER_COMPONENT(Level88, LevelMapBase);

void Level88::Reflect(eng::Fields<Level88>& f) {
    f.Inherit<LevelMapBase>();
    f.Add("drawLine", &Level88::drawLine);
    f.Add("womanAnim", &Level88::womanAnim);
    f.Add("manAnim", &Level88::manAnim);
    f.Add("knife", &Level88::knife);
    f.Add("attackTarget", &Level88::attackTarget);
    f.Add("triggerCollision", &Level88::triggerCollision);
    f.Add("womanController", &Level88::womanController);
    f.Add("manController", &Level88::manController);
    f.Add("puffEff", &Level88::puffEff);
    f.Add("manAnimIdleName", &Level88::manAnimIdleName);
    f.Add("manAnimRunName", &Level88::manAnimRunName);
    f.Add("womanAnimIdleName", &Level88::womanAnimIdleName);
    f.Add("womanAnimAttackName", &Level88::womanAnimAttackName);
    f.Add("manAnimDieName", &Level88::manAnimDieName);
    f.Add("manAnimWinName", &Level88::manAnimWinName);
}

void Level88::Start() {
    womanDead = false;
    isLose = false;
    if (LinesDrawer* d = drawLine.Get())
        d->SetDrawCallback([this] { StartDraw(); }, [this] { EndDraw(); });
    if (Q34TriggerCollision* t = triggerCollision.Get())
        t->SetTriggerCallback([this] { CheckLevelCondition(); });
    // Both controllers share one handler; the flag they pass tells it whether the man or the woman
    // was hit.
    for (Q34PlayerController* c : {womanController.Get(), manController.Get()})
        if (c)
            c->SetCollisionAction([this](bool isMan) { CheckCollision(isMan); });
    if (Q88KnifeController* k = knife.Get()) {
        // Each new throw starts from this place, so it is saved before anything moves the knife.
        knifeFirstPos = k->transform().Position();
        k->triggerAction = [this](eng::Collider2D* c) { KnifeTrigger(c); };
    }
    if (eng::SkeletonAnimation* man = manAnim.Get())
        if (auto e = man->AnimationState().SetAnimation(0, manAnimIdleName, false)) {
            // The callback holds a Ref and looks it up again when it fires, because the animation
            // object may be gone by then.
            eng::Ref<eng::SkeletonAnimation> m(man);
            e->Complete = [this, m](eng::TrackEntry&) {
                if (eng::SkeletonAnimation* a = m.Get())
                    a->AnimationState().AddAnimation(0, manAnimRunName, true, 0);
            };
        }
    // The idle animation plays once here without looping, and its completion sets off the first
    // throw.
    if (eng::SkeletonAnimation* woman = womanAnim.Get())
        if (auto e = woman->AnimationState().SetAnimation(0, womanAnimIdleName, false))
            e->Complete = [this](eng::TrackEntry&) { ThrowKnife(); };
}

void Level88::ThrowKnife() {
    if (womanDead)
        return;
    if (eng::SkeletonAnimation* woman = womanAnim.Get()) {
        eng::AnimationState& state = woman->AnimationState();
        // The track is emptied so that the attack starts at once instead of following whatever is
        // still playing or queued.
        state.ClearTrack(0);
        if (auto e = state.SetAnimation(0, womanAnimAttackName, false)) {
            eng::Ref<eng::SkeletonAnimation> w(woman);
            e->Complete = [this, w](eng::TrackEntry&) {
                if (eng::SkeletonAnimation* a = w.Get())
                    a->AnimationState().AddAnimation(0, womanAnimIdleName, true, 0);
            };
        }
    }
    Q88KnifeController* k = knife.Get();
    // The attack animation has already started by now; without a knife it simply plays with no
    // throw.
    if (!k)
        return;
    eng::Ref<Q88KnifeController> kr(k);
    eng::Ref<eng::GameObject> target = attackTarget;
    // Bound to the knife, so that cancelling the knife's tweens also cancels a throw not yet made.
    eng::Tweener::DelayedCall(
        kThrowDelay,
        [kr, target] {
            Q88KnifeController* kn = kr.Get();
            eng::GameObject* t = target.Get();
            if (!kn || !t)
                return;
            // KnifeTrigger hides the knife when a line stops it, so each throw has to show it
            // again.
            kn->gameObject->SetActive(true);
            eng::Vec3 to = t->transform.Position();
            // Keeping the knife's own z makes the flight run in its plane, whatever the depth of
            // the target.
            to.z = kn->transform().Position().z;
            // The flight takes the same 4 seconds over any distance, so a target farther away
            // makes the knife faster.
            eng::Tweener::Move(kn->gameObject, to, kFlightSeconds)->SetEase(eng::Ease::Linear);
        },
        k->gameObject);
}

// Called for each held frame of a stroke. Once the level is decided it switches the drawer off,
// and the drawer then looks up its current line again before adding a point.
void Level88::StartDraw() {
    if (gameState != GameState::Playing)
        if (LinesDrawer* d = drawLine.Get())
            d->gameObject->SetActive(false);
}

void Level88::EndDraw() {
    // The hint goes away with any kept line, even one that ends after the level is decided.
    DragLevelKit::Show(hintData.hintObj, false);
    if (gameState != GameState::Playing)
        return;
    // This has to happen inside the callback, while the drawer still answers CurrentLine; it
    // forgets the line straight afterwards.
    DrawLevelKit::WatchNewLine(drawLine.Get(), triggerCollision.Get(), currentCollider);
}

void Level88::KnifeTrigger(eng::Collider2D* collider) {
    Q88KnifeController* k = knife.Get();
    // The drawer gives this name to each line it creates, so other colliders do not stop the
    // knife. Renaming the lines there means changing it here too.
    if (!k || !collider || !collider->gameObject || collider->gameObject->name != "Line(Clone)")
        return;
    // The flight is cancelled first, or its tween would go on moving the knife after it is put
    // back. ThrowKnife comes last, because the throw it schedules is bound to the same object and
    // a later Kill would cancel it.
    eng::Tweener::Kill(k->gameObject);
    // The puff belongs where line and knife met, so it plays before the position is reset.
    PuffAt(k->gameObject);
    k->gameObject->SetActive(false);
    k->transform().SetPosition(knifeFirstPos);
    ThrowKnife();
}

void Level88::PuffAt(const eng::GameObject* obj) {
    if (obj)
        DragLevelKit::PlayAt(puffEff, obj->transform.Position());
}

void Level88::CheckCollision(bool isMan) {
    if (isMan) {
        // Several contacts may report the man; only the first one plays the effects and loses the
        // level.
        if (isLose)
            return;
        if (Q34PlayerController* man = manController.Get())
            PuffAt(man->gameObject);
        if (!manAnimDieName.empty())
            if (eng::SkeletonAnimation* a = manAnim.Get())
                a->AnimationState().AddAnimation(0, manAnimDieName, false, 0);
        // Set before LevelLose, so that a win check arriving during or after it already fails.
        isLose = true;
        DragLevelKit::Sound(AudioType::FalseAnswer);
        LevelLose();
        return;
    }
    DragLevelKit::Sound(AudioType::Connect);
    if (Q34PlayerController* woman = womanController.Get())
        PuffAt(woman->gameObject);
    // From here on ThrowKnife returns at once, so a knife stopped by a later line stays hidden. A
    // knife already in the air, or a throw already scheduled, carries on.
    womanDead = true;
}

void Level88::CheckLevelCondition() {
    // The trigger may report before the woman is hit; such a report changes nothing, and a later
    // one can still win.
    if (!womanDead || isLose || gameState != GameState::Playing)
        return;
    if (!manAnimWinName.empty())
        if (eng::SkeletonAnimation* a = manAnim.Get())
            a->AnimationState().AddAnimation(0, manAnimWinName, true, 0);
    LevelComplete(false, AudioType::Win);
}

void Level88::LevelComplete(bool forceShow, AudioType winSound) {
    LevelMapBase::LevelComplete(forceShow, winSound);
    DrawLevelKit::StopDrawing(gameObject);
}

void Level88::LevelLose() {
    LevelMapBase::LevelLose();
    DrawLevelKit::StopDrawing(gameObject);
}
