/*
 * Loads character rigs from JSON and resolves animation names to motions. A static object
 * registers a loader with Resources; SkeletonData::Load then reaches it through the resource
 * system, and it reads the text, parses it and hands it to FromJson for strict checking. Template
 * fields take the same path through FieldCodec, so a bad rig is reported when the template is
 * compiled. Lookups by name search the rig's own animations first and then a built-in table that
 * all rigs share.
 */
#include "engine/anim/SkeletonData.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace eng {

namespace {

// Writes "<where>: <what>", for example "parts/2/joint: expected [x, y]". The error pointer may be
// null, and then only the failure itself is reported.
bool Fail(std::string* error, const std::string& where, const std::string& what) {
    if (error)
        *error = where + ": " + what;
    return false;
}

// Tests the value as a float, the type it is stored in, so a number too large for one, such as
// 1e39, is rejected. The type test comes first because get<float>() throws on text or an object.
bool Finite(const Json& j) {
    return j.is_number() && std::isfinite(j.get<float>());
}

// The constructor runs during static initialisation and installs the loader; the object holds no
// data.
struct RegisterLoader {
    RegisterLoader() {
        Resources::SetLoader<SkeletonData>([](const std::string& path) -> std::shared_ptr<SkeletonData> {
            // Paths come without an extension: "skeletons/person" reads "skeletons/person.json".
            std::string text, file = path + ".json";
            if (!Resources::ReadText(file, text)) {
                Log::Error("no skeleton at \"", path, "\"");
                return nullptr;
            }
            Json j;
            if (!ParseJson(text, file, j))
                return nullptr;
            std::string error;
            auto s = SkeletonData::FromJson(j, &error);
            if (!s) {
                Log::Error(file, ": ", error);
                return nullptr;
            }
            // FromJson does not know where its data came from, so the name is set here. BindParts
            // prints it when a part is not found.
            s->name = path;
            return s;
        });
    }
} gRegisterLoader;

} // namespace

// Each row holds name, motion, seconds and amplitude. The motions here do not pass through the
// ProceduralMotion::Exists check that an asset's animations get, so make sure a new row names a
// known motion, and keep the list in the header in step. The list lives until the program ends, so
// pointers into it stay valid.
const std::vector<SkeletonData::Animation>& SkeletonData::BuiltInAnimations() {
    static const std::vector<Animation> list = {
        {"idle", "breathe", 1.8f, 1},
        {"idle1", "breathe", 1.8f, 1},
        {"idle2", "bob", 1.2f, 1},
        {"idle3", "look", 2.4f, 1},
        {"idle_normal", "breathe", 1.2f, 1},
        {"idle_loop", "bob", 1.2f, 1},
        {"start", "look", 2.0f, 1},
        {"loop", "flail", 0.6f, 1},
        {"win", "jump", 0.9f, 1},
        {"win1", "jump", 0.9f, 1},
        {"win2", "cheer", 1.0f, 1},
        {"win_loop", "cheer", 1.0f, 1},
        {"Q80/win", "jump", 0.9f, 1},
        {"Q80/win_loop", "laugh", 1.2f, 1},
        {"dad_win", "cheer", 1.0f, 1},
        {"man1_win", "dance", 1.2f, 1},
        {"man2_win", "wave", 1.2f, 1},
        {"man_win", "cheer", 1.0f, 1},
        {"boy_win", "jump", 0.8f, 1},
        {"woman_win", "dance", 1.2f, 1},
        {"girl_win", "cheer", 1.0f, 1},
        {"win_hens", "flap", 0.8f, 1},
        {"lose", "slump", 1.0f, 1},
        {"lose1", "slump", 1.0f, 1},
        {"lose_loop", "shake", 1.2f, 1},
        {"lose_loop2", "cry", 1.2f, 1},
        {"die", "die", 0.8f, 1},
        {"die2", "fall", 1.0f, 1},
        {"zombie_die", "fall", 1.0f, 1},
        {"idle_chicken1", "peck", 1.0f, 1},
        {"idle_chicken2", "look", 1.4f, 1},
        {"idle_chicken3", "breathe", 1.2f, 1},
        {"win_chicken1", "flap", 0.8f, 1},
        {"win_chicken2", "jump", 0.8f, 1},
        {"win_chicken3", "dance", 1.0f, 1},
        {"run", "run", 0.5f, 1},
        {"walk", "walk", 0.9f, 1},
        {"attack", "lunge", 0.7f, 1},
        {"throw", "throw", 0.8f, 1},
        {"shoot", "recoil", 0.6f, 1},
        {"fire", "recoil", 0.6f, 1},
        {"hit", "flinch", 0.5f, 1},
        {"hurt", "flinch", 0.5f, 1},
        {"eat", "eat", 1.0f, 1},
        {"cry", "cry", 1.2f, 1},
        {"laugh", "laugh", 1.2f, 1},
        {"talk", "talk", 0.9f, 1},
        {"sleep", "sleep", 2.4f, 1},
        {"wave", "wave", 1.2f, 1},
        {"dance", "dance", 1.2f, 1},
        {"jump", "jump", 0.9f, 1},
        {"cheer", "cheer", 1.0f, 1},
        {"sad", "slump", 1.0f, 1},
        {"spin", "spin", 0.8f, 1},
        {"appear", "pop", 0.5f, 1},
        {"nod", "nod", 1.0f, 1},
        {"sit", "sit", 1.6f, 1},
        {"hold", "hold", 1.0f, 1},
    };
    return list;
}

