/*
 * Queues scene switches and carries them out at the end of a frame. LoadSceneAsync checks that the
 * file can be read and adds a request; the hook set by EnsureHook then calls Tick, which works on
 * the oldest request alone, compiling its objects through Read, waiting for permission and finally
 * replacing the scene roots. Requests therefore finish in the order they were made, at most one
 * per Tick, and one that is held back holds up those behind it.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"

namespace eng {

namespace {
struct Pending {
    std::string name;
    std::shared_ptr<AsyncOperation> op;
    // Compiled objects wait here between the read and the switch, so a held-back scene is not read
    // again each frame.
    std::vector<std::shared_ptr<Template>> roots;
    bool read = false;
};
struct State {
    std::string active;
    std::vector<Pending> pending;
    bool arrived = false; ///< a scene came in at the end of this frame
    bool hooked = false;
};
State& S() {
    static State s;
    return s;
}
} // namespace

bool SceneManager::Read(const std::string& name, std::vector<std::shared_ptr<Template>>& out) {
    std::string file = "scenes/" + name + ".json";
    Json j;
    bool missing = false;
    if (!Resources::ReadJson(file, j, &missing)) {
        if (missing)
            Log::Error(file, ": scene not found");
        return false;
    }
    if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array()) {
        Log::Error(file, ": /: a scene is an object with an \"objects\" array");
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "objects" && it.key() != "comment") {
            Log::Error(file, ": /", it.key(), ": unknown key");
            return false;
        }
    bool ok = true;
    Json& objs = j["objects"];
    // A bad object does not stop the loop, so one run reports errors from all objects; on false,
    // out may still hold those that compiled.
    for (size_t i = 0; i < objs.size(); ++i) {
        LoadContext ctx;
        ctx.file = file;
        ctx.loadingStack.push_back("scenes/" + name);
        LoadContext::Scope a(ctx, "objects");
        LoadContext::Scope b(ctx, std::to_string(i));
        auto t = Template::Compile(std::move(objs[i]), ctx);
        if (t)
            out.push_back(t);
        else
            ok = false;
    }
    return ok;
}

bool SceneManager::Validate(const std::string& name) {
    std::vector<std::shared_ptr<Template>> roots;
    return Read(name, roots);
}

bool SceneManager::IsLoading() {
    return !S().pending.empty() || S().arrived;
}

bool SceneManager::IsPending() {
    return !S().pending.empty();
}

void SceneManager::EnsureHook() {
    if (S().hooked)
        return;
    S().hooked = true;
    Engine::Get().AddHook(
        Engine::Phase::EndOfFrame, [] { Tick(); }, 100);
}

// True means that the file could be read and the switch is queued; errors inside the file show up
// only in Tick.
bool SceneManager::LoadScene(const std::string& name) {
    auto op = LoadSceneAsync(name);
    return !op->failed;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    EnsureHook();
    Pending p;
    p.name = name;
    p.op = std::make_shared<AsyncOperation>();
    std::string probe;
    if (!Resources::ReadText("scenes/" + name + ".json", probe)) {
        Log::Error("scenes/", name, ".json: scene not found");
        p.op->failed = true;
        p.op->isDone = true;
        return p.op;
    }
    S().pending.push_back(p);
    return p.op;
}

void SceneManager::Tick() {
    auto& s = S();
    // Cleared one Tick after it was set, which keeps IsLoading true through the new scene's first
    // frame.
    s.arrived = false;
    if (s.pending.empty())
        return;
    Pending& p = s.pending.front();
    if (!p.read) {
        p.read = true;
        if (!Read(p.name, p.roots)) {
            p.op->failed = true;
            p.op->isDone = true;
            s.pending.erase(s.pending.begin());
            return;
        }
        p.op->progress = 0.9f;
        if (!p.op->allowSceneActivation)
            return;
    }
    if (!p.op->allowSceneActivation)
        return;
    // Moved out before the erase, which would leave p dangling; done keeps the templates alive
    // while they are instantiated.
    Pending done = std::move(p);
    s.pending.erase(s.pending.begin());
    World::Get().DestroySceneRoots();
    s.active = done.name;
    for (auto& t : done.roots)
        t->Instantiate(nullptr);
    done.op->progress = 1;
    done.op->isDone = true;
    s.arrived = true;
}

const std::string& SceneManager::ActiveSceneName() {
    return S().active;
}

void SceneManager::Reset() {
    // The hook stays registered, as hooked is left set; with an empty queue Tick returns early.
    S().pending.clear();
    S().arrived = false;
    S().active.clear();
}

} // namespace eng
