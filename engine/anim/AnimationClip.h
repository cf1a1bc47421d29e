#pragma once

#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class GameObject;

/// A keyframed animation of an object and its named children, played by an Animator.
///
/// Asset format (assets/anim/.../<name>.json, or inline inside a controller state):
///   {
///     "length": 0.5,            seconds (default: the last key or event time)
///     "loop": false,
///     "tracks": [
///       {"path": "Panel", "property": "scale", "interp": "linear",
///        "keys": [[0, [0, 0]], [0.25, [1.1, 1.1]], [0.5, [1, 1]]]},
///       ...
///     ],
///     "events": [{"time": 0.5, "call": "AnimSP.TriggerEnd", "arg": "optional text"}]
///   }
/// "path" is a child path below the animated object ("" or absent: the object itself). Properties
/// (all local to the parent; keys are [time, value] pairs in ascending time):
///   "position"     [x, y] (z kept) or [x, y, z]     "position.x", "position.y"   number
///   "scale"        [x, y] or one number             "scale.x", "scale.y"         number
///   "rotation"     degrees
///   "color"        [r, g, b(, a)] in 0..1 or "#rrggbb(aa)"; the colour of whatever draws the object
///   "alpha"        0..1, the alpha of that colour only
///   "active"       true / false (always stepped)
///   "sprite"       a sprite text such as "emoji:🍎" (always stepped)
/// "interp" is "linear" (default) or "step". Before the first key a track holds the first value,
/// after the last key the last one. Event names are operations of OperationRegistry; each event
/// fires once per pass over its time.
class AnimationClip {
public:
    enum class Property {
        Position,
        PositionX,
        PositionY,
        Scale,
        ScaleX,
        ScaleY,
        Rotation,
        Color,
        Alpha,
        Active,
        Sprite
    };

    struct Key {
        float time = 0;
        float v[4] = {0, 0, 0, 0};
        int count = 0;    ///< numbers given (position: 2 keeps z)
        std::string text; ///< sprite keys
    };
    struct Track {
        std::string path;
        Property property = Property::Position;
        bool step = false;
        std::vector<Key> keys;
    };
    struct Event {
        float time = 0;
        std::string operation;
        std::string arg;
    };

    std::string name;
    float length = 0;
    bool loop = false;
    std::vector<Track> tracks;
    std::vector<Event> events; ///< sorted by time

    /// Reads a clip; on a fault returns null with `error` set ("<json path>: <message>"). Event
    /// operations must be registered.
    static std::shared_ptr<AnimationClip> FromJson(const Json& j, std::string* error);
    /// By resource path ("anim/clips/PopupOpen" is assets/anim/clips/PopupOpen.json), cached through
    /// eng::Resources; null after logging when missing or bad.
    static std::shared_ptr<AnimationClip> Load(const std::string& path);

    /// Finds a child of the animated object by track path (lets the animator cache lookups).
    using Resolver = std::function<GameObject*(const std::string& path)>;
    /// Writes every track's value at `time` (seconds, clamped to 0..length).
    void Sample(float time, const Resolver& resolve) const;
};

} // namespace eng
