#pragma once

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonData.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {

class Sprite;
class SpriteRenderer;

/// The face a character pulls while one of its animations is shown.
struct SkeletonFace {
    std::string animation;
    std::shared_ptr<Sprite> sprite;
    static void Reflect(Fields<SkeletonFace>& f);
};

/// A character made of emoji-part children, moved by named procedural animations on tracks.
///
/// Template fields: "skeleton" (resource path of a SkeletonData asset), "animationName" (played on
/// track 0 when the component awakes; empty for none), "loop" (for that one, default true),
/// "timeScale", "faces" (the head's picture while a named animation is shown: a cheer, a fright).
///
/// The parts' local poses at Awake are their rest poses; every update writes rest + motion to them
/// (the object that carries the component is never moved, so tweens and bodies may move it). Parts
/// should sit directly below that object or below another part (see SkeletonData). A
/// change of shown animation blends over `mixDuration` seconds. Runs in the PostUpdate phase after
/// animators, in scaled time; a disabled component holds its pose.
class SkeletonAnimation : public Component {
public:
    std::shared_ptr<SkeletonData> skeleton;
    std::string animationName;
    bool loop = true;
    float timeScale = 1;
    float mixDuration = 0.12f;
    /// Faces by animation; the head's own picture comes back when an animation without one is shown,
    /// unless something else has changed the head meanwhile.
    std::vector<SkeletonFace> faces;

    /// The tracks. Usable before the component awakes (an inactive character): the skeleton is
    /// taken on at each access, and a startup animation does not replace one set earlier.
    eng::AnimationState& AnimationState();
    /// The same, under the short name scripts use.
    eng::AnimationState& state() { return AnimationState(); }

    bool HasAnimation(const std::string& name) const { return skeleton && skeleton->HasAnimation(name); }
    /// Length in seconds of `name`, 0 when unknown.
    float AnimationDuration(const std::string& name) const;

    /// Advances the state by `dt` (times timeScale) and writes the pose.
    void Tick(float dt);
    /// Writes the pose of the current entries (no time passes).
    void ApplyPose();
    /// Takes the parts' current local poses as their rest poses.
    void BindParts();

    void Awake() override;
    void OnEnable() override;
    static void Reflect(Fields<SkeletonAnimation>& f);

private:
    struct Bound {
        Ref<GameObject> obj;
        PartRole role;
        Vec3 restPosition;
        float restRotation;
        Vec2 restScale;
        Vec2 joint;
        bool topLevel; ///< no bound part above it: takes the whole-body pose
    };
    CharacterPose CurrentPose() const;
    void Write(const CharacterPose& pose);
    void ShowFace(const std::string& animation);
    SpriteRenderer* Head() const;

    eng::AnimationState state_;
    std::vector<Bound> parts_;
    bool bound_ = false;
    bool listed_ = false;
    std::shared_ptr<TrackEntry> lastShown_; ///< held, so a new entry cannot reuse its address
    bool shownOnce_ = false;
    CharacterPose lastPose_{};
    CharacterPose mixFrom_{};
    float mixLeft_ = 0;
    std::shared_ptr<Sprite> ownFace_; ///< the head's picture before a face was put on
    std::shared_ptr<Sprite> worn_;    ///< the face put on, while it is on
};

} // namespace eng
