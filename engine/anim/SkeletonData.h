#pragma once

#include "engine/anim/ProceduralMotion.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {

/// An emoji character's rig: which children are its parts and which named animations it plays.
///
/// Asset format (assets/skeletons/<name>.json):
///   {
///     "height": 1.3,              the character's height in its own local units (motions scale by it)
///     "pivot": [0, -0.65],        local point the whole-body motions turn about (default: feet,
///                                 [0, -height / 2])
///     "parts": [{"path": "body", "role": "body"}, {"path": "head", "role": "head", "joint": [0, -0.2]},
///               {"path": "head/eyes", "role": "eyes"}, {"path": "armL", "role": "armL", "optional": true},
///               ...],
///     "animations": {"win": {"motion": "jump", "duration": 0.9, "amplitude": 1.2}, ...}
///   }
/// Part paths are child paths below the object that carries the SkeletonAnimation. Parts with no
/// other part above them receive the whole-body motion; a part below another (eyes under the head)
/// follows it through the hierarchy and adds only its own. "joint" is the point a part turns about
/// (shoulder, hip, neck), relative to the part's rest position in its parent's units (default its
/// centre). A missing part is a warning unless "optional". Roles: see ProceduralMotion::ParseRole.
/// Motions: see ProceduralMotion. An animation name not listed falls back to the built-in table
/// below, so every skeleton plays every name the game uses; the asset may retune or add names.
///
/// Built-in names (motion, seconds):
///   idle breathe 1.8, idle1 breathe 1.8, idle2 bob 1.2, idle3 look 2.4, idle_normal breathe 1.2,
///   idle_loop bob 1.2, start look 2.0, loop flail 0.6,
///   win jump 0.9, win1 jump 0.9, win2 cheer 1.0, win_loop cheer 1.0, Q80/win jump 0.9,
///   Q80/win_loop laugh 1.2, dad_win cheer 1.0, man1_win dance 1.2, man2_win wave 1.2, man_win cheer 1.0,
///   boy_win jump 0.8, woman_win dance 1.2, girl_win cheer 1.0, win_hens flap 0.8,
///   lose slump 1.0, lose1 slump 1.0, lose_loop shake 1.2, lose_loop2 cry 1.2,
///   die die 0.8, die2 fall 1.0, zombie_die fall 1.0,
///   idle_chicken1 peck 1.0, idle_chicken2 look 1.4, idle_chicken3 breathe 1.2,
///   win_chicken1 flap 0.8, win_chicken2 jump 0.8, win_chicken3 dance 1.0,
///   run run 0.5, walk walk 0.9, attack lunge 0.7, throw throw 0.8, shoot recoil 0.6, fire recoil 0.6,
///   hit flinch 0.5, hurt flinch 0.5, eat eat 1.0, cry cry 1.2, laugh laugh 1.2, talk talk 0.9,
///   sleep sleep 2.4, wave wave 1.2, dance dance 1.2, jump jump 0.9, cheer cheer 1.0, sad slump 1.0,
///   spin spin 0.8, appear pop 0.5, nod nod 1.0, sit sit 1.6, hold hold 1.0
class SkeletonData {
public:
    struct Part {
        std::string path;
        PartRole role = PartRole::Other;
        Vec2 joint{0, 0};
        bool optional = false;
    };
    struct Animation {
        std::string name;
        std::string motion;
        float duration = 1;
        float amplitude = 1;
    };

    std::string name;
    float height = 1;
    Vec2 pivot{0, -0.5f};
    std::vector<Part> parts;
    std::vector<Animation> animations; ///< the asset's own; see FindAnimation

    /// The asset's animation of that name, else the built-in one, else null.
    const Animation* FindAnimation(const std::string& animationName) const;
    bool HasAnimation(const std::string& animationName) const {
        return FindAnimation(animationName) != nullptr;
    }
    /// Every playable name (own and built-in).
    std::vector<std::string> AnimationNames() const;
    static const std::vector<Animation>& BuiltInAnimations();

    /// Null with `error` set ("<json path>: <message>") on a fault.
    static std::shared_ptr<SkeletonData> FromJson(const Json& j, std::string* error);
    /// By resource path ("skeletons/person" is assets/skeletons/person.json), cached; null after logging.
    static std::shared_ptr<SkeletonData> Load(const std::string& path);
};

/// Skeleton fields in templates: a resource path (checked when the template is compiled) or null.
template <> struct FieldCodec<std::shared_ptr<SkeletonData>> {
    static bool Compile(const Json& j, LoadContext& ctx, Setter<std::shared_ptr<SkeletonData>>& out);
};

} // namespace eng
