/*
 * Plays a scripted test against the running game. Load reads the file and Parse checks every step
 * through ParseStep before anything runs, so a typing error shows at start-up and not halfway
 * through. Tick is then called once per frame and works on the step at index_: it injects input
 * through the host, runs automation actions or compares facts, and Finish moves on to the next
 * step. A failure is kept in failure_ together with the step's number, and from then on each Tick
 * answers Failed.
 */
#include "app/Scenario.h"

#include "engine/core/Automation.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonText.h"
#include "engine/core/Time.h"

#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>

using eng::Vec2;
using nlohmann::json;

namespace {
bool IsNumberPair(const json& j) {
    return j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number();
}
// Needs a value that IsNumberPair has accepted; get throws on anything that is not a number.
Vec2 ToVec(const json& j) {
    return {j[0].get<float>(), j[1].get<float>()};
}
bool NonNegative(const json& j) {
    return j.is_number() && j.get<double>() >= 0 && std::isfinite(j.get<double>());
}
// A kind added here also needs a branch in ParseStep, or its value goes unchecked, and one in
// Tick, or the step never finishes and the scenario hangs.
const char* kStepKinds[] = {"wait", "frames", "tap", "press",      "move",       "release", "drag",
                            "draw", "swipe",  "key", "startLevel", "screenshot", "expect",  "app"};

/// Life-cycle events a scenario can send, by name.
std::optional<eng::InputEvent::Type> AppEvent(const std::string& name) {
    if (name == "background")
        return eng::InputEvent::Type::Background;
    if (name == "foreground")
        return eng::InputEvent::Type::Foreground;
    if (name == "focusLost")
        return eng::InputEvent::Type::FocusLost;
    if (name == "focusGained")
        return eng::InputEvent::Type::FocusGained;
    return std::nullopt;
}
// Names without a branch of their own in Check are looked up as automation facts, so a new plain
// fact needs only its name here. Keys starting with record. or prefs. are accepted apart from this
// list.
const char* kExpectKeys[] = {"gameState", "panel",  "home",     "playLevel",
                             "timeScale", "active", "inactive", "text"};

std::string Show(const json& j) {
    return j.dump();
}

/// Looks up "a.b.c" inside a fact object.
std::optional<json> Member(const json& obj, const std::string& dotted) {
    const json* cur = &obj;
    std::stringstream ss(dotted);
    std::string part;
    while (std::getline(ss, part, '.')) {
        // Only objects are entered: for a.b the value of a must be an object that holds b. An
        // array or a plain value on the way gives nullopt, as a missing key does.
        if (!cur->is_object() || !cur->contains(part))
            return std::nullopt;
        cur = &(*cur)[part];
    }
    return *cur;
}

// Numbers may differ by 1e-4, or by that share of the expected value once it is above 1: an
// expected 0.5 allows 0.0001, an expected 5000 allows 0.5. This lets a float match the decimal
// written in the script, and 1 match 1.0. Other types must be equal.
bool SameValue(const json& got, const json& want) {
    if (got.is_number() && want.is_number())
        return std::fabs(got.get<double>() - want.get<double>()) <=
               1e-4 * std::max(1.0, std::fabs(want.get<double>()));
    return got == want;
}
} // namespace

std::unique_ptr<Scenario> Scenario::Load(const std::string& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot read scenario " + file;
        return nullptr;
    }
    std::stringstream buf;
    buf << in.rdbuf();
    json j;
    std::string why;
    if (!eng::ParseJsonText(buf.str(), j, &why)) {
        error = file + ": not valid JSON (" + why + ")";
        return nullptr;
    }
    auto s = Parse(j, error);
    // Each level puts its place in front, so a message reads like run.json: step 3: wait: wants
    // seconds.
    if (!s)
        error = file + ": " + error;
    return s;
}

// Stops at the first bad step and counts steps from 1 in the message. An empty array is accepted
// and passes on the first Tick.
std::unique_ptr<Scenario> Scenario::Parse(const json& steps, std::string& error) {
    if (!steps.is_array()) {
        error = "a scenario is a JSON array of steps";
        return nullptr;
    }
    auto sc = std::unique_ptr<Scenario>(new Scenario());
    for (size_t i = 0; i < steps.size(); ++i) {
        Step s;
        std::string why;
        if (!ParseStep(steps[i], s, why)) {
            error = "step " + std::to_string(i + 1) + ": " + why;
            return nullptr;
        }
        sc->steps_.push_back(std::move(s));
    }
    return sc;
}

