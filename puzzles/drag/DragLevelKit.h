#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "services/AudioType.h"

namespace eng {
class Collider2D;
class Component;
class GameObject;
class ParticleSystem;
} // namespace eng

/// Small steps every drag level repeats: sounds through the audio manager, effects, showing and
/// hiding objects, the collider of a piece. Each one does nothing when its target is missing, so a
/// level with an unset optional field still plays.
struct DragLevelKit {
    /// Plays an effect or music kind; nothing when no audio manager runs.
    static void Sound(AudioType type);
    /// Length in seconds of the clip that serves `type`; 0 when there is none.
    static float ClipLength(AudioType type);
    static void Play(const eng::Ref<eng::ParticleSystem>& effect);
    /// Moves the effect's object to `world` (keeping the effect's z) and plays it.
    static void PlayAt(const eng::Ref<eng::ParticleSystem>& effect, eng::Vec3 world);
    static void Show(const eng::Ref<eng::GameObject>& obj, bool active = true);
    static void Show(eng::GameObject* obj, bool active = true);
    /// The first 2D collider on the component's object; null when none.
    static eng::Collider2D* ColliderOf(const eng::Component* c);
    /// The object's name, "" for none: levels compare contact reports by name.
    static const char* NameOf(const eng::Component* c);
    /// Before `placed` locks with its centre at `at`: every loose piece of the level (one whose
    /// drag component is still enabled) that the placed one would cover slides aside to the
    /// nearest free spot in the play area, so no piece is ever buried under a placed one. For
    /// every level whose missed drops stay where they fall.
    static void MakeRoom(const eng::Component* placed, eng::Vec3 at);
};
