/*
 * Turns animation clips from JSON into typed tracks and writes their values to objects at a given
 * time. FromJson gives null on the first fault, so sampling can rely on non-empty, time-ordered
 * keys. ReadTrack and ReadValue parse by the kProperties table, and Sample uses the same table to
 * pick a track's write function. A static loader object hooks FromJson into Resources, through
 * which Load gets its clips.
 */
#include "engine/anim/AnimationClip.h"

#include "engine/anim/OperationRegistry.h"
#include "engine/anim/PropertyBindings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace eng {

namespace {

using Property = AnimationClip::Property;
using Key = AnimationClip::Key;

// Says where Key holds a value: Numbers and Bool go to v, Bool as 0 or 1, and Text goes to text.
enum class ValueKind { Numbers, Bool, Text };

/// One row per property: its name, what its keys hold and how a sampled value is written.
struct PropertyInfo {
    const char* name;
    Property property;
    ValueKind kind;
    // Bounds on the array length for Numbers. Key::v has four slots and is filled by index, so
    // maxCount must not pass 4; minCount 1 also admits a bare number.
    int minCount, maxCount;
    bool stepOnly;
    void (*write)(GameObject* o, const Key& k);
};

// A three-number key sets alpha to 1, so an alpha track for the same object must come later in the
// clip, or its value is overwritten.
void WriteColor(GameObject* o, const Key& k) {
    if (auto acc = PropertyBindings::FindColor(o))
        acc->set(Color(k.v[0], k.v[1], k.v[2], k.count > 3 ? k.v[3] : 1));
}

void WriteAlpha(GameObject* o, const Key& k) {
    if (auto acc = PropertyBindings::FindColor(o)) {
        Color c = acc->get();
        c.a = k.v[0];
        acc->set(c);
    }
}

// Rows must stand in the order of the Property enum, because InfoOf uses the enum value as the
// index.
const std::array<PropertyInfo, 11> kProperties = {{
    {"position", Property::Position, ValueKind::Numbers, 2, 3, false,
     [](GameObject* o, const Key& k) {
         Vec3& p = o->transform.localPosition;
         p = Vec3(k.v[0], k.v[1], k.count > 2 ? k.v[2] : p.z);
     }},
    {"position.x", Property::PositionX, ValueKind::Numbers, 1, 1, false,
     [](GameObject* o, const Key& k) { o->transform.localPosition.x = k.v[0]; }},
    {"position.y", Property::PositionY, ValueKind::Numbers, 1, 1, false,
     [](GameObject* o, const Key& k) { o->transform.localPosition.y = k.v[0]; }},
    {"scale", Property::Scale, ValueKind::Numbers, 1, 2, false,
     [](GameObject* o, const Key& k) {
         o->transform.localScale = {k.v[0], k.count > 1 ? k.v[1] : k.v[0]};
     }},
    {"scale.x", Property::ScaleX, ValueKind::Numbers, 1, 1, false,
     [](GameObject* o, const Key& k) { o->transform.localScale.x = k.v[0]; }},
    {"scale.y", Property::ScaleY, ValueKind::Numbers, 1, 1, false,
     [](GameObject* o, const Key& k) { o->transform.localScale.y = k.v[0]; }},
    {"rotation", Property::Rotation, ValueKind::Numbers, 1, 1, false,
     [](GameObject* o, const Key& k) { o->transform.localRotation = k.v[0]; }},
    {"color", Property::Color, ValueKind::Numbers, 3, 4, false, WriteColor},
    {"alpha", Property::Alpha, ValueKind::Numbers, 1, 1, false, WriteAlpha},
    {"active", Property::Active, ValueKind::Bool, 1, 1, true,
     [](GameObject* o, const Key& k) {
         // Sampling repeats during play, so SetActive is called only on a real change.
         bool on = k.v[0] != 0;
         if (o->ActiveSelf() != on)
             o->SetActive(on);
     }},
    {"sprite", Property::Sprite, ValueKind::Text, 0, 0, true,
     [](GameObject* o, const Key& k) {
         if (!PropertyBindings::SetSprite(o, k.text))
             Log::Warning("animation sets sprite \"", k.text, "\" on \"", o->name, "\", which shows none");
     }},
}};

const PropertyInfo* FindProperty(const std::string& name) {
    for (auto& p : kProperties)
        if (name == p.name)
            return &p;
    return nullptr;
}
const PropertyInfo& InfoOf(Property p) {
    return kProperties[static_cast<size_t>(p)];
}

// Returns false in every case, so a reader can report and leave in one statement. A null error
// drops the message.
bool Fail(std::string* error, const std::string& where, const std::string& what) {
    if (error)
        *error = where + ": " + what;
    return false;
}

// Reads two hex digits per channel and divides by 255: "#ff8000" gives count 3 and the values 1,
// 0.502 and 0. A rejected text leaves k unchanged.
bool ParseColorText(const std::string& s, Key& k) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
        return false;
    // std::stoi would throw on a pair without digits and accept one with a sign, such as "+f", so
    // the digits are checked first.
    for (size_t i = 1; i < s.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(s[i])))
            return false;
    k.count = s.size() == 9 ? 4 : 3;
    for (int i = 0; i < k.count; ++i)
        k.v[i] = static_cast<float>(std::stoi(s.substr(1 + 2 * i, 2), nullptr, 16)) / 255.0f;
    return true;
}