// An asset entry hides the built-in one of the same name: an own "win" of 1.2 s is found before
// the built-in 0.9 s. The result points into a vector, so a pointer to an own animation goes stale
// if `animations` is changed afterwards.
const SkeletonData::Animation* SkeletonData::FindAnimation(const std::string& animationName) const {
    for (auto& a : animations)
        if (a.name == animationName)
            return &a;
    for (auto& a : BuiltInAnimations())
        if (a.name == animationName)
            return &a;
    return nullptr;
}

std::vector<std::string> SkeletonData::AnimationNames() const {
    // The set drops names found in both lists and returns the rest in sorted order.
    std::set<std::string> names;
    for (auto& a : animations)
        names.insert(a.name);
    for (auto& a : BuiltInAnimations())
        names.insert(a.name);
    return {names.begin(), names.end()};
}

// Stops at the first fault and returns null, so a half-filled skeleton never reaches the caller.
// Unknown keys are faults too, which turns a misspelt optional field into an error where it would
// otherwise be silently ignored.
std::shared_ptr<SkeletonData> SkeletonData::FromJson(const Json& j, std::string* error) {
    if (!j.is_object()) {
        Fail(error, "", "expected a skeleton object");
        return nullptr;
    }
    auto s = std::make_shared<SkeletonData>();
    // The default pivot depends on the height, which may be read after this point, so it is worked
    // out once the loop has seen every key.
    bool pivotGiven = false;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        if (key == "height") {
            // Zero is refused along with negative values, since Write multiplies the motion
            // offsets by the height and 0 would cancel them.
            if (!Finite(v) || v.get<float>() <= 0) {
                Fail(error, key, "expected a height above 0");
                return nullptr;
            }
            s->height = v.get<float>();
        } else if (key == "pivot") {
            if (!v.is_array() || v.size() != 2 || !Finite(v[0]) || !Finite(v[1])) {
                Fail(error, key, "expected [x, y]");
                return nullptr;
            }
            s->pivot = {v[0].get<float>(), v[1].get<float>()};
            pivotGiven = true;
        } else if (key == "parts") {
            if (!v.is_array()) {
                Fail(error, key, "expected an array of parts");
                return nullptr;
            }
            for (size_t i = 0; i < v.size(); ++i) {
                std::string where = "parts/" + std::to_string(i);
                const Json& p = v[i];
                Part part;
                // Both required fields are checked before any p["..."] access, because on a const
                // Json that operator must not be used with a key that is absent.
                if (!p.is_object() || !p.contains("path") || !p["path"].is_string() || !p.contains("role") ||
                    !p["role"].is_string()) {
                    Fail(error, where, "expected {\"path\": child path, \"role\": role}");
                    return nullptr;
                }
                // Reads the optional fields and rejects unknown ones; path and role are let
                // through here and read after the loop.
                for (auto f = p.begin(); f != p.end(); ++f) {
                    const std::string& k = f.key();
                    if (k == "joint") {
                        const Json& jv = f.value();
                        if (!jv.is_array() || jv.size() != 2 || !Finite(jv[0]) || !Finite(jv[1])) {
                            Fail(error, where + "/joint", "expected [x, y]");
                            return nullptr;
                        }
                        part.joint = {jv[0].get<float>(), jv[1].get<float>()};
                    } else if (k == "optional") {
                        if (!f.value().is_boolean()) {
                            Fail(error, where + "/optional", "expected true or false");
                            return nullptr;
                        }
                        part.optional = f.value().get<bool>();
                    } else if (k != "path" && k != "role") {
                        Fail(error, where + "/" + k, "unknown field");
                        return nullptr;
                    }
                }
                part.path = p["path"].get<std::string>();
                // ParseRole stores the role in part.role and reports whether it knew the name.
                if (!ProceduralMotion::ParseRole(p["role"].get<std::string>(), part.role)) {
                    Fail(error, where + "/role", "unknown role \"" + p["role"].get<std::string>() + "\"");
                    return nullptr;
                }
                s->parts.push_back(part);
            }
        } else if (key == "animations") {
            if (!v.is_object()) {
                Fail(error, key, "expected an object of animations by name");
                return nullptr;
            }
            for (auto a = v.begin(); a != v.end(); ++a) {
                std::string where = "animations/" + a.key();
                const Json& aj = a.value();
                // The key is the animation's name. Duration and amplitude start at 1 and keep that
                // value when the asset leaves them out.
                Animation anim{a.key(), "", 1, 1};
                if (!aj.is_object() || !aj.contains("motion") || !aj["motion"].is_string()) {
                    Fail(error, where, "expected {\"motion\": name, \"duration\": seconds}");
                    return nullptr;
                }
                for (auto f = aj.begin(); f != aj.end(); ++f)
                    if (f.key() != "motion" && f.key() != "duration" && f.key() != "amplitude") {
                        Fail(error, where + "/" + f.key(), "unknown field");
                        return nullptr;
                    }
                anim.motion = aj["motion"].get<std::string>();
                // Checked while loading, so a misspelt motion fails with its place in the file and
                // not later during play.
                if (!ProceduralMotion::Exists(anim.motion)) {
                    Fail(error, where + "/motion", "unknown motion \"" + anim.motion + "\"");
                    return nullptr;
                }
                if (aj.contains("duration")) {
                    if (!Finite(aj["duration"]) || aj["duration"].get<float>() <= 0) {
                        Fail(error, where + "/duration", "expected seconds above 0");
                        return nullptr;
                    }
                    anim.duration = aj["duration"].get<float>();
                }
                if (aj.contains("amplitude")) {
                    // Any finite amplitude passes, zero and negative ones included, unlike the
                    // duration, which has to be above 0.
                    if (!Finite(aj["amplitude"])) {
                        Fail(error, where + "/amplitude", "expected a number");
                        return nullptr;
                    }
                    anim.amplitude = aj["amplitude"].get<float>();
                }
                s->animations.push_back(anim);
            }
        } else if (key != "comment") {
            Fail(error, key, "unknown field");
            return nullptr;
        }
    }
    // A height of 1.3 gives the pivot (0, -0.65).
    if (!pivotGiven)
        s->pivot = {0, -s->height / 2};
    return s;
}