// Checks only the form. Whether the object exists or a camera is there is found out by Resolve
// when the step runs, since earlier steps may create either.
bool Scenario::ParseTarget(const json& j, Target& t, std::string& error) {
    if (j.is_string() && !j.get<std::string>().empty()) {
        t.kind = Target::Kind::Path;
        t.path = j.get<std::string>();
        return true;
    }
    // Exactly one key is allowed, so a target with both world and screen is refused instead of one
    // being preferred silently.
    if (j.is_object() && j.size() == 1) {
        if (j.contains("world") && IsNumberPair(j["world"])) {
            t.kind = Target::Kind::World;
            t.point = ToVec(j["world"]);
            return true;
        }
        if (j.contains("screen") && IsNumberPair(j["screen"])) {
            t.kind = Target::Kind::Screen;
            t.point = ToVec(j["screen"]);
            return true;
        }
    }
    error = "a target is an object path, {\"world\": [x, y]} or {\"screen\": [x, y]}";
    return false;
}

// Expects a fresh Step, because an empty kind is how the loop below knows that no action has been
// seen. On false s may be half filled, and Parse drops it.
bool Scenario::ParseStep(const json& j, Step& s, std::string& error) {
    if (!j.is_object()) {
        error = "a step is an object";
        return false;
    }
    // One pass finds the action and refuses every key it does not know, so a misspelt within is an
    // error and not a silently ignored limit.
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = it.key() == "within";
        for (const char* k : kStepKinds)
            if (it.key() == k) {
                if (!s.kind.empty()) {
                    error = "one action per step (" + s.kind + " and " + it.key() + ")";
                    return false;
                }
                s.kind = k;
                known = true;
            }
        if (!known) {
            error = "unknown key \"" + it.key() + "\"";
            return false;
        }
    }
    if (s.kind.empty()) {
        error = "no action";
        return false;
    }
    if (j.contains("within") && (s.kind != "expect" || !NonNegative(j["within"]))) {
        error = "\"within\" is a number of seconds on an expect step";
        return false;
    }
    // The value is copied into the step because Check reads an expect step's object again at run
    // time. v refers into that copy, so s.raw must not be assigned again below.
    s.raw = j[s.kind];
    const json& v = s.raw;
    // Returns false so that a check can report and leave in one statement.
    auto bad = [&](const std::string& what) {
        error = s.kind + ": " + what;
        return false;
    };
    if (s.kind == "wait") {
        if (!NonNegative(v))
            return bad("wants seconds");
        s.seconds = v.get<double>();
    } else if (s.kind == "frames") {
        // Only JSON integers pass: 2.0 is refused although it is whole.
        if (!v.is_number_integer() || v.get<long>() < 1)
            return bad("wants a positive whole number");
        s.count = v.get<long>();
    } else if (s.kind == "tap" || s.kind == "press" || s.kind == "move" || s.kind == "release") {
        std::string why;
        if (!ParseTarget(v, s.from, why))
            return bad(why);
    } else if (s.kind == "drag") {
        std::string why;
        if (!v.is_object() || !v.contains("from") || !v.contains("to"))
            return bad("wants {\"from\": T, \"to\": T, \"seconds\": S}");
        for (auto it = v.begin(); it != v.end(); ++it)
            if (it.key() != "from" && it.key() != "to" && it.key() != "seconds")
                return bad("unknown key \"" + it.key() + "\"");
        if (!ParseTarget(v["from"], s.from, why) || !ParseTarget(v["to"], s.to, why))
            return bad(why);
        // The drag time when the step gives none; an explicit 0 is allowed and makes Tick jump to
        // the end in one move.
        s.seconds = 0.3;
        if (v.contains("seconds")) {
            if (!NonNegative(v["seconds"]))
                return bad("seconds must be a number >= 0");
            s.seconds = v["seconds"].get<double>();
        }
    } else if (s.kind == "draw") {
        if (!v.is_object() || !v.contains("points") || !v["points"].is_array() || v["points"].size() < 2)
            return bad("wants {\"points\": [[x, y], ...] (two or more), \"seconds\": S}");
        for (auto it = v.begin(); it != v.end(); ++it)
            if (it.key() != "points" && it.key() != "seconds")
                return bad("unknown key \"" + it.key() + "\"");
        for (auto& p : v["points"]) {
            if (!IsNumberPair(p))
                return bad("each point is [x, y]");
            // These are world points, unlike a drag's ends, which may be any target. They are
            // turned into screen points when the step starts, as the camera may move before then.
            s.points.push_back(ToVec(p));
        }
        s.seconds = 0.5;
        if (v.contains("seconds")) {
            if (!NonNegative(v["seconds"]))
                return bad("seconds must be a number >= 0");
            s.seconds = v["seconds"].get<double>();
        }
    } else if (s.kind == "swipe") {
        std::string why;
        if (!v.is_object() || !v.contains("from") || !v.contains("dir"))
            return bad("wants {\"from\": T, \"dir\": \"up|down|left|right\", \"pixels\": N}");
        for (auto it = v.begin(); it != v.end(); ++it)
            if (it.key() != "from" && it.key() != "dir" && it.key() != "pixels")
                return bad("unknown key \"" + it.key() + "\"");
        if (!ParseTarget(v["from"], s.from, why))
            return bad(why);
        std::string d = v["dir"].is_string() ? v["dir"].get<std::string>() : "";
        // Directions are in screen points, with y growing upwards: up adds to y.
        if (d == "up")
            s.dir = {0, 1};
        else if (d == "down")
            s.dir = {0, -1};
        else if (d == "left")
            s.dir = {-1, 0};
        else if (d == "right")
            s.dir = {1, 0};
        else
            return bad("dir is up, down, left or right");
        s.pixels = 200;
        if (v.contains("pixels")) {
            if (!NonNegative(v["pixels"]) || v["pixels"].get<double>() == 0)
                return bad("pixels must be a positive number");
            s.pixels = v["pixels"].get<double>();
        }
    } else if (s.kind == "key") {
        if (!v.is_string() || v.get<std::string>().empty())
            return bad("wants a key name such as \"Escape\"");
        s.text = v.get<std::string>();
    } else if (s.kind == "app") {
        if (!v.is_string() || !AppEvent(v.get<std::string>()))
            return bad("wants background, foreground, focusLost or focusGained");
        s.text = v.get<std::string>();
    } else if (s.kind == "startLevel") {
        if (!v.is_number_integer() || v.get<int>() < 1)
            return bad("wants a level number");
        s.count = v.get<int>();
    } else if (s.kind == "screenshot") {
        if (!v.is_string() || v.get<std::string>().empty())
            return bad("wants a file name");
        s.text = v.get<std::string>();
    } else if (s.kind == "expect") {
        if (!v.is_object() || v.empty())
            return bad("wants an object of expectations");
        // The types checked here are what Check relies on: it calls get on paths and texts without
        // testing again, and get would throw on another type.
        for (auto it = v.begin(); it != v.end(); ++it) {
            const std::string& k = it.key();
            bool known = k.rfind("record.", 0) == 0 || k.rfind("prefs.", 0) == 0;
            for (const char* e : kExpectKeys)
                known = known || k == e;
            if (!known)
                return bad("unknown expectation \"" + k + "\"");
            if ((k == "active" || k == "inactive") && (!it->is_string() || it->get<std::string>().empty()))
                return bad(k + " wants an object path");
            if (k == "text" && (!it->is_object() || !it->contains("path") || !(*it)["path"].is_string() ||
                                !it->contains("equals") || !(*it)["equals"].is_string()))
                return bad("text wants {\"path\": P, \"equals\": S}");
            if (k == "home" && !it->is_boolean())
                return bad("home wants true or false");
            if ((k == "timeScale" || k == "playLevel") && !it->is_number())
                return bad(k + " wants a number");
        }
        // Without within the limit is 0, so the expectation has to hold on the step's first tick.
        s.seconds = j.contains("within") ? j["within"].get<double>() : 0;
    }
    return true;
}

