/*
 * Animates a character by moving its child objects. Each Tick advances the animation state, turns
 * the shown entry into a CharacterPose, blends that with the last written pose after a change of
 * entry, and writes rest transform plus motion to the bound parts. BindParts has to run before
 * Write, because Write computes from the rest values captured there and not from the current
 * transforms, so nothing adds up from frame to frame. ShowFace runs only when the shown entry
 * changes and swaps the head's sprite alongside the blend.
 */
#include "engine/anim/SkeletonAnimation.h"

#include "engine/anim/TickedSet.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

namespace eng {

ML_REGISTER_COMPONENT(SkeletonAnimation);

namespace {

// After tweens (10) and animators (20), before timers (100).
constexpr int kSkeletonHookOrder = 30;

// Built on first use, so it does not depend on the order of static initialisation. The callback
// reads Time::deltaTime anew on each call.
TickedSet<SkeletonAnimation>& Live() {
    static TickedSet<SkeletonAnimation> set(kSkeletonHookOrder,
                                            [](SkeletonAnimation& c) { c.Tick(Time::deltaTime); });
    return set;
}

} // namespace

void SkeletonFace::Reflect(Fields<SkeletonFace>& f) {
    f.Add("animation", &SkeletonFace::animation);
    f.Add("sprite", &SkeletonFace::sprite);
}

void SkeletonAnimation::Reflect(Fields<SkeletonAnimation>& f) {
    f.Add("skeleton", &SkeletonAnimation::skeleton);
    f.Add("animationName", &SkeletonAnimation::animationName);
    f.Add("loop", &SkeletonAnimation::loop);
    f.Add("timeScale", &SkeletonAnimation::timeScale);
    f.Add("mixDuration", &SkeletonAnimation::mixDuration);
    f.Add("faces", &SkeletonAnimation::faces);
}

float SkeletonAnimation::AnimationDuration(const std::string& name) const {
    const SkeletonData::Animation* a = skeleton ? skeleton->FindAnimation(name) : nullptr;
    return a ? a->duration : 0.0f;
}

void SkeletonAnimation::BindParts() {
    parts_.clear();
    bound_ = true;
    if (!skeleton || !gameObject)
        return;
    // Filled in step with parts_, so index i means the same part in both; the pass below depends
    // on it.
    std::vector<GameObject*> found;
    for (auto& p : skeleton->parts) {
        GameObject* o = gameObject->FindChild(p.path);
        if (!o || o == gameObject) {
            if (!p.optional)
                Log::Warning("skeleton \"", skeleton->name, "\" on \"", gameObject->name, "\": no part \"",
                             p.path, "\"");
            continue;
        }
        found.push_back(o);
        parts_.push_back({Ref<GameObject>(o), p.role, o->transform.localPosition, o->transform.localRotation,
                          o->transform.localScale, p.joint, true});
    }
    // With "head" and "head/eyes" both bound, the eyes are not top-level: they already inherit the
    // whole-body motion through the head, and writing it to them too would apply it twice.
    for (size_t i = 0; i < parts_.size(); ++i)
        for (GameObject* other : found)
            if (other != found[i] && found[i]->IsChildOf(other))
                parts_[i].topLevel = false;
}

eng::AnimationState& SkeletonAnimation::AnimationState() {
    if (state_.Data() != skeleton)
        state_.SetData(skeleton);
    return state_;
}

void SkeletonAnimation::Awake() {
    state_.SetData(skeleton);
    BindParts();
    if (!animationName.empty() && !state_.GetCurrent(0))
        state_.SetAnimation(0, animationName, loop);
    ApplyPose();
}

// listed_ is not cleared when the component is disabled, so enabling it again does not add it a
// second time.
void SkeletonAnimation::OnEnable() {
    if (!listed_) {
        listed_ = true;
        Live().Add(this);
    }
}

void SkeletonAnimation::Tick(float dt) {
    if (state_.Data() != skeleton) {
        state_.SetData(skeleton);
        bound_ = false;
    }
    // A negative timeScale counts as 0 here: time stops and does not run backwards.
    state_.Update(dt * std::max(0.0f, timeScale));
    if (IsDestroyed())
        return; // a handler destroyed us
    // Counted down before ApplyPose, so a blend that starts in this tick begins at full length. At
    // timeScale 1 a dt of 0.02 takes 0.12 to 0.10.
    if (dt * timeScale > 0 && mixLeft_ > 0)
        mixLeft_ = std::max(0.0f, mixLeft_ - dt * timeScale);
    ApplyPose();
}

CharacterPose SkeletonAnimation::CurrentPose() const {
    CharacterPose pose;
    auto e = const_cast<eng::AnimationState&>(state_).ShownEntry();
    if (!e)
        return pose;
    float d = e->animationEnd;
    // Progress through the animation: 0.45 s of 0.9 s gives 0.5. A zero length gives 1, the end,
    // and avoids the division.
    float u = d > 0 ? e->AnimationTime() / d : 1.0f;
    // A finished one-shot shows its last frame.
    if (!e->loop && e->IsComplete())
        u = 1;
    ProceduralMotion::Evaluate(e->motion, u, !e->loop, e->amplitude, pose);
    return pose;
}

void SkeletonAnimation::ApplyPose() {
    if (!bound_)
        BindParts();
    auto shown = state_.ShownEntry();
    CharacterPose target = CurrentPose();
    // Entries are compared by pointer, so playing the same animation again as a new entry also
    // blends. The blend starts from the last written pose, which may itself be half blended, so an
    // interruption causes no jump.
    if (shown != lastShown_) {
        // A new animation took over: blend from the pose last written (the rest pose at first).
        mixFrom_ = shownOnce_ ? lastPose_ : CharacterPose{};
        mixLeft_ = mixDuration > 0 ? mixDuration : 0;
        lastShown_ = shown;
        shownOnce_ = true;
        ShowFace(shown ? shown->animationName : std::string());
    }
    CharacterPose pose = target;
    // The weight of the old pose falls from 1 to 0; with 0.06 s left of 0.12 it is one half.
    // mixDuration is public and may have become 0 since the blend began, hence the second test
    // before dividing.
    if (mixLeft_ > 0 && mixDuration > 0)
        pose = CharacterPose::Lerp(target, mixFrom_, mixLeft_ / mixDuration);
    lastPose_ = pose;
    Write(pose);
}

SpriteRenderer* SkeletonAnimation::Head() const {
    for (auto& b : parts_)
        if (b.role == PartRole::Head)
            if (GameObject* o = b.obj.Get())
                return o->GetComponent<SpriteRenderer>();
    return nullptr;
}

void SkeletonAnimation::ShowFace(const std::string& animation) {
    if (faces.empty())
        return;
    SpriteRenderer* head = Head();
    if (!head)
        return;
    auto it = std::find_if(faces.begin(), faces.end(),
                           [&](const SkeletonFace& f) { return f.animation == animation; });
    // Forgetting both sprites makes the outside picture the head's own: without a new face it
    // stays, and with one it is saved below and comes back later.
    if (worn_ && head->sprite != worn_) {
        // The level changed the face itself (a win face, a fright): that one stays.
        worn_.reset();
        ownFace_.reset();
    }
    if (it != faces.end() && it->sprite) {
        // Saved only when no face is on. Going straight from one face to another would otherwise
        // store the first face as the head's own picture.
        if (!worn_)
            ownFace_ = head->sprite;
        worn_ = it->sprite;
        head->sprite = worn_;
    } else if (worn_) {
        head->sprite = ownFace_;
        worn_.reset();
        ownFace_.reset();
    }
}

void SkeletonAnimation::Write(const CharacterPose& pose) {
    if (!skeleton)
        return;
    const float h = skeleton->height;
    const Vec2 pivot = skeleton->pivot;
    const PartPose& w = pose.whole;
    float r = w.rotation * kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
    for (auto& b : parts_) {
        GameObject* o = b.obj.Get();
        if (!o)
            continue;
        const PartPose& p = pose.Part(b.role);
        // The part's own turn about its joint, then (top-level parts) the whole body about the pivot.
        float pr = p.rotation * kDeg2Rad, pc = std::cos(pr), ps = std::sin(pr);
        Vec2 j = b.joint;
        // Adding j and subtracting the turned j keeps the joint fixed. For joint (0, -0.2) and 90
        // degrees the turned joint is (0.2, 0), so the centre shifts by (-0.2, -0.2). Offsets are
        // in character heights: 0.1 at height 1.3 moves 0.13.
        Vec2 pos = b.restPosition.xy() + j - Vec2{j.x * pc - j.y * ps, j.x * ps + j.y * pc} + p.offset * h;
        Vec2 scale{b.restScale.x * p.scale.x, b.restScale.y * p.scale.y};
        float rot = b.restRotation + p.rotation;
        if (b.topLevel) {
            // Scale first, then turn, then shift, all measured from the pivot. With pivot (0,
            // -0.65), a part at (0, 0.35) under a y scale of 0.5 lands at (0, -0.15), while a
            // point on the pivot stays put.
            Vec2 rel = pos - pivot;
            rel = {rel.x * w.scale.x, rel.y * w.scale.y};
            pos = pivot + Vec2{rel.x * cs - rel.y * sn, rel.x * sn + rel.y * cs} + w.offset * h;
            scale = {scale.x * w.scale.x, scale.y * w.scale.y};
            rot += w.rotation;
        }
        // The rest z is kept, so motion does not change the parts' depth.
        o->transform.localPosition = Vec3(pos, b.restPosition.z);
        o->transform.localRotation = rot;
        o->transform.localScale = scale;
    }
}

} // namespace eng