bool ReadValue(const Json& j, const PropertyInfo& info, Key& k, std::string* error,
               const std::string& where) {
    switch (info.kind) {
    case ValueKind::Bool:
        if (!j.is_boolean())
            return Fail(error, where, "expected true or false");
        k.v[0] = j.get<bool>() ? 1.0f : 0.0f;
        k.count = 1;
        return true;
    case ValueKind::Text:
        if (!j.is_string())
            return Fail(error, where, "expected a sprite text");
        k.text = j.get<std::string>();
        return true;
    case ValueKind::Numbers:
        break;
    }
    // Colour is the one Numbers property that also takes a string. Its channels come from bytes,
    // so it can skip the finite check below.
    if (info.property == Property::Color && j.is_string()) {
        if (!ParseColorText(j.get<std::string>(), k))
            return Fail(error, where, "expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
        return true;
    }
    if (j.is_number()) {
        if (info.minCount > 1)
            return Fail(error, where, "expected an array of numbers");
        k.v[0] = j.get<float>();
        k.count = 1;
    } else if (j.is_array()) {
        if (j.size() < size_t(info.minCount) || j.size() > size_t(info.maxCount))
            return Fail(error, where,
                        "expected " + std::to_string(info.minCount) + " to " + std::to_string(info.maxCount) +
                            " numbers");
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number())
                return Fail(error, where, "expected numbers");
            k.v[i] = j[i].get<float>();
        }
        k.count = static_cast<int>(j.size());
    } else {
        return Fail(error, where, "expected a number or an array of numbers");
    }
    // A number such as 1e300 fits a double but becomes infinity as a float.
    for (int i = 0; i < k.count; ++i)
        if (!std::isfinite(k.v[i]))
            return Fail(error, where, "numbers must be finite");
    return true;
}

bool ReadTrack(const Json& j, AnimationClip::Track& track, std::string* error, const std::string& where) {
    if (!j.is_object())
        return Fail(error, where, "expected a track object");
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "path" && it.key() != "property" && it.key() != "interp" && it.key() != "keys")
            return Fail(error, where + "/" + it.key(), "unknown field");
    // contains comes first, because operator[] on a const Json must not be given a missing key.
    if (j.contains("path")) {
        if (!j["path"].is_string())
            return Fail(error, where + "/path", "expected a child path");
        track.path = j["path"].get<std::string>();
    }
    if (!j.contains("property") || !j["property"].is_string())
        return Fail(error, where + "/property", "expected a property name");
    const PropertyInfo* info = FindProperty(j["property"].get<std::string>());
    if (!info)
        return Fail(error, where + "/property",
                    "unknown property \"" + j["property"].get<std::string>() + "\"");
    track.property = info->property;
    track.step = info->stepOnly;
    if (j.contains("interp")) {
        const Json& i = j["interp"];
        if (!i.is_string() || (i != "linear" && i != "step"))
            return Fail(error, where + "/interp", "expected \"linear\" or \"step\"");
        // The or keeps active and sprite stepped even when the file says linear.
        track.step = track.step || i == "step";
    }
    // SampleTrack and the default length read the first and last key, so an empty list must not
    // get through.
    if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty())
        return Fail(error, where + "/keys", "expected a non-empty array of [time, value]");
    float last = -1;
    int count = -1;
    for (size_t i = 0; i < j["keys"].size(); ++i) {
        const Json& kj = j["keys"][i];
        std::string kw = where + "/keys/" + std::to_string(i);
        if (!kj.is_array() || kj.size() != 2 || !kj[0].is_number())
            return Fail(error, kw, "expected [time, value]");
        Key k;
        k.time = kj[0].get<float>();
        // Equal times are allowed and make a jump, for example two keys at 0.25 with different
        // values.
        if (!std::isfinite(k.time) || k.time < 0 || k.time < last)
            return Fail(error, kw, "key times must be finite, at least 0 and ascending");
        if (!ReadValue(kj[1], *info, k, error, kw))
            return false;
        // SampleTrack blends v without looking at count, so mixing [x, y] with [x, y, z] would
        // blend a real z with a filler 0. This also bars "#rrggbb" next to "#rrggbbaa" in one
        // track.
        if (info->kind == ValueKind::Numbers && count >= 0 && k.count != count)
            return Fail(error, kw, "every key of a track needs the same number of values");
        count = k.count;
        last = k.time;
        track.keys.push_back(std::move(k));
    }
    return true;
}