// All entries must hold; the first that does not ends the comparison and describes itself in why.
// The caller should read why only after a false result.
bool Scenario::Check(const json& expect, std::string& why) {
    for (auto it = expect.begin(); it != expect.end(); ++it) {
        const std::string& k = it.key();
        const json& want = it.value();
        if (k == "timeScale") {
            if (!SameValue(eng::Time::timeScale, want)) {
                why = "timeScale is " + Show(eng::Time::timeScale) + ", expected " + Show(want);
                return false;
            }
        } else if (k == "active" || k == "inactive") {
            eng::GameObject* o = eng::GameObject::Find(want.get<std::string>(), true);
            // A missing object counts as not active, so inactive holds for it, while active fails
            // with the words does not exist.
            bool active = o && o->ActiveInHierarchy();
            if (active != (k == "active")) {
                why = want.get<std::string>() +
                      (o ? (active ? " is active" : " is inactive") : " does not exist") + ", expected " +
                      (k == "active" ? "active" : "inactive");
                if (k == "inactive" && !o)
                    continue; // a missing object is not active
                return false;
            }
        } else if (k == "text") {
            std::string path = want["path"].get<std::string>();
            eng::GameObject* o = eng::GameObject::Find(path, true);
            // Separates three failures for the message: no such object, an object without text,
            // and a different text.
            auto text = o ? eng::Automation::TextOf(o) : std::nullopt;
            if (!text || *text != want["equals"].get<std::string>()) {
                why = path +
                      (text ? " shows " + Show(*text)
                       : o  ? " shows no text"
                            : " does not exist") +
                      ", expected " + Show(want["equals"]);
                return false;
            }
        } else {
            std::optional<json> got;
            // The part before the first dot names the fact and the rest is the way into it:
            // record.a.b asks for the fact record and then looks up a.b in it. A key without a dot
            // is compared with the whole fact.
            size_t dot = k.find('.');
            if (dot != std::string::npos) {
                auto fact = eng::Automation::Fact(k.substr(0, dot));
                if (fact)
                    got = Member(*fact, k.substr(dot + 1));
            } else {
                got = eng::Automation::Fact(k);
            }
            if (!got) {
                why = k + " is not available, expected " + Show(want);
                return false;
            }
            if (!SameValue(*got, want)) {
                why = k + " is " + Show(*got) + ", expected " + Show(want);
                return false;
            }
        }
    }
    return true;
}

