#include "engine/anim/SkeletonAnimation.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

#include <algorithm>
#include <cmath>

namespace eng {

ML_REGISTER_COMPONENT(SkeletonAnimation);

namespace {

// After tweens (10) and animators (20), before timers (100).
constexpr int kSkeletonHookOrder = 30;

std::vector<Ref<SkeletonAnimation>>& Live() {
    static std::vector<Ref<SkeletonAnimation>> list;
    return list;
}

void EnsureHook() {
    static bool hooked = false;
    if (hooked)
        return;
    hooked = true;
    Engine::Get().AddHook(
        Engine::Phase::PostUpdate,
        [] {
            auto list = Live();
            for (auto& r : list)
                if (SkeletonAnimation* s = r.Get(); s && s->IsActiveAndEnabled())
                    s->Tick(Time::deltaTime);
            std::erase_if(Live(), [](const Ref<SkeletonAnimation>& r) { return !r; });
        },
        kSkeletonHookOrder);
}

} // namespace

void SkeletonAnimation::Reflect(Fields<SkeletonAnimation>& f) {
    f.Add("skeleton", &SkeletonAnimation::skeleton);
    f.Add("animationName", &SkeletonAnimation::animationName);
    f.Add("loop", &SkeletonAnimation::loop);
    f.Add("timeScale", &SkeletonAnimation::timeScale);
    f.Add("mixDuration", &SkeletonAnimation::mixDuration);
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
    for (auto& p : skeleton->parts) {
        GameObject* o = gameObject->FindChild(p.path);
        if (!o || o == gameObject) {
            Log::Warning("skeleton \"", skeleton->name, "\" on \"", gameObject->name, "\": no part \"",
                         p.path, "\"");
            continue;
        }
        parts_.push_back({Ref<GameObject>(o), p.role, o->transform.localPosition, o->transform.localRotation,
                          o->transform.localScale});
    }
}

void SkeletonAnimation::Awake() {
    state_.SetData(skeleton);
    BindParts();
    if (!animationName.empty())
        state_.SetAnimation(0, animationName, loop);
    ApplyPose();
}

void SkeletonAnimation::OnEnable() {
    EnsureHook();
    if (!listed_) {
        listed_ = true;
        Live().push_back(Ref<SkeletonAnimation>(this));
    }
}

void SkeletonAnimation::Tick(float dt) {
    if (state_.Data() != skeleton) {
        state_.SetData(skeleton);
        bound_ = false;
    }
    state_.Update(dt * std::max(0.0f, timeScale));
    if (IsDestroyed())
        return; // a handler destroyed us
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
    if (shown != lastShown_) {
        // A new animation took over: blend from the pose last written (the rest pose at first).
        mixFrom_ = shownOnce_ ? lastPose_ : CharacterPose{};
        mixLeft_ = mixDuration > 0 ? mixDuration : 0;
        lastShown_ = shown;
        shownOnce_ = true;
    }
    CharacterPose pose = target;
    if (mixLeft_ > 0 && mixDuration > 0)
        pose = CharacterPose::Lerp(target, mixFrom_, mixLeft_ / mixDuration);
    lastPose_ = pose;
    Write(pose);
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
        // Whole-body pose about the pivot, then the part's own offset.
        Vec2 rel = b.restPosition.xy() - pivot;
        rel = {rel.x * w.scale.x, rel.y * w.scale.y};
        Vec2 turned{rel.x * cs - rel.y * sn, rel.x * sn + rel.y * cs};
        Vec2 pos = pivot + turned + w.offset * h + p.offset * h;
        o->transform.localPosition = Vec3(pos, b.restPosition.z);
        o->transform.localRotation = b.restRotation + w.rotation + p.rotation;
        o->transform.localScale = {b.restScale.x * w.scale.x * p.scale.x,
                                   b.restScale.y * w.scale.y * p.scale.y};
    }
}

} // namespace eng