// Relies on gRegisterLoader having been constructed, so do not call it from another file's static
// initialisers, whose order relative to this one is unspecified.
std::shared_ptr<SkeletonData> SkeletonData::Load(const std::string& path) {
    (void)gRegisterLoader;
    return Resources::Load<SkeletonData>(path);
}

bool FieldCodec<std::shared_ptr<SkeletonData>>::Compile(const Json& j, LoadContext& ctx,
                                                        Setter<std::shared_ptr<SkeletonData>>& out) {
    // An explicit null is a value of its own: its setter clears the field.
    if (j.is_null()) {
        out = [](std::shared_ptr<SkeletonData>& d, const InstantiateContext&) { d.reset(); };
        return true;
    }
    if (!j.is_string()) {
        ctx.Error("expected a skeleton resource path or null");
        return false;
    }
    auto s = SkeletonData::Load(j.get<std::string>());
    if (!s) {
        ctx.Error("cannot load skeleton \"" + j.get<std::string>() + "\"");
        return false;
    }
    // The skeleton is loaded once, at compile time, and the setter holds a reference to it.
    // Objects made from the template share that one SkeletonData, so changing it through one of
    // them changes it for the others.
    out = [s](std::shared_ptr<SkeletonData>& d, const InstantiateContext&) { d = s; };
    return true;
}

} // namespace eng