// On failure the bare reason goes into failure_ and screen is left alone. As Tick takes any text
// in failure_ for a failed scenario, a caller must answer false by returning Fail(failure_), which
// adds the step's number.
bool Scenario::Resolve(const Target& t, Vec2& screen) {
    switch (t.kind) {
    case Target::Kind::Screen:
        screen = t.point;
        return true;
    case Target::Kind::World:
        if (auto p = eng::Automation::WorldToScreen(t.point)) {
            screen = *p;
            return true;
        }
        failure_ = "no camera to place a world point";
        return false;
    case Target::Kind::Path: {
        eng::GameObject* o = eng::GameObject::Find(t.path);
        // An object that exists but is inactive is refused, so a script cannot tap a hidden button
        // by accident.
        if (!o || !o->ActiveInHierarchy()) {
            failure_ = "no active object \"" + t.path + "\"";
            return false;
        }
        if (auto p = eng::Automation::ScreenPointOf(o)) {
            screen = *p;
            return true;
        }
        failure_ = "\"" + t.path + "\" has no place on screen";
        return false;
    }
    }
    return false;
}

Scenario::Status Scenario::Fail(const std::string& why) {
    // why may be failure_ itself, as in Fail(failure_). The new text is built completely before it
    // is assigned, which keeps that working; clearing failure_ or appending to it in place would
    // lose the reason.
    failure_ = "step " + std::to_string(index_ + 1) + " (" + steps_[index_].kind + "): " + why;
    return Status::Failed;
}

void Scenario::Finish() {
    // The next step starts on the next Tick, so each step takes at least one frame. Clearing
    // started_ is what makes that Tick reset the start time, frame count and path.
    ++index_;
    started_ = false;
}