// Returns a whole Key, so count and text reach the writer along with the numbers. Between keys at
// 0 and 0.25 holding 0 and 1.1, t = 0.125 gives u = 0.5 and the value 0.55.
Key SampleTrack(const AnimationClip::Track& track, float t) {
    const auto& keys = track.keys;
    if (t <= keys.front().time)
        return keys.front();
    if (t >= keys.back().time)
        return keys.back();
    // Finds the first key later than t; the two tests above ensure that it exists and has one
    // before it. Of several keys at exactly t, a is the last.
    auto next =
        std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    if (track.step || b.time <= a.time)
        return a;
    float u = (t - a.time) / (b.time - a.time);
    Key out = a;
    for (int i = 0; i < 4; ++i)
        out.v[i] = Lerp(a.v[i], b.v[i], u);
    return out;
}

// Runs during static initialisation and tells Resources how to make a clip from a path. A failure
// gives null.
struct RegisterLoader {
    RegisterLoader() {
        Resources::SetLoader<AnimationClip>([](const std::string& path) -> std::shared_ptr<AnimationClip> {
            std::string text, file = path + ".json";
            if (!Resources::ReadText(file, text)) {
                Log::Error("no animation clip at \"", path, "\"");
                return nullptr;
            }
            Json j;
            if (!ParseJson(text, file, j))
                return nullptr;
            std::string error;
            auto clip = AnimationClip::FromJson(j, &error);
            if (!clip) {
                Log::Error(file, ": ", error);
                return nullptr;
            }
            clip->name = path;
            return clip;
        });
    }
} gRegisterLoader;

} // namespace

// Fields come in the order the Json object yields them, so checks that need several fields wait
// until the loop is over.
std::shared_ptr<AnimationClip> AnimationClip::FromJson(const Json& j, std::string* error) {
    if (!j.is_object()) {
        Fail(error, "", "expected a clip object");
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>();
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        if (key == "length") {
            if (!v.is_number() || !std::isfinite(v.get<float>()) || v.get<float>() < 0) {
                Fail(error, "length", "expected seconds, at least 0");
                return nullptr;
            }
            clip->length = v.get<float>();
        } else if (key == "loop") {
            if (!v.is_boolean()) {
                Fail(error, "loop", "expected true or false");
                return nullptr;
            }
            clip->loop = v.get<bool>();
        } else if (key == "tracks") {
            if (!v.is_array()) {
                Fail(error, "tracks", "expected an array");
                return nullptr;
            }
            for (size_t i = 0; i < v.size(); ++i) {
                Track t;
                if (!ReadTrack(v[i], t, error, "tracks/" + std::to_string(i)))
                    return nullptr;
                clip->tracks.push_back(std::move(t));
            }
        } else if (key == "events") {
            if (!v.is_array()) {
                Fail(error, "events", "expected an array");
                return nullptr;
            }
            for (size_t i = 0; i < v.size(); ++i) {
                std::string where = "events/" + std::to_string(i);
                const Json& e = v[i];
                if (!e.is_object() || !e.contains("time") || !e["time"].is_number() || !e.contains("call") ||
                    !e["call"].is_string() || (e.contains("arg") && !e["arg"].is_string())) {
                    Fail(error, where,
                         "expected {\"time\": seconds, \"call\": \"Class.Operation\", \"arg\": text}");
                    return nullptr;
                }
                Event ev{e["time"].get<float>(), e["call"].get<std::string>(), e.value("arg", std::string())};
                if (!std::isfinite(ev.time) || ev.time < 0) {
                    Fail(error, where + "/time", "expected seconds, at least 0");
                    return nullptr;
                }
                if (!OperationRegistry::Exists(ev.operation)) {
                    Fail(error, where + "/call", "no operation \"" + ev.operation + "\"");
                    return nullptr;
                }
                clip->events.push_back(std::move(ev));
            }
        } else if (key != "comment") {
            // A field named comment is passed over, so a file can carry notes.
            Fail(error, key, "unknown field");
            return nullptr;
        }
    }
    // Stable, so events at the same time keep their file order, which is also the order
    // Animator::Tick collects them in.
    std::stable_sort(clip->events.begin(), clip->events.end(),
                     [](const Event& a, const Event& b) { return a.time < b.time; });
    // Length is still 0 here, so the latest time wins: keys up to 0.5 and an event at 0.6 give
    // 0.6.
    if (!j.contains("length")) {
        for (auto& t : clip->tracks)
            clip->length = std::max(clip->length, t.keys.back().time);
        for (auto& e : clip->events)
            clip->length = std::max(clip->length, e.time);
    }
    // Playback stops or wraps at length, so a later event could not fire. Keys past an explicit
    // length are accepted.
    for (auto& e : clip->events)
        if (e.time > clip->length) {
            Fail(error, "events", "an event lies after the clip's length");
            return nullptr;
        }
    return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::Load(const std::string& path) {
    (void)gRegisterLoader;
    return Resources::Load<AnimationClip>(path);
}

// Tracks are written in file order. One whose object is missing or destroyed is skipped, so a clip
// can run on an object that lacks some of its children.
void AnimationClip::Sample(float time, const Resolver& resolve) const {
    time = std::clamp(time, 0.0f, length);
    for (auto& track : tracks) {
        GameObject* o = resolve ? resolve(track.path) : nullptr;
        if (!o || o->IsDestroyed())
            continue;
        InfoOf(track.property).write(o, SampleTrack(track, time));
    }
}

} // namespace eng