// Does a single turn of a single step and never waits inside; a longer step returns Running and is
// taken up again in the next frame.
Scenario::Status Scenario::Tick(const ScenarioHost& host) {
    using eng::InputEvent;
    if (!failure_.empty())
        return Status::Failed;
    if (index_ >= steps_.size())
        return Status::Passed;
    Step& s = steps_[index_];
    double now = eng::Time::unscaledTime;
    bool first = !started_;
    if (first) {
        started_ = true;
        startTime_ = now;
        framesInStep_ = 0;
        path_.clear();
    }
    // Counts the current tick too, so frames: 3 finishes on its third tick and the following step
    // starts on the fourth.
    ++framesInStep_;
    double elapsed = now - startTime_;
    const std::string& k = s.kind;

    if (k == "wait") {
        // The small allowance covers rounding: sixty steps of 1/60 s can add up to slightly less
        // than 1 and would otherwise cost one more frame.
        if (elapsed + 1e-9 >= s.seconds)
            Finish();
    } else if (k == "frames") {
        if (framesInStep_ >= s.count)
            Finish();
    } else if (k == "tap") {
        if (first) {
            Vec2 p;
            if (!Resolve(s.from, p))
                return Fail(failure_);
            // The point is remembered for the release in the next frame, so the tap ends where it
            // began even if the object has moved or gone by then. Down and up in separate frames
            // let the game see the pointer held.
            path_ = {p};
            host.inject(InputEvent::PointerDown(p));
        } else {
            host.inject(InputEvent::PointerUp(path_[0]));
            Finish();
        }
    } else if (k == "press" || k == "move" || k == "release") {
        // Each of these is a single event, and the target is looked up anew every time. A press
        // therefore stays down over the following steps until a release, which allows holds and
        // hand-made drags.
        Vec2 p;
        if (!Resolve(s.from, p))
            return Fail(failure_);
        host.inject(k == "press"  ? InputEvent::PointerDown(p)
                    : k == "move" ? InputEvent::PointerMove(p, true)
                                  : InputEvent::PointerUp(p));
        Finish();
    } else if (k == "drag" || k == "draw" || k == "swipe") {
        if (first) {
            if (k == "drag") {
                Vec2 a, b;
                // Both ends are fixed when the drag begins; an object that moves during the drag
                // is not followed.
                if (!Resolve(s.from, a) || !Resolve(s.to, b))
                    return Fail(failure_);
                path_ = {a, b};
            } else if (k == "draw") {
                for (Vec2 w : s.points) {
                    auto p = eng::Automation::WorldToScreen(w);
                    if (!p)
                        return Fail("no camera to place a world point");
                    path_.push_back(*p);
                }
            } else {
                Vec2 a;
                if (!Resolve(s.from, a))
                    return Fail(failure_);
                // With the default of 200 pixels, a swipe up from (540, 960) ends at (540, 1160).
                path_ = {a, a + s.dir * static_cast<float>(s.pixels)};
            }
            host.inject(InputEvent::PointerDown(path_.front()));
            // The press gets a frame of its own; moves begin with the next tick.
            return Status::Running;
        }
        // A swipe takes a fixed 0.12 s. At 1/60 s per frame, 7 frames make 0.117 s and 8 make
        // 0.133 s, so it sends 8 moves, the last one at the end point.
        double seconds = k == "swipe" ? 0.12 : s.seconds;
        double t = seconds <= 0 ? 1.0 : std::min(1.0, elapsed / seconds);
        // Position along the polyline by length.
        double total = 0;
        for (size_t i = 1; i < path_.size(); ++i)
            total += (path_[i] - path_[i - 1]).Length();
        // For the points (0,0), (30,0), (30,10) the total is 40. At t = 0.5 want is 20, which lies
        // two thirds along the first segment. At t = 0.875 it is 35: the first segment takes 30
        // and the remaining 5 is halfway along the second. Going by length keeps the speed even
        // however the points are spaced.
        double want = total * t;
        // Stays the answer when rounding leaves want slightly above the last segment's length.
        Vec2 p = path_.back();
        for (size_t i = 1; i < path_.size(); ++i) {
            double seg = (path_[i] - path_[i - 1]).Length();
            if (want <= seg) {
                // Two equal neighbouring points make a segment of length 0, and the test avoids
                // dividing by it.
                p = Vec2::Lerp(path_[i - 1], path_[i], seg > 0 ? static_cast<float>(want / seg) : 1.0f);
                break;
            }
            want -= seg;
        }
        host.inject(InputEvent::PointerMove(p, true));
        // The last move has t capped at 1 and so has already reached the end; the release follows
        // at the same point in the same tick.
        if (t >= 1.0) {
            host.inject(InputEvent::PointerUp(path_.back()));
            Finish();
        }
    } else if (k == "key") {
        host.inject(InputEvent::KeyDown(s.text));
        Finish();
    } else if (k == "app") {
        // AppEvent cannot come back empty here, because ParseStep refused every name it does not
        // know.
        host.inject(InputEvent::Of(*AppEvent(s.text)));
        Finish();
    } else if (k == "startLevel") {
        // Asked once and not repeated, unlike --level, which keeps trying for a while. A script
        // has to wait until the game is ready, for instance with an expect step that has a within
        // limit.
        if (!eng::Automation::Run("startLevel", s.count))
            return Fail("the game cannot start level " + std::to_string(s.count) + " now");
        Finish();
    } else if (k == "screenshot") {
        // A host without a screenshot callback fails the step just like a failed write. inject has
        // no such test, so a host must set it for any step that sends input.
        if (!host.screenshot || !host.screenshot(s.text))
            return Fail("could not write " + s.text);
        Finish();
    } else if (k == "expect") {
        // Compared anew on every tick: the step finishes as soon as everything holds, and fails
        // once the limit is over, with the reason from the latest comparison. With within: 2 a
        // fact that turns true after 0.5 s lets the script go on at that point.
        std::string why;
        if (Check(s.raw, why))
            Finish();
        else if (elapsed + 1e-9 >= s.seconds)
            return Fail(why);
    }
    // Finishing the last step gives Passed in the same tick, and Program::Step then ends without
    // another engine frame. Input injected by a last step is therefore not played; an expect after
    // it gives the game that frame.
    return index_ >= steps_.size() ? Status::Passed : Status::Running;
}
